// --export-progress and --import-progress: the save as a JSON file a person can read, and back.
//
//   {"format": "twinlane-progress", "version": 1, "game": "0.1.0",
//    "values": {"CollectedStars": 120, "LastType": 2, ...}}
//
// Export only reads the save (SQLite opened read-only, no folder lock), so it works beside a
// running game. Import builds the new save under a temporary name beside the old one, makes it
// durable, keeps the old one under a name of its own (a hard link: nothing is moved), then swaps
// the new one in with one rename: killed at any moment, the folder holds the old save or the new
// one, whole.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/Commands.h"
#include "engine/HandedFile.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SaveFile.h"

namespace app {

namespace {

namespace fs = std::filesystem;
// Keys in a std::map: a file of many keys is checked for duplicates in log time.
using Json = nlohmann::json;

constexpr const char* kFormat = "twinlane-progress";
constexpr int kVersion = 1;
// Every value the game keeps is a count, a flag, a level or a choice; a larger or negative one
// is a hand edit gone wrong, and the game would misread it.
constexpr int64_t kMaxValue = 1'000'000'000;
// A progress file holds a few hundred keys, a few kilobytes; anything past this is not one.
constexpr std::size_t kMaxFileBytes = 1 << 20;
// The format nests two objects deep; a little room so a misplaced object is named, not refused
// as too deep.
constexpr std::size_t kMaxDepth = 8;
// How much of a key or a value a refusal shows.
constexpr std::size_t kExcerptBytes = 40;

constexpr const char* kSideFiles[] = {"-journal", "-wal", "-shm"};

// What the shops and the carousel offer; the import checks the selections against them.
constexpr int kCars = 10;       // cars 1 to 10 (car 1 is every player's from the start)
constexpr int kRoads = 4;       // roads 1 to 4 (road 0 is owned from the start, never selected)
constexpr int kLevelTypes = 5;  // level types 1 to 5 (type 1 is always playable)
constexpr const char* kProgressKeys[] = {"NIL",          "TWO_SAME_LANE_", "TWO_OPPOSITE_LANE_",
                                         "SINGLE_LANE_", "MIX_LANE_",      "DEFAULTER"};

// Text from the file as a refusal shows it: escaped and, past kExcerptBytes, cut short.
std::string Shown(std::string_view text, bool quoted) {
    const std::string q = quoted ? "\"" : "";
    if (text.size() <= kExcerptBytes) return q + engine::Printable(text) + q;
    std::size_t cut = kExcerptBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    return q + engine::Printable(text.substr(0, cut)) + "..." + q + " (" + std::to_string(text.size()) +
           " bytes)";
}

std::string Quoted(std::string_view text) {
    return Shown(text, true);
}

std::string Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return "the text " + Quoted(value.get_ref<const std::string&>());
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "a list";
        default:
            return Shown(value.dump(), false);
    }
}

// Builds the document from the parser's events, stopping at the first duplicate key or at a
// nesting past kMaxDepth, so no input can exhaust the stack or the heap.
class StrictReader : public nlohmann::json_sax<Json> {
public:
    Json root;
    std::string problem;                 // why the reader stopped the parse, or empty
    std::optional<std::size_t> errorAt;  // where the parser found the text is not JSON

    bool null() override { return Put(nullptr); }
    bool boolean(bool v) override { return Put(v); }
    bool number_integer(number_integer_t v) override { return Put(v); }
    bool number_unsigned(number_unsigned_t v) override { return Put(v); }
    bool number_float(number_float_t v, const string_t& /*text*/) override { return Put(v); }
    bool string(string_t& v) override { return Put(std::move(v)); }
    bool binary(binary_t& /*v*/) override { return Put(nullptr); }  // never in JSON text
    bool start_object(std::size_t /*elements*/) override { return Open(Json::object()); }
    bool start_array(std::size_t /*elements*/) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        if (stack_.back().value->contains(k)) {
            const std::string& in = stack_.back().name;
            problem = "the key " + Quoted(k) + " appears twice " +
                      (stack_.size() == 1 ? std::string("at the top level")
                       : in.empty()       ? std::string("in an object in a list")
                                          : "in " + Quoted(in));
            return false;
        }
        key_ = std::move(k);
        return true;
    }
    bool parse_error(std::size_t position, const std::string& /*token*/,
                     const nlohmann::detail::exception& /*ex*/) override {
        errorAt = position;
        return false;
    }

