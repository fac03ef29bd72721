#include "engine/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The few POSIX calls the store makes on its file, with errno turned into words.
class SaveFileIo {
public:
    // Reads the first `size` bytes; false with `error` set when the file cannot be read.
    static bool ReadHeader(const std::string& path, char* out, size_t size, size_t& got, std::string& error) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            error = std::strerror(errno);
            return false;
        }
        ssize_t n = ::read(fd, out, size);
        ::close(fd);
        got = n > 0 ? size_t(n) : 0;
        return true;
    }
    // Creates an empty file readable by its owner only; false when the folder refuses.
    static bool CreateOwnerOnly(const std::string& path) {
        int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    }
    static void MakeOwnerOnly(const std::string& path) { ::chmod(path.c_str(), 0600); }
};

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}
}  // namespace

void PrefsStore::StatementDeleter::operator()(sqlite3_stmt* st) const {
    sqlite3_finalize(st);
}
void PrefsStore::DatabaseDeleter::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

PrefsStore::PrefsStore(StoreOptions options) : options_(options) {}
PrefsStore::~PrefsStore() {
    Close();
}

void PrefsStore::Close() {
    upsert_.reset();
    delete_.reset();
    db_.reset();
}

PrefsStore::Statement PrefsStore::Prepare(const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return nullptr;
    }
    return Statement(st);
}

void PrefsStore::Fail(const std::string& message) {
    // One line per problem, not one per write while the disk stays full.
    if (message == lastError_) return;
    lastError_ = message;
    Log::Error(message);
}

bool PrefsStore::Exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    if (rc != SQLITE_OK) failRc_ = sqlite3_extended_errcode(db_.get());
    return rc == SQLITE_OK;
}

// Words for the player and the log, for the failures a save folder really has.
std::string PrefsStore::Reason(int rc) {
    switch (rc & 0xFF) {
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
            return sqlite3_errstr(rc);
    }
}

void PrefsStore::FailWrite() {
    Fail("Save file " + path_ + " could not be written (" + Reason(failRc_) +
         "); progress is kept in memory only");
}

bool PrefsStore::Open(const std::string& dataDir) {
    Close();
    values_.clear();
    lastError_.clear();
    pendingWhy_.clear();
    unsaved_ = false;
    if (dataDir.empty()) {
        path_.clear();
        return false;
    }
    path_ = (fs::path(dataDir) / kFileName).string();
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (OpenFile() && Load()) return true;
    Close();
    if (!lastError_.empty()) {  // unusable for now: keep the file as it is, play from defaults in memory
        values_.clear();        // not half of what a failed read got through
        return false;
    }
    // The file is there but unreadable as a store: set it aside and start afresh.
    MoveAside();
    if (fs::exists(path_, ec)) {  // could not be renamed: never write over it
        values_.clear();
        lastError_ =
            "Save file " + path_ + " is unusable and could not be set aside; progress is kept in memory only";
        return false;
    }
    values_.clear();
    lastError_.clear();
    if (OpenFile() && Load()) return true;
    Close();
    if (lastError_.empty())
        Fail("Save file " + path_ + " could not be created; progress is kept in memory only");
    return false;
}

