#include "engine/SaveFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace engine {

namespace fs = std::filesystem;

namespace {

// What every "cannot save" line ends with; the banner says the same in fewer words.
constexpr const char* kKeptInMemory =
    "progress is kept in memory and saved as soon as the file can be written";

// The few POSIX calls the store makes on its file, with errno turned into words.
class SaveFileIo {
public:
    // Reads the first `size` bytes; false with `error` set when the file cannot be read.
    static bool ReadHeader(const std::string& path, char* out, size_t size, size_t& got, std::string& error) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) {
            error = std::strerror(errno);
            return false;
        }
        ssize_t n = ::read(fd, out, size);
        ::close(fd);
        got = n > 0 ? size_t(n) : 0;
        return true;
    }
    // Creates an empty file readable by its owner only; false with `error` set when refused.
    static bool CreateOwnerOnly(const std::string& path, std::string& error) {
        int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0) {
            error = std::strerror(errno);
            return false;
        }
        ::close(fd);
        return true;
    }
    static void MakeOwnerOnly(const std::string& path) { ::chmod(path.c_str(), 0600); }
    // What is at `path` when it is there but not a regular file, in words; empty otherwise. A link
    // is not followed: the save is the game's own file, never one a planted link points to.
    static std::string NotAFile(const std::string& path) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
        if (S_ISLNK(st.st_mode)) return "a symbolic link";
        if (S_ISDIR(st.st_mode)) return "a directory";
        if (S_ISFIFO(st.st_mode)) return "a FIFO";
        if (S_ISSOCK(st.st_mode)) return "a socket";
        return "a device";
    }
    // Byte for byte the same content.
    static bool SameContent(const fs::path& a, const fs::path& b) {
        std::error_code ec;
        if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
        std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
        char ba[8192], bb[8192];
        while (fa && fb) {
            fa.read(ba, sizeof ba);
            fb.read(bb, sizeof bb);
            if (fa.gcount() != fb.gcount() || std::memcmp(ba, bb, size_t(fa.gcount())) != 0) return false;
        }
        return !fa.bad() && !fb.bad();
    }
};

bool IsSideFile(const std::string& name) {
    for (const char* side : {"-journal", "-wal", "-shm"})
        if (name.ends_with(side)) return true;
    return false;
}

}  // namespace

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

void SaveFile::StatementDeleter::operator()(sqlite3_stmt* st) const {
    sqlite3_finalize(st);
}
void SaveFile::DatabaseDeleter::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

SaveFile::SaveFile(std::string path, int busyTimeoutMs, Say say)
    : path_(std::move(path)), busyTimeoutMs_(busyTimeoutMs), say_(std::move(say)) {}

SaveFile::~SaveFile() {
    Close();
}

void SaveFile::Close() {
    upsert_.reset();
    delete_.reset();
    db_.reset();
}

void SaveFile::Fail(const std::string& message) {
    // One line per problem, not one per write or retry while the disk stays full.
    error_ = message;
    if (message == said_) return;
    said_ = message;
    say_(true, message);
}

SaveFile::Statement SaveFile::Prepare(const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql, -1, &st, nullptr) != SQLITE_OK) {
        NoteFailure();
        sqlite3_finalize(st);
        return nullptr;
    }
    return Statement(st);
}

void SaveFile::NoteFailure() {
    failRc_ = sqlite3_extended_errcode(db_.get());
    failErrno_ = sqlite3_system_errno(db_.get());
}

bool SaveFile::Exec(const char* sql) {
    int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) NoteFailure();
    return rc == SQLITE_OK;
}

// Words for the player and the log, for the failures a save folder really has. A write refused
// for the file-size limit (EFBIG) is handled as a full disk: kept in memory, tried again.
std::string SaveFile::Reason() const {
    if (failErrno_ == EFBIG) return "the file has reached the size limit for files";
    switch (failRc_ & 0xFF) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
            return "the file or its folder is read-only";
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return "permission denied";
        case SQLITE_IOERR:
            return "a disk input/output error";
        default:
            return sqlite3_errstr(failRc_);
    }
}

void SaveFile::ReportWriteFailure() {
    Fail("Save file " + path_ + " could not be written (" + Reason() + "); " + kKeptInMemory);
}

bool SaveFile::Open(StoreValues& values) {
    Close();
    values.clear();
    error_.clear();
    pendingWhy_.clear();
    std::error_code ec;
    fs::create_directories(fs::path(path_).parent_path(), ec);
    if (TryOpen(values)) return true;
    Close();
    values.clear();                     // not half of what a failed read got through
    if (!error_.empty()) return false;  // unusable for now: the file stays as it is
    // The file is there but unreadable as a save: set it aside and start afresh.
    MoveAside();
    if (fs::exists(path_, ec)) {  // could not be moved: never write over it
        Fail("Save file " + path_ + " is unusable and could not be set aside; " + kKeptInMemory);
        return false;
    }
    if (TryOpen(values)) return true;
    Close();
    values.clear();
    if (error_.empty()) Fail("Save file " + path_ + " could not be created; " + kKeptInMemory);
    return false;
}