private:
    struct Level {
        Json* value;
        std::string name;  // the key it stands under, for messages
    };

    Json* Place(Json v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        Json& parent = *stack_.back().value;
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        return &(parent[key_] = std::move(v));
    }
    bool Put(Json v) {
        Place(std::move(v));
        return true;
    }
    bool Open(Json v) {
        if (stack_.size() >= kMaxDepth) {
            problem = "it nests deeper than " + std::to_string(kMaxDepth) + " levels (a progress file has 2)";
            return false;
        }
        std::string name = stack_.empty() || stack_.back().value->is_array() ? std::string() : key_;
        Json* placed = Place(std::move(v));
        stack_.push_back({placed, std::move(name)});
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    std::vector<Level> stack_;
    std::string key_;
};

// What one key may hold: the values the game itself writes under it.
struct KeyRule {
    int64_t low = 0, high = kMaxValue;
};

std::optional<KeyRule> RuleFor(std::string_view key) {
    auto numbered = [&](std::string_view prefix, int first, int last) -> std::optional<int> {
        if (!key.starts_with(prefix) || key.size() == prefix.size() || key.size() > prefix.size() + 2)
            return std::nullopt;
        int n = 0;
        for (char c : key.substr(prefix.size())) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (key.size() > prefix.size() + 1 && key[prefix.size()] == '0') return std::nullopt;  // "Car_01"
        if (n < first || n > last) return std::nullopt;
        return n;
    };
    if (key == "CollectedStars") return KeyRule{};
    for (const char* progress : kProgressKeys)
        if (key == progress) return KeyRule{1, kMaxValue};  // the level played next, from 1
    if (key == "LastType") return KeyRule{1, kLevelTypes};
    if (key == "Level_Type") return KeyRule{0, kLevelTypes};  // the test switches' last reset type
    if (key == "LevelPurchaseTut" || key == "music" || key == "sfx") return KeyRule{0, 1};
    if (auto t = numbered("levelType", 0, kLevelTypes)) return KeyRule{0, *t == 0 ? 0 : 1};
    if (auto t = numbered("Learning", 1, kLevelTypes)) return KeyRule{0, *t == kLevelTypes ? 0 : 1};
    if (auto n = numbered("Car_", 0, kCars)) return KeyRule{0, *n == 0 ? 0 : 1};
    if (numbered("Road_", 0, kRoads)) return KeyRule{0, 1};
    if (key == "SelectedCar") return KeyRule{1, kCars};
    if (key == "SelectedTrackProp") return KeyRule{1, kRoads};
    if (key == "SelectedTrack") return KeyRule{0, 1};  // only the test switches write it
    if (key == "FourHourNotice" || key == "MoreChallangesNotice" || key == "HeatOnStreet") return KeyRule{};
    // The settings card's keys.
    if (key == "MusicVolume" || key == "SoundVolume") return KeyRule{0, 100};
    if (key == "ReducedMotion" || key == "ColourAssist" || key == "LargerText") return KeyRule{0, 1};
    if (key == "Language") return KeyRule{0, 10};
    return std::nullopt;
}

