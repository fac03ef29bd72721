#pragma once
// The persistent key-value store of integers.
//
// File: <dataDir>/twinlane.db, SQLite, one table (key TEXT PRIMARY KEY, value INTEGER), schema
// version in PRAGMA user_version. Reads answer from an in-memory map; every write is one
// durable transaction (synchronous=FULL) before it returns, so an acknowledged write survives
// a crash or a kill.
// A file that is not a store (garbage, empty, truncated, failing its integrity check) or carries
// a newer schema version is renamed aside as "<name>.corrupt-<UTC time>" (its journal with it;
// nothing is deleted) with one log line naming it, and play starts from defaults. A file that
// is only in use or unreadable for now (locked, I/O error) is left alone. A folder or disk that
// cannot be written keeps the game playing from memory; lastError() says why, for the screen
// to show, and Retry() catches the file up once writing works again.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct StoreOptions {
    // How long a statement waits for another connection's lock before the file counts as in use.
    int busyTimeoutMs = 2000;
};

class PrefsStore {
public:
    static constexpr int kSchemaVersion = 1;
    static constexpr const char* kFileName = "twinlane.db";

    explicit PrefsStore(StoreOptions options = {});
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Opens (or creates) <dataDir>/twinlane.db. An empty dataDir keeps everything in memory.
    // Returns false when the store runs from memory only (see lastError()).
    bool Open(const std::string& dataDir);
    void Close();

    int GetInt(std::string_view key, int defaultValue) const;
    bool SetInt(std::string_view key, int value);  // false when the write could not be made durable
    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Writes whatever memory holds that the file does not. True when the file is up to date.
    bool Retry();
    bool persistent() const { return db_ != nullptr; }
    // Memory holds changes the file could not take (or there is no file at all).
    bool behind() const { return unsaved_ || !lastError_.empty(); }
    // Caps the file at this many pages; the store then behaves as on a full disk (tests).
    void SetMaxPages(int pages);
    const std::string& lastError() const { return lastError_; }
    const std::string& path() const { return path_; }
    const std::map<std::string, int, std::less<>>& values() const { return values_; }

private:
    bool OpenFile();
    bool Load();
    bool LoadFailed(int rc);  // classifies a failure while loading; always false
    void MoveAside();
    void Fail(const std::string& message);
    bool Exec(const char* sql);
    bool WriteOne(std::string_view key, int value);
    bool WriteAll();  // rewrites every value in one transaction (after failed writes)
    void FailWrite();
    bool Settle(bool ok);  // bookkeeping after a write: failure noted, or catch-up done
    static std::string Reason(int rc);

    // Finalised and closed by their owners, on every path.
    struct StatementDeleter {
        void operator()(sqlite3_stmt* st) const;
    };
    struct DatabaseDeleter {
        void operator()(sqlite3* db) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    Statement Prepare(const char* sql);

    StoreOptions options_;
    std::unique_ptr<sqlite3, DatabaseDeleter> db_;
    Statement upsert_;
    Statement delete_;
    std::map<std::string, int, std::less<>> values_;
    std::string path_;
    std::string lastError_;
    std::string pendingWhy_;  // why the file is being set aside
    bool unsaved_ = false;    // memory holds changes the file does not
    int failRc_ = 0;          // SQLite's code for the last failed statement
};

// Static entry points to the current engine's key-value store.
class Store {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Empty while saving works; otherwise one line saying what is wrong with which file.
    static std::string lastError();
};

}  // namespace engine