bool SaveFile::TryOpen(StoreValues& values) {
    return OpenFile() && Load(values);
}

// Opens or creates the file. On a file that is not a save it returns false with error_ empty
// (the caller sets it aside); on an unusable folder it sets error_.
bool SaveFile::OpenFile() {
    // Something else in the file's place is neither read, written, nor set aside: it may be the
    // player's (a link to a save kept elsewhere) and a FIFO or device would hang or flood the read.
    if (const std::string kind = SaveFileIo::NotAFile(path_); !kind.empty()) {
        Fail("Save file " + path_ + " is " + kind + ", not a regular file; it is left as it is and " +
             kKeptInMemory);
        return false;
    }
    std::error_code ec;
    bool existed = fs::exists(fs::symlink_status(path_, ec));
    // A zero-byte file is an empty save (a start on a full disk leaves one): SQLite takes it as one.
    if (existed && fs::is_regular_file(path_, ec) && fs::file_size(path_, ec) > 0) {
        // Look at the header ourselves: SQLite, handed a file that is not a database, may
        // discard a journal lying beside it before it notices, and that journal is evidence.
        char header[16] = {};
        size_t got = 0;
        std::string why;
        if (!SaveFileIo::ReadHeader(path_, header, sizeof header, got, why)) {
            Fail("Save file " + path_ + " cannot be read (" + why + "); it is left as it is and " +
                 kKeptInMemory);
            return false;
        }
        if (got != sizeof header || std::memcmp(header, "SQLite format 3", sizeof header) != 0) {
            pendingWhy_ = "it is not a readable save file (no database header)";
            return false;
        }
    }
    if (!existed) {
        // Create it owner-only before SQLite touches it.
        std::string why;
        if (!SaveFileIo::CreateOwnerOnly(path_, why)) {
            Fail("Save folder " + fs::path(path_).parent_path().string() + " cannot hold the save file (" +
                 why + "); " + kKeptInMemory);
            return false;
        }
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    db_.reset(db);  // closed on every path, also when the open failed
    if (rc != SQLITE_OK) {
        failRc_ = rc;
        failErrno_ = db ? sqlite3_system_errno(db) : 0;
        Fail("Save file " + path_ + " cannot be opened for writing (" + Reason() + "); " + kKeptInMemory);
        return false;
    }
    sqlite3_busy_timeout(db_.get(), busyTimeoutMs_);
    return true;
}

// A failure while loading either means the file is not a save of ours (the caller sets it
// aside) or that it cannot be used right now (locked, read error, no room): then it is left
// exactly as it is, so a good save is never moved away by a passing problem.
bool SaveFile::LoadFailed(int rc) {
    failRc_ = rc;
    switch (rc & 0xFF) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_MISMATCH:
            break;
        case SQLITE_READONLY:
            Fail("Save file " + path_ + " is read-only; " + kKeptInMemory);
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            Fail("Save file " + path_ + " is in use by another program; it is left as it is and " +
                 kKeptInMemory);
            break;
        case SQLITE_FULL:
            Fail("Save file " + path_ + " could not be written (" + Reason() + "); " + kKeptInMemory);
            break;
        default:
            if (failErrno_ == EFBIG) {
                Fail("Save file " + path_ + " could not be written (" + Reason() + "); " + kKeptInMemory);
                break;
            }
            Fail("Save file " + path_ + " could not be read (" + Reason() + "); it is left as it is and " +
                 kKeptInMemory);
            break;
    }
    return false;
}

bool SaveFile::Load(StoreValues& values) {
    sqlite3* db = db_.get();
    auto failed = [&] {
        NoteFailure();
        return LoadFailed(failRc_);
    };
    {
        Statement st = Prepare("PRAGMA quick_check");
        if (!st || sqlite3_step(st.get()) != SQLITE_ROW) return failed();
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        if (!text || std::string_view(text) != "ok") {
            pendingWhy_ = "it is damaged (it fails its integrity check)";
            return false;
        }
    }
    int version = 0;
    {
        Statement st = Prepare("PRAGMA user_version");
        if (!st || sqlite3_step(st.get()) != SQLITE_ROW) return failed();
        version = sqlite3_column_int(st.get(), 0);
    }
    if (version > kSchemaVersion) {
        pendingWhy_ =
            "it was written by a newer version of the game (schema " + std::to_string(version) + ")";
        return false;
    }
    {
        // Another program's database is not ours to write into. Ours holds the store's table
        // and the reminder schedule's; an empty database is a new save.
        Statement st = Prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
        if (!st) return failed();
        int tables = 0, ours = 0, rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
            std::string_view n = name ? name : "";
            ++tables;
            ours += n == "prefs" || n.starts_with("notification_");
        }
        if (rc != SQLITE_DONE) return failed();
        if (tables > 0 && ours == 0) {
            pendingWhy_ = "it is another program's database (no table of the game's)";
            return false;
        }
    }
    if (!Exec("PRAGMA journal_mode=DELETE") || !Exec("PRAGMA synchronous=FULL")) return LoadFailed(failRc_);
    // One transaction for the table and the version: a fresh store is written (and synced) once.
    if (version < kSchemaVersion) {
        const std::string sql =
            "BEGIN IMMEDIATE; "
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL); "
            "PRAGMA user_version=" +
            std::to_string(kSchemaVersion) + "; COMMIT";
        if (!Exec(sql.c_str())) {
            sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            return LoadFailed(failRc_);  // a read-only file or folder shows up here on a fresh store
        }
    } else if (!Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL)")) {
        return LoadFailed(failRc_);
    }
    Statement st = Prepare("SELECT key, value FROM prefs");
    if (!st) return failed();
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        const bool whole = sqlite3_column_type(st.get(), 1) == SQLITE_INTEGER;
        const sqlite3_int64 v = sqlite3_column_int64(st.get(), 1);
        // Read as 0 and written back, such a value would be lost without a word.
        if (!k || !whole || v < INT_MIN || v > INT_MAX) {
            pendingWhy_ = "it holds a value that is not a whole number of the game's" +
                          (k ? std::string(" (under \"") + k + "\")" : std::string(" (under no key)"));
            values.clear();
            return false;
        }
        values[k] = int(v);
    }
    if (rc != SQLITE_DONE) return failed();
    upsert_ = Prepare(
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    delete_ = Prepare("DELETE FROM prefs WHERE key = ?1");
    if (!upsert_ || !delete_) return LoadFailed(sqlite3_extended_errcode(db));
    SaveFileIo::MakeOwnerOnly(path_);
    return true;
}