// What the game could not have saved together: a selection of an item not owned, a last-played
// level type not unlocked. Empty when the values hang together.
std::string CheckTogether(const std::map<std::string, int>& values) {
    auto get = [&](const std::string& key, int fallback) {
        auto it = values.find(key);
        return it == values.end() ? fallback : it->second;
    };
    struct Selection {
        const char* key;
        const char* ownership;
        const char* what;
    };
    // Item 1 is selected before any choice is made (the key reads 1), so it needs no ownership.
    for (const Selection& s :
         {Selection{"SelectedCar", "Car_", "a car"}, Selection{"SelectedTrackProp", "Road_", "a road"}}) {
        const int n = get(s.key, 1);
        const std::string owned = s.ownership + std::to_string(n);
        if (n != 1 && get(owned, 0) != 1)
            return "the value of \"" + std::string(s.key) + "\" is " + std::to_string(n) + ", " + s.what +
                   " the file does not own (\"" + owned + "\" is not 1)";
    }
    const int type = get("LastType", 1);
    const std::string unlocked = "levelType" + std::to_string(type);
    if (type != 1 && get(unlocked, 0) != 1)
        return "the value of \"LastType\" is " + std::to_string(type) +
               ", a level type the file has not unlocked (\"" + unlocked + "\" is not 1)";
    return {};
}

// What is wrong with the file's contents, or empty; `values` gets them when nothing is.
std::string Check(const Json& doc, std::map<std::string, int>& values) {
    if (!doc.is_object()) return "it is not a JSON object";
    auto format = doc.find("format");
    if (format == doc.end() || *format != kFormat)
        return "it is not a Twin Lane progress file (\"format\" is not \"" + std::string(kFormat) + "\")";
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer()) return "it has no whole-number \"version\"";
    if (*version != kVersion)
        return "version " + Shown(version->dump(), false) + " is not one this game reads (it reads " +
               std::to_string(kVersion) + ")";
    auto all = doc.find("values");
    if (all == doc.end() || !all->is_object()) return "it has no \"values\" object";
    for (const auto& [key, value] : all->items()) {
        if (key.empty()) return "it has an empty key in \"values\"";
        std::optional<KeyRule> rule = RuleFor(key);
        if (!rule) return "the key " + Quoted(key) + " is not one the game saves";
        if (!value.is_number_integer())
            return "the value of " + Quoted(key) + " is " + Describe(value) + ", not a whole number";
        const int64_t v = value.is_number_unsigned()
                              ? int64_t(std::min<uint64_t>(value.get<uint64_t>(), INT64_MAX))
                              : value.get<int64_t>();
        if (v < rule->low || v > rule->high)
            return "the value of " + Quoted(key) + " is " + std::to_string(v) + ", outside " +
                   std::to_string(rule->low) + " to " + std::to_string(rule->high);
        values[key] = int(v);
    }
    return CheckTogether(values);
}

// The file parsed strictly, or why not.
std::string Parse(const std::string& bytes, Json& doc) {
    if (bytes.empty()) return "it is empty";
    // The parser takes a NUL for the end of the text and would ignore everything after it.
    if (std::size_t nul = bytes.find('\0'); nul != std::string::npos)
        return "it holds a NUL byte (at byte " + std::to_string(nul + 1) + "); a progress file is text";
    StrictReader reader;
    const bool ok = Json::sax_parse(bytes.begin(), bytes.end(), &reader);
    if (!reader.problem.empty()) return reader.problem;
    if (!ok || reader.errorAt)
        return "it is not valid JSON (at byte " + std::to_string(reader.errorAt.value_or(0)) + ")";
    doc = std::move(reader.root);
    return {};
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// Now in UTC to the microsecond, for the set-aside copy: names sort by time.
std::string FineUtcStamp() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm tm{};
    gmtime_r(&now.tv_sec, &tm);
    char buf[48];
    std::size_t n = std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &tm);
    std::snprintf(buf + n, sizeof buf - n, ".%06ldZ", long(now.tv_nsec / 1000));
    return buf;
}

// The folder's entry for `path` made durable (after a create or a rename in it).
bool SyncFolderOf(const fs::path& path) {
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // a filesystem that cannot sync folders
    ::close(fd);
    return ok;
}

