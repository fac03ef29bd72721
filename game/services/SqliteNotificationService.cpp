/*
 * Stores channels and reminders in SQLite tables, with a copy in memory to fall back on. Each
 * public operation goes through Open, which connects on the first call and afterwards reports
 * whether the database can be used. The writing methods update the memory copy first, so it
 * already holds this run's changes if the database drops out. Fail closes the connection and
 * records the error, and from then on Open returns false and the reads are answered from memory.
 * Statement ties each prepared query to a scope.
 */
#include "game/services/SqliteNotificationService.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>

#include "engine/Log.h"

namespace {

// The save database is shared with the key-value store; wait for its writes instead of failing.
constexpr int kBusyTimeoutMs = 2000;

// One transaction: a fresh save gets both tables with one write to the disk.
const char* kSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS notification_channel ("
    " id TEXT PRIMARY KEY, name TEXT NOT NULL, description TEXT NOT NULL, importance INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS notification_schedule ("
    " id INTEGER PRIMARY KEY, channel TEXT NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL,"
    " fire_time INTEGER NOT NULL);"
    "COMMIT;";

// Fractions of a second are dropped, so a time read back through FromUnix can be slightly earlier
// than the one stored: 10.9 seconds comes back as 10.
int64_t ToUnix(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

std::chrono::system_clock::time_point FromUnix(int64_t s) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(s));
}

// SQLite returns a null pointer for a NULL column, which a std::string must not be built from.
std::string ColumnText(sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// Owns one prepared statement and finalises it at the end of the scope. If preparing fails, `st`
// stays null, the bool test is false and finalising does nothing. SQLITE_TRANSIENT makes SQLite
// copy bound text, so the string need not outlive the call. Parameters count from 1, while result
// columns count from 0.
struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Statement() { sqlite3_finalize(st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return st != nullptr; }
    void Bind(int i, const std::string& s) { sqlite3_bind_text(st, i, s.c_str(), -1, SQLITE_TRANSIENT); }
    void Bind(int i, int64_t v) { sqlite3_bind_int64(st, i, v); }
};

}  // namespace

// The tm fields count years from 1900 and months from 0, hence the additions: tm_year 126 and
// tm_mon 11 print as 2026-12.
std::string FormatUtc(std::chrono::system_clock::time_point t) {
    const std::time_t s = std::chrono::system_clock::to_time_t(t);
    std::tm utc{};
    gmtime_r(&s, &utc);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return buf;
}

SqliteNotificationService::SqliteNotificationService(std::filesystem::path databaseFile, bool ro)
    : file(std::move(databaseFile)), readOnly(ro) {}

SqliteNotificationService::~SqliteNotificationService() {
    if (db) sqlite3_close_v2(db);
}

// Ends the use of the database for the rest of this object's life: a non-empty `error` makes Open
// refuse, so nothing is retried. The SQLite message must be fetched before the handle is closed,
// because it belongs to the handle. A read-only service only records the text, without the remark
// about memory and without logging.
void SqliteNotificationService::Fail(const std::string& what) {
    const bool first = error.empty();
    error = file.string() + ": " + what + (db ? std::string(": ") + sqlite3_errmsg(db) : std::string()) +
            "; reminders are kept in memory for this run";
    if (readOnly) {
        error = file.string() + ": " + what + (db ? std::string(": ") + sqlite3_errmsg(db) : std::string());
    } else if (first) {
        engine::Log::Warning("notifications: " + error);
    }
    if (db) {
        // The _v2 close also lets go of a handle whose statement is still being finalised by
        // the caller; the plain close would refuse and leak it.
        sqlite3_close_v2(db);
        db = nullptr;
    }
}

// Both outcomes are remembered: an open handle is reused, and an earlier failure or a lack of
// tables returns false without touching the file again. Callers may use `db` only after true.
bool SqliteNotificationService::Open() {
    if (db) return true;
    if (!error.empty() || noTables) return false;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle; Fail takes the message from it and closes
        // it.
        Fail("cannot open the database");
        return false;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (readOnly) {
        // An empty or older database simply has nothing scheduled yet.
        Statement probe(db,
                        "SELECT 1 FROM sqlite_master WHERE type='table' AND name='notification_schedule'");
        if (!probe || sqlite3_step(probe.st) != SQLITE_ROW) {
            if (!probe) {
                Fail("cannot read the database");
                return false;
            }
            // Having no tables is not an error, so `error` stays empty and `noTables` alone stops
            // further attempts.
            sqlite3_close_v2(db);
            db = nullptr;
            error = "";
            noTables = true;
            return false;
        }
        return true;
    }
    if (!Exec("PRAGMA synchronous=FULL;") || !Exec(kSchema)) {
        Fail("cannot create the reminder tables");
        return false;
    }
    return true;
}

bool SqliteNotificationService::Exec(const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Writes only when no row matches in all four fields, so a changed name or importance replaces the
// old row while an identical channel returns early. If the comparison cannot be prepared, the
// write is tried anyway.
void SqliteNotificationService::RegisterChannel(const NotificationChannel& channel) {
    memoryChannels[channel.id] = channel;
    if (!Open()) return;
    {
        // Every start registers the same channel: a read, so the start waits for no disk write.
        Statement same(db,
                       "SELECT 1 FROM notification_channel WHERE id = ?1 AND name = ?2 AND description = ?3 "
                       "AND importance = ?4");
        if (same) {
            same.Bind(1, channel.id);
            same.Bind(2, channel.name);
            same.Bind(3, channel.description);
            same.Bind(4, static_cast<int64_t>(channel.importance));
            if (sqlite3_step(same.st) == SQLITE_ROW) return;
        }
    }
    Statement st(db,
                 "INSERT OR REPLACE INTO notification_channel (id, name, description, importance) "
                 "VALUES (?1, ?2, ?3, ?4)");
    if (!st) return Fail("cannot store the channel");
    st.Bind(1, channel.id);
    st.Bind(2, channel.name);
    st.Bind(3, channel.description);
    st.Bind(4, static_cast<int64_t>(channel.importance));
    if (sqlite3_step(st.st) != SQLITE_DONE) Fail("cannot store the channel");
}

// The identifier is the primary key in the table and the key of the map, so scheduling the same
// one again replaces the earlier reminder in both.
void SqliteNotificationService::Schedule(const ScheduledNotification& n) {
    memorySchedule[n.id] = n;
    if (!Open()) return;
    Statement st(db,
                 "INSERT OR REPLACE INTO notification_schedule (id, channel, title, body, fire_time) "
                 "VALUES (?1, ?2, ?3, ?4, ?5)");
    if (!st) return Fail("cannot schedule a reminder");
    st.Bind(1, static_cast<int64_t>(n.id));
    st.Bind(2, n.channelId);
    st.Bind(3, n.title);
    st.Bind(4, n.text);
    st.Bind(5, ToUnix(n.fireTime));
    if (sqlite3_step(st.st) != SQLITE_DONE) Fail("cannot schedule a reminder");
}

void SqliteNotificationService::Cancel(int id) {
    memorySchedule.erase(id);
    if (!Open()) return;
    Statement st(db, "DELETE FROM notification_schedule WHERE id = ?1");
    if (!st) return Fail("cannot cancel a reminder");
    st.Bind(1, static_cast<int64_t>(id));
    if (sqlite3_step(st.st) != SQLITE_DONE) Fail("cannot cancel a reminder");
}

// Both sources give the same order, because the map is sorted by identifier just as the query is.
// The memory copy knows only what this object was given, not reminders stored by earlier runs. The
// query compares whole seconds, the memory path full clock precision.
std::vector<ScheduledNotification> SqliteNotificationService::Pending(
    std::chrono::system_clock::time_point now) {
    std::vector<ScheduledNotification> out;
    if (!Open()) {
        for (const auto& [id, n] : memorySchedule)
            if (n.fireTime > now) out.push_back(n);
        return out;
    }
    Statement st(db,
                 "SELECT id, channel, title, body, fire_time FROM notification_schedule "
                 "WHERE fire_time > ?1 ORDER BY id");
    if (!st) {
        Fail("cannot read the reminders");
        return out;
    }
    st.Bind(1, ToUnix(now));
    while (sqlite3_step(st.st) == SQLITE_ROW) {
        ScheduledNotification n;
        n.id = sqlite3_column_int(st.st, 0);
        n.channelId = ColumnText(st.st, 1);
        n.title = ColumnText(st.st, 2);
        n.text = ColumnText(st.st, 3);
        n.fireTime = FromUnix(sqlite3_column_int64(st.st, 4));
        out.push_back(std::move(n));
    }
    return out;
}

// Memory is consulted only when the database is unavailable; with an open database, a channel
// without a row gives nullopt. Unlike the other operations, a query that cannot be prepared does
// not end the use of the database.
std::optional<NotificationChannel> SqliteNotificationService::Channel(const std::string& id) {
    if (!Open()) {
        auto it = memoryChannels.find(id);
        if (it == memoryChannels.end()) return std::nullopt;
        return it->second;
    }
    Statement st(db, "SELECT id, name, description, importance FROM notification_channel WHERE id = ?1");
    if (!st) return std::nullopt;
    st.Bind(1, id);
    if (sqlite3_step(st.st) != SQLITE_ROW) return std::nullopt;
    NotificationChannel c;
    c.id = ColumnText(st.st, 0);
    c.name = ColumnText(st.st, 1);
    c.description = ColumnText(st.st, 2);
    c.importance = sqlite3_column_int(st.st, 3);
    return c;
}
