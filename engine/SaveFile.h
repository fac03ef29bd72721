#pragma once
// The store's file: <dataDir>/twinlane.db, SQLite, one table (key TEXT PRIMARY KEY, value INTEGER),
// the schema version in PRAGMA user_version. One thread at a time uses it: the store opens it at
// start, then its writer thread owns it.
//
// Open() reads the whole file. A file that is not a save of ours (garbage, truncated, failing its
// check, another program's database, a value that is not a whole number) or that carries a newer
// schema is renamed aside as "<name>.corrupt-<UTC time>" (its journal with it; never deleted, and
// the same content never set aside twice). A zero-byte file is an empty save. A file that is only
// in use or unreadable for now (locked, I/O error) and a folder or disk that cannot be written are
// left alone: error() says why. Commit() makes one group of changes durable in one transaction
// (synchronous=FULL); WriteAll() rewrites the file to hold exactly the given values.
//
// Every message goes to the `say` function given at construction, so the caller decides where
// it is logged and from which thread.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Now in UTC as "20261225T080102Z": the stamp of a file set aside, so names sort by time.
std::string UtcStamp();

using StoreValues = std::map<std::string, int, std::less<>>;

// One change of the store: a value set, a key deleted, or every key deleted.
struct StoreChange {
    enum class Kind { Set, Erase, EraseAll };
    Kind kind = Kind::Set;
    std::string key;
    int value = 0;
};

class SaveFile {
public:
    static constexpr int kSchemaVersion = 1;
    static constexpr const char* kFileName = "twinlane.db";

    // `error` is true for lines that report a problem.
    using Say = std::function<void(bool error, const std::string& line)>;

    SaveFile(std::string path, int busyTimeoutMs, Say say);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Opens (or creates) the file and reads it into `values`. False when it cannot be used now.
    bool Open(StoreValues& values);
    void Close();
    bool open() const { return db_ != nullptr; }

    bool Commit(const std::vector<StoreChange>& changes);
    bool WriteAll(const StoreValues& values);
    // Caps the file at this many pages; it then behaves as on a full disk (tests).
    void SetMaxPages(int pages);

    // Empty while the file works; otherwise one line saying what is wrong with which file.
    const std::string& error() const { return error_; }
    // Reports a failed write (once per kind of failure) and remembers it in error().
    void ReportWriteFailure();
    void ClearError() {
        error_.clear();
        said_.clear();
    }
    const std::string& path() const { return path_; }

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* st) const;
    };
    struct DatabaseDeleter {
        void operator()(sqlite3* db) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    bool TryOpen(StoreValues& values);
    bool OpenFile();
    bool Load(StoreValues& values);
    bool LoadFailed(int rc);  // classifies a failure while loading; always false
    void MoveAside();
    void Fail(const std::string& message);
    Statement Prepare(const char* sql);
    bool Exec(const char* sql);
    bool Apply(const StoreChange& change);
    bool InTransaction(const std::function<bool()>& body);
    void NoteFailure();
    std::string Reason() const;

    std::string path_;
    int busyTimeoutMs_;
    Say say_;
    std::unique_ptr<sqlite3, DatabaseDeleter> db_;
    Statement upsert_;
    Statement delete_;
    std::string error_;
    std::string said_;        // the last problem reported, so a retry that fails alike stays quiet
    std::string pendingWhy_;  // why the file is being set aside
    int failRc_ = 0;          // SQLite's code for the last failed statement
    int failErrno_ = 0;       // and the system's, where it gave one
};

}  // namespace engine