bool SyncFile(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// The save read without writing anything and without the folder lock: a game may be running on
// it. A missing save is an empty one. False (and `why`) when it cannot be read.
bool ReadSaveReadOnly(const fs::path& db, engine::StoreValues& values, std::string& why) {
    struct stat st {};
    if (::stat(db.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        why = ErrnoText(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "it is not a regular file";
        return false;
    }
    if (st.st_size == 0) return true;  // an empty save, as the store takes it
    auto attempt = [&](int flags, int& rc) {
        values.clear();
        sqlite3* raw = nullptr;
        rc = sqlite3_open_v2(db.c_str(), &raw, flags, nullptr);
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> conn(raw, sqlite3_close_v2);
        if (rc != SQLITE_OK) {
            why = sqlite3_errstr(rc);
            return false;
        }
        sqlite3_busy_timeout(raw, 5000);  // a game's commit in progress is waited out
        auto fail = [&] {
            rc = sqlite3_extended_errcode(raw);
            why = sqlite3_errmsg(raw);
            return false;
        };
        sqlite3_stmt* st = nullptr;
        auto finalize = [&] {
            sqlite3_finalize(st);
            st = nullptr;
        };
        // One read transaction: the version and the values come from the same moment.
        if (sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
        if (sqlite3_prepare_v2(raw, "PRAGMA user_version", -1, &st, nullptr) != SQLITE_OK) return fail();
        int step = sqlite3_step(st);
        const int version = step == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
        finalize();
        if (step != SQLITE_ROW) return fail();
        if (version > engine::SaveFile::kSchemaVersion) {
            why = "it was written by a newer version of the game (schema " + std::to_string(version) + ")";
            return false;
        }
        if (sqlite3_prepare_v2(raw, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1,
                               &st, nullptr) != SQLITE_OK)
            return fail();
        step = sqlite3_step(st);
        finalize();
        if (step == SQLITE_DONE) return true;  // a fresh save: nothing kept yet
        if (step != SQLITE_ROW) return fail();
        if (sqlite3_prepare_v2(raw, "SELECT key, value FROM prefs", -1, &st, nullptr) != SQLITE_OK)
            return fail();
        while ((step = sqlite3_step(st)) == SQLITE_ROW) {
            auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const sqlite3_int64 v = sqlite3_column_int64(st, 1);
            if (!k || sqlite3_column_type(st, 1) != SQLITE_INTEGER || v < INT_MIN || v > INT_MAX) {
                finalize();
                why = "it holds a value that is not a whole number of the game's";
                return false;
            }
            values[k] = int(v);
        }
        finalize();
        if (step != SQLITE_DONE) return fail();
        return true;
    };
    int rc = SQLITE_OK;
    if (attempt(SQLITE_OPEN_READONLY, rc)) return true;
    // A game killed mid-write left a journal that only a writer can roll back; the game does the
    // same at its next start.
    if (rc == SQLITE_READONLY_ROLLBACK) return attempt(SQLITE_OPEN_READWRITE, rc);
    return false;
}

// Writes `text` to `target` whole or not at all: a new file beside it, synced, then renamed over
// it. An older file there stays as it was when anything fails.
bool WriteExport(const std::string& target, const std::string& text, std::string& why) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            why = "it is a directory";
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            why = "it is not a regular file (a device, a FIFO or a socket)";
            return false;
        }
    }
    const fs::path path(target);
    fs::path temp;
    int fd = -1;
    for (int n = 0; fd < 0 && n < 100; ++n) {
        temp = path.parent_path() / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                                     (n ? "-" + std::to_string(n) : ""));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        why = ErrnoText(errno);
        return false;
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        why = ErrnoText(error);
        return false;
    }
    SyncFolderOf(path);  // the rename itself: best effort, the file is whole either way
    return true;
}

// A test hook: TWINLANE_IMPORT_STOP_AFTER=N kills the importer right after its step N, as a
// crash or a power cut there would.
void Step(int n) {
    static const int stopAfter = [] {
        const char* v = std::getenv("TWINLANE_IMPORT_STOP_AFTER");
        return v ? std::atoi(v) : 0;
    }();
    if (n == stopAfter) ::raise(SIGKILL);
}