// Opens or creates the file. On a file that is not a store it returns false with lastError_
// empty (the caller sets it aside); on an unusable folder it sets lastError_.
bool PrefsStore::OpenFile() {
    std::error_code ec;
    bool existed = fs::exists(path_, ec);
    if (existed && fs::is_regular_file(path_, ec) && fs::file_size(path_, ec) == 0) {
        pendingWhy_ = "it is empty (zero length)";
        return false;
    }
    if (existed && fs::is_regular_file(path_, ec)) {
        // Look at the header ourselves: SQLite, handed a file that is not a database, may
        // discard a journal lying beside it before it notices, and that journal is evidence.
        char header[16] = {};
        size_t got = 0;
        std::string why;
        if (!SaveFileIo::ReadHeader(path_, header, sizeof header, got, why)) {
            Fail("Save file " + path_ + " cannot be read (" + why +
                 "); it is left as it is and progress is kept in memory only");
            return false;
        }
        if (got != sizeof header || std::memcmp(header, "SQLite format 3", sizeof header) != 0) {
            pendingWhy_ = "it is not a readable save file (no database header)";
            return false;
        }
    }
    if (!existed) {
        // Create it owner-only before SQLite touches it.
        if (!SaveFileIo::CreateOwnerOnly(path_)) {
            Fail("Save folder " + fs::path(path_).parent_path().string() +
                 " is not writable; progress is kept in memory only");
            return false;
        }
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    db_.reset(db);  // closed on every path, also when the open failed
    if (rc != SQLITE_OK) {
        Fail("Save file " + path_ + " cannot be opened for writing (" + Reason(rc) +
             "); progress is kept in memory only");
        return false;
    }
    sqlite3_busy_timeout(db_.get(), options_.busyTimeoutMs);
    return true;
}

// A failure while loading either means the file is not a store of ours (the caller sets it
// aside) or that it cannot be used right now (locked, read error): then it is left exactly as it
// is and play goes on from memory, so a good save is never moved away by a passing problem.
bool PrefsStore::LoadFailed(int rc) {
    switch (rc & 0xFF) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // a database of something else: no usable prefs table
        case SQLITE_MISMATCH:
            break;
        case SQLITE_READONLY:
            Fail("Save file " + path_ + " is read-only; progress is kept in memory only");
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            Fail("Save file " + path_ +
                 " is in use by another program; it is left as it is and progress is kept in memory only");
            break;
        default:
            Fail("Save file " + path_ + " could not be read (" + Reason(rc) +
                 "); it is left as it is and progress is kept in memory only");
            break;
    }
    return false;
}

bool PrefsStore::Load() {
    auto pragmaInt = [this](const char* sql, int& out) {
        Statement st = Prepare(sql);
        int rc = st ? sqlite3_step(st.get()) : SQLITE_ERROR;
        if (rc == SQLITE_ROW) out = sqlite3_column_int(st.get(), 0);
        if (rc != SQLITE_ROW)
            failRc_ = rc == SQLITE_DONE ? SQLITE_CORRUPT : sqlite3_extended_errcode(db_.get());
        return rc == SQLITE_ROW;
    };
    {
        Statement st = Prepare("PRAGMA quick_check");
        if (!st || sqlite3_step(st.get()) != SQLITE_ROW)
            return LoadFailed(sqlite3_extended_errcode(db_.get()));
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        if (!text || std::string_view(text) != "ok") return false;  // damaged pages: set aside
    }
    int version = 0;
    if (!pragmaInt("PRAGMA user_version", version)) return LoadFailed(failRc_);
    if (version > kSchemaVersion) {
        pendingWhy_ =
            "it was written by a newer version of the game (schema " + std::to_string(version) + ")";
        return false;
    }
    if (!Exec("PRAGMA journal_mode=DELETE") || !Exec("PRAGMA synchronous=FULL")) return LoadFailed(failRc_);
    if (!Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL)"))
        return LoadFailed(failRc_);  // a read-only file or folder shows up here on a fresh store
    if (version < kSchemaVersion) {
        std::string sql = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
        if (!Exec(sql.c_str())) return LoadFailed(failRc_);
    }
    Statement st = Prepare("SELECT key, value FROM prefs");
    if (!st) return LoadFailed(sqlite3_extended_errcode(db_.get()));
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        if (k) values_[k] = sqlite3_column_int(st.get(), 1);
    }
    if (rc != SQLITE_DONE) return LoadFailed(sqlite3_extended_errcode(db_.get()));
    upsert_ = Prepare(
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    delete_ = Prepare("DELETE FROM prefs WHERE key = ?1");
    if (!upsert_ || !delete_) return LoadFailed(sqlite3_extended_errcode(db_.get()));
    SaveFileIo::MakeOwnerOnly(path_);
    return true;
}