// Renames, never deletes: the old file (and a journal that belongs to it, which SQLite finds
// by name) can still be opened by a newer game or looked at by hand. Content already set aside
// once is not set aside again: that copy is kept, this one goes.
void SaveFile::MoveAside() {
    std::string why =
        pendingWhy_.empty() ? "it is not a readable save file (corrupt or foreign)" : pendingWhy_;
    pendingWhy_.clear();
    std::error_code ec;
    const fs::path file(path_);
    bool sideFiles = false;
    for (const char* side : {"-journal", "-wal", "-shm"}) sideFiles |= fs::exists(path_ + side, ec);
    if (!sideFiles) {
        const std::string prefix = file.filename().string() + ".corrupt-";
        for (const auto& e : fs::directory_iterator(file.parent_path(), ec)) {
            const std::string name = e.path().filename().string();
            if (!name.starts_with(prefix) || IsSideFile(name)) continue;
            if (!SaveFileIo::SameContent(file, e.path())) continue;
            fs::remove(file, ec);
            if (ec) break;
            say_(true, "Save file " + path_ + " is unusable: " + why +
                           "; the same content was set aside before as " + e.path().string() +
                           ", which is kept; starting with defaults");
            return;
        }
    }
    std::string aside = path_ + ".corrupt-" + UtcStamp();
    for (int n = 1; fs::exists(aside, ec); ++n)
        aside = path_ + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    fs::rename(path_, aside, ec);
    if (ec) {
        say_(true,
             "Save file " + path_ + " is unusable: " + why + "; could not rename it (" + ec.message() + ")");
        return;
    }
    for (const char* side : {"-journal", "-wal", "-shm"}) {
        std::error_code sideEc;
        if (fs::exists(path_ + side, sideEc)) fs::rename(path_ + side, aside + side, sideEc);
    }
    say_(true, "Save file " + path_ + " was set aside as " + aside + ": " + why + "; starting with defaults");
}

bool SaveFile::Apply(const StoreChange& change) {
    if (change.kind == StoreChange::Kind::EraseAll) return Exec("DELETE FROM prefs");
    sqlite3_stmt* st = change.kind == StoreChange::Kind::Set ? upsert_.get() : delete_.get();
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, change.key.data(), int(change.key.size()), SQLITE_TRANSIENT);
    if (change.kind == StoreChange::Kind::Set) sqlite3_bind_int(st, 2, change.value);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) NoteFailure();
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
}

bool SaveFile::InTransaction(const std::function<bool()>& body) {
    if (!db_) return false;
    if (!Exec("BEGIN IMMEDIATE")) return false;
    if (body() && Exec("COMMIT")) return true;
    const int rc = failRc_, err = failErrno_;  // the rollback must not hide what went wrong
    Exec("ROLLBACK");
    failRc_ = rc;
    failErrno_ = err;
    return false;
}

bool SaveFile::Commit(const std::vector<StoreChange>& changes) {
    return InTransaction([&] {
        for (const StoreChange& c : changes)
            if (!Apply(c)) return false;
        return true;
    });
}

bool SaveFile::WriteAll(const StoreValues& values) {
    return InTransaction([&] {
        if (!Exec("DELETE FROM prefs")) return false;
        for (const auto& [key, value] : values)
            if (!Apply({StoreChange::Kind::Set, key, value})) return false;
        return true;
    });
}

void SaveFile::SetMaxPages(int pages) {
    if (!db_) return;
    std::string sql = "PRAGMA max_page_count=" + std::to_string(pages);
    Exec(sql.c_str());
}

}  // namespace engine