constexpr const char* kImportingInfix = ".importing-";
constexpr const char* kAsideInfix = ".before-import-";

// Temporary saves of imports that were killed part-way: never the player's save (that is the old
// file or the file being imported), so they go. Only under the folder lock.
void RemoveStaleImports(const fs::path& db) {
    std::error_code ec;
    const std::string prefix = db.filename().string() + kImportingInfix;
    for (const auto& e : fs::directory_iterator(db.parent_path(), ec))
        if (e.path().filename().string().starts_with(prefix)) fs::remove(e.path(), ec);
}

// A copy of `from` under `to`, which must not exist yet: for a filesystem without hard links.
bool CopyAside(const fs::path& from, const fs::path& to, int& error) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0) {
        error = errno;
        return false;
    }
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        error = errno;
        ::close(in);
        return false;
    }
    bool ok = true;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (n > 0 && !WriteAll(out, {buf, std::size_t(n)}))) {
            ok = false;
            break;
        }
        if (n == 0) break;
    }
    ok = ok && ::fsync(out) == 0;
    if (!ok) error = errno;
    ::close(in);
    if (::close(out) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) ::unlink(to.c_str());
    return ok;
}

// A second name for `from` that never replaces a file: a hard link (a copy where the filesystem
// has none). False with errno-style `error` when the name is taken or nothing could be made.
bool KeepAs(const fs::path& from, const fs::path& to, int& error) {
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    error = errno;
    if (error == EEXIST) return false;
    if (error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS || error == EXDEV)
        return CopyAside(from, to, error);
    return false;
}

// A save killed mid-transaction left a journal beside it that belongs to it alone; it is rolled
// back here, as the game's next start would, so no journal of the old save can meet the new one.
void SettleOldSave(const fs::path& db) {
    std::error_code ec;
    bool sideFiles = false;
    for (const char* side : kSideFiles) sideFiles = sideFiles || fs::exists(db.string() + side, ec);
    if (!sideFiles) return;
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(raw, 2000);
        sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(raw);
}

// Keeps the old save (and whatever side file could not be settled) under the first free
// "<save>.before-import-<UTC time>[-n]". Nothing is moved: the old save stays in place until the
// swap. False (and `why`) when it cannot be kept.
bool KeepOldSave(const fs::path& db, std::string& aside, std::string& why) {
    const std::string base = db.string() + kAsideInfix + FineUtcStamp();
    int error = 0;
    for (int n = 1;; ++n) {
        aside = n == 1 ? base : base + "-" + std::to_string(n);
        if (KeepAs(db, aside, error)) break;
        if (error != EEXIST || n >= 1000) {
            why = "cannot keep the old save as " + engine::Printable(aside) + " (" + ErrnoText(error) + ")";
            return false;
        }
    }
    std::error_code ec;
    for (const char* side : kSideFiles) {
        const fs::path file = db.string() + side;
        if (!fs::exists(file, ec)) continue;
        if (!KeepAs(file, aside + side, error)) {
            why = "cannot keep " + engine::Printable(file.string()) + " (" + ErrnoText(error) + ")";
            return false;
        }
    }
    return true;
}

}  // namespace

int RunExportProgressCommand(const Options& options, std::ostream& out, std::ostream& err) {
    const fs::path db = fs::path(options.dataDir) / engine::PrefsStore::kFileName;
    const std::string target = engine::Printable(options.exportProgress);
    engine::StoreValues values;
    std::string why;
    if (!options.dataDir.empty() && !ReadSaveReadOnly(db, values, why)) {
        err << "twinlane: cannot read the save " << engine::Printable(db.string()) << ": "
            << engine::Printable(why) << "\n";
        return 1;
    }
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["format"] = kFormat;
    doc["version"] = kVersion;
    doc["game"] = TWINLANE_VERSION;
    nlohmann::ordered_json all = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) all[key] = value;
    doc["values"] = all;
    if (!WriteExport(options.exportProgress, doc.dump(2) + "\n", why)) {
        err << "twinlane: cannot export to " << target << ": " << why << "; nothing was written\n";
        return 1;
    }
    out << "exported " << values.size() << " values to " << target << std::endl;
    return 0;
}