// Renames, never deletes: the old file (and a journal that belongs to it, which SQLite finds
// by name) can still be opened by a newer game or looked at by hand.
void PrefsStore::MoveAside() {
    std::string why =
        pendingWhy_.empty() ? "it is not a readable save file (corrupt or foreign)" : pendingWhy_;
    pendingWhy_.clear();
    std::string aside = path_ + ".corrupt-" + UtcStamp();
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec); ++n)
        aside = path_ + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    fs::rename(path_, aside, ec);
    if (ec) {
        Log::Error("Save file " + path_ + " is unusable: " + why + "; could not rename it (" + ec.message() +
                   "); progress is kept in memory only");
        return;
    }
    for (const char* side : {"-journal", "-wal", "-shm"}) {
        std::error_code sideEc;
        if (fs::exists(path_ + side, sideEc)) fs::rename(path_ + side, aside + side, sideEc);
    }
    Log::Error("Save file " + path_ + " was set aside as " + aside + ": " + why + "; starting with defaults");
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool PrefsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool PrefsStore::WriteOne(std::string_view key, int value) {
    sqlite3_stmt* st = upsert_.get();
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, value);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) failRc_ = sqlite3_extended_errcode(db_.get());
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
}

bool PrefsStore::WriteAll() {
    if (!Exec("BEGIN IMMEDIATE")) return false;
    bool ok = Exec("DELETE FROM prefs");
    for (auto it = values_.begin(); ok && it != values_.end(); ++it) ok = WriteOne(it->first, it->second);
    if (ok && Exec("COMMIT")) return true;
    int why = failRc_;  // the rollback must not hide what went wrong
    Exec("ROLLBACK");
    failRc_ = why;
    return false;
}

bool PrefsStore::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it != values_.end())
        it->second = value;
    else
        values_.emplace(std::string(key), value);
    if (!db_) return false;
    // After a failed write the file is behind memory; catch it up in one go.
    return Settle(unsaved_ ? WriteAll() : WriteOne(key, value));
}

bool PrefsStore::Settle(bool ok) {
    if (!ok) {
        unsaved_ = true;
        FailWrite();
        return false;
    }
    if (unsaved_) Log::Write("Save file " + path_ + " can be written again; every change is saved");
    unsaved_ = false;
    lastError_.clear();
    return true;
}

bool PrefsStore::Retry() {
    if (!db_) return false;
    if (!unsaved_) return true;
    return Settle(WriteAll());
}

void PrefsStore::SetMaxPages(int pages) {
    if (!db_) return;
    std::string sql = "PRAGMA max_page_count=" + std::to_string(pages);
    Exec(sql.c_str());
}

bool PrefsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    if (!db_) return false;
    bool ok;
    if (unsaved_) {
        ok = WriteAll();
    } else {
        sqlite3_stmt* st = delete_.get();
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
        if (!ok) failRc_ = sqlite3_extended_errcode(db_.get());
        sqlite3_reset(st);
    }
    return Settle(ok);
}

bool PrefsStore::DeleteAll() {
    values_.clear();
    if (!db_) return false;
    return Settle(Exec("DELETE FROM prefs"));
}

int Store::GetInt(std::string_view key, int defaultValue) {
    return Engine::Require().prefs().GetInt(key, defaultValue);
}
void Store::SetInt(std::string_view key, int value) {
    Engine::Require().prefs().SetInt(key, value);
}
bool Store::HasKey(std::string_view key) {
    return Engine::Require().prefs().HasKey(key);
}
void Store::DeleteKey(std::string_view key) {
    Engine::Require().prefs().DeleteKey(key);
}
void Store::DeleteAll() {
    Engine::Require().prefs().DeleteAll();
}
std::string Store::lastError() {
    return Engine::Require().prefs().lastError();
}

}  // namespace engine