int RunImportProgressCommand(const Options& options, std::ostream& out, std::ostream& err) {
    const std::string file = engine::Printable(options.importProgress);
    std::string why;
    std::optional<std::string> bytes = engine::ReadHandedFile(options.importProgress, kMaxFileBytes, why);
    if (!bytes) {
        err << "twinlane: cannot import " << file << ": it " << why << "\n";
        return kUsageExitCode;
    }
    Json doc;
    std::map<std::string, int> values;
    std::string bad = Parse(*bytes, doc);
    bytes.reset();
    if (bad.empty()) bad = Check(doc, values);
    if (!bad.empty()) {
        err << "twinlane: cannot import " << file << ": " << bad << "\n";
        return kUsageExitCode;
    }
    doc = Json();
    if (options.dataDir.empty()) {
        err << "twinlane: cannot import " << file
            << ": there is no data folder to hold the save (pass --data-dir DIR)\n";
        return 1;
    }

    const fs::path db = fs::path(options.dataDir) / engine::PrefsStore::kFileName;
    auto fail = [&](const std::string& what) {
        err << "twinlane: cannot import " << file << ": " << what << "; the save is as it was\n";
        return 1;
    };
    std::error_code ec;
    const bool hadSave = fs::exists(fs::symlink_status(db, ec));
    if (hadSave && !fs::is_regular_file(fs::symlink_status(db, ec)))
        return fail("the save " + engine::Printable(db.string()) + " is not a regular file");
    RemoveStaleImports(db);

    // 1-3: the new save, whole and durable, under a name of its own.
    const fs::path temp = db.string() + kImportingInfix + std::to_string(::getpid());
    std::string said;
    engine::StoreValues written;
    {
        engine::SaveFile save(temp.string(), 2000, [&](bool error, const std::string& line) {
            if (error && said.empty()) said = line;
        });
        bool ok = save.Open(written);
        Step(1);
        written.clear();
        for (const auto& [key, value] : values) written.emplace(key, value);
        ok = ok && save.WriteAll(written);
        Step(2);
        if (!ok) {
            save.ReportWriteFailure();
            save.Close();
            fs::remove(temp, ec);
            for (const char* side : kSideFiles) fs::remove(temp.string() + side, ec);
            return fail("the new save cannot be written (" +
                        engine::Printable(said.empty() ? "unknown reason" : said) + ")");
        }
    }
    if (!SyncFile(temp) || !SyncFolderOf(temp)) {
        const int error = errno;
        fs::remove(temp, ec);
        return fail("the new save cannot be made durable (" + ErrnoText(error) + ")");
    }
    Step(3);

    // 4-5: the old save kept under a name of its own, nothing moved yet.
    std::string aside;
    if (hadSave) {
        SettleOldSave(db);
        Step(4);
        if (!KeepOldSave(db, aside, why)) {
            fs::remove(temp, ec);
            return fail(why);
        }
        SyncFolderOf(db);
        Step(5);
    }

    // 6-7: the swap, one rename; side files of the old save (kept above) must not meet the new one.
    for (const char* side : kSideFiles) fs::remove(db.string() + side, ec);
    if (::rename(temp.c_str(), db.c_str()) != 0) {
        const int error = errno;
        fs::remove(temp, ec);
        return fail("cannot put the new save in place (" + ErrnoText(error) + ")");
    }
    Step(6);
    SyncFolderOf(db);
    Step(7);
    out << "imported " << values.size() << " values into " << engine::Printable(db.string());
    if (hadSave) out << "; the save before is " << engine::Printable(aside);
    out << std::endl;
    return 0;
}

}  // namespace app
