#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "engine/Engine.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

using namespace engine;
using testsupport::EngineFixture;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// Another program holding the save under an exclusive lock (a backup tool, a second game) until
// it lets go.
class HeldSave {
public:
    explicit HeldSave(const fs::path& db) {
        held_ = sqlite3_open(db.c_str(), &db_) == SQLITE_OK &&
                sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    HeldSave(const HeldSave&) = delete;
    HeldSave& operator=(const HeldSave&) = delete;
    ~HeldSave() { Release(); }
    bool held() const { return held_; }
    void Release() {
        if (db_ == nullptr) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

// Journals are left out, so the result counts saves: a save set aside together with its journal
// gives one entry and not two.
std::vector<fs::path> AsideFiles(const TempDir& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().starts_with("twinlane.db.corrupt-") &&
            !e.path().filename().string().ends_with("-journal"))
            out.push_back(e.path());
    return out;
}

// Read-write: a writer killed inside a transaction leaves a hot journal, which any opener that
// may write rolls back first (a read-only one refuses to read).
std::string IntegrityCheck(const std::string& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Without SQLITE_OPEN_CREATE a missing file makes the open fail. With it, SQLite would create
    // an empty database, which would pass the check.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        else
            result = sqlite3_errmsg(db);
        // The text from sqlite3_column_text belongs to the statement and goes with it; by now it
        // has been copied into result.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

TEST(Prefs, ValuesSurviveAReopenAndTheFileIsOwnerOnly) {
    TempDir dir;
    {
        EngineFixture f({.dataDir = dir.str()});
        EXPECT_EQ(Store::GetInt("CollectedStars", 7), 7) << "explicit default for a missing key";
        Store::SetInt("CollectedStars", 120);
        Store::SetInt("Car_3", 1);
        Store::SetInt("music", 0);
        // Set and deleted within one session: the reopened store must not bring back the value 1
        // from the earlier write.
        Store::DeleteKey("Car_3");
        EXPECT_EQ(Store::lastError(), "");
    }
    // The first engine was closed by the end of its scope, so these values can only come from the
    // file.
    EngineFixture f({.dataDir = dir.str()});
    EXPECT_EQ(Store::GetInt("CollectedStars", 0), 120);
    EXPECT_EQ(Store::GetInt("music", 1), 0);
    EXPECT_FALSE(Store::HasKey("Car_3"));
    struct stat st {};
    ASSERT_EQ(::stat((dir.path() / "twinlane.db").c_str(), &st), 0);
    // The mask drops the file-type bits of st_mode and leaves the permissions: read and write for
    // the owner, nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A play-like run of writes: star counts, level progress, purchases, the last level type.
// Write i is a pure function of i, so any prefix of the run can be replayed.
std::pair<std::string, int> NthWrite(int i) {
    // For example, writes 8 to 11 give CollectedStars=8, TWO_SAME_LANE_=2, Car_1=10 and
    // LastType=2. Keys recur with new values, so a lost or reordered write shows up in the final
    // map.
    switch (i % 4) {
        case 0:
            return {"CollectedStars", i};
        case 1:
            return {"TWO_SAME_LANE_", i / 4};
        case 2:
            return {"Car_" + std::to_string(i % 10 + 1), i};
        default:
            return {"LastType", i % 5 + 1};
    }
}

// Counts from 1 as the writer does, and lets a later write to a key replace the earlier one. The
// comparator is part of the map's type, which has to match that of PrefsStore::values() for the ==
// below to compile.
std::map<std::string, int, std::less<>> Replay(int writes) {
    std::map<std::string, int, std::less<>> m;
    for (int i = 1; i <= writes; ++i) m.insert_or_assign(NthWrite(i).first, NthWrite(i).second);
    return m;
}

// The writer makes writes without waiting and, every few, waits for the disk and acknowledges
// through a pipe; it is killed at a random point of a long run. The file must then hold exactly
// the first n writes for some n at or past the last acknowledged one: ordered, whole commits.
TEST(Prefs, AKilledWriterLeavesExactlyAPrefixHoldingEveryAcknowledgedWrite) {
    // Only multiples of 7 are acknowledged, so the last number a full run could send is 49994.
    constexpr int kWrites = 50000, kAckEvery = 7;
    // The fixed seed repeats the same kill counts on each run; where in a write the kill lands
    // still varies with timing.
    std::mt19937 rng(12345);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // The store is opened in the child, after the fork, because a SQLite connection must not
        // be carried across one.
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child leaves through _exit on every path. A normal return would run the TempDir
        // destructor and delete the folder the parent is about to examine. The codes 2, 3 and 4
        // tell its failures apart in the message below.
        if (pid == 0) {
            ::close(fds[0]);
            PrefsStore store;
            if (!store.Open(dir.str())) _exit(2);
            for (int i = 1; i <= kWrites; ++i) {
                auto [key, value] = NthWrite(i);
                store.SetInt(key, value);
                if (i % kAckEvery) continue;
                // The number goes into the pipe only after the wait succeeds, so each number
                // received promises that writes 1 to i are on disk. Sending it earlier would make
                // the test demand writes the store had not yet confirmed.
                if (!store.WaitForWrites()) _exit(3);
                if (::write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
            _exit(0);
        }
        ::close(fds[1]);
        // Killed after a random number of writes, or at the latest after 1.5 s, so a slow disk
        // makes fewer writes rather than a slower test.
        const int killAfter = std::uniform_int_distribution<int>(50, 2500)(rng);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        // The parent has closed its own write end by now, so read returns 0 once the child is
        // gone. With that end still open, the draining loop after the kill would block forever.
        int i = 0, acked = 0;
        pollfd pfd{fds[0], POLLIN, 0};
        // Numbers arrive in steps of 7, so a killAfter of 50 stops at 56. The deadline does not
        // apply until something was acknowledged, since with acked at 0 there would be nothing to
        // check.
        while ((acked < killAfter && std::chrono::steady_clock::now() < deadline) || acked == 0) {
            // The 20 ms limit brings the loop back to its deadline even when no number arrives.
            if (::poll(&pfd, 1, 20) <= 0) continue;
            if (::read(fds[0], &i, sizeof i) != sizeof i) break;
            acked = i;
        }
        ::kill(pid, SIGKILL);
        while (::read(fds[0], &i, sizeof i) == sizeof i) acked = i;  // acknowledged before the kill
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child that ended through _exit, whether finished or failed, was not interrupted, and
        // the round would prove nothing about a kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was killed mid-run, not finished (exit "
                                         << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
        ASSERT_GT(acked, 0);

        // Runs before the store opens the file, so it judges what the kill left behind and not a
        // file the store has already dealt with.
        EXPECT_EQ(IntegrityCheck((dir.path() / "twinlane.db").string()), "ok");
        PrefsStore reopened;
        ASSERT_TRUE(reopened.Open(dir.str())) << reopened.lastError();
        // The search starts at acked and not at 0, because a file holding less has lost a promised
        // write and must fail.
        auto expected = Replay(acked);
        int n = acked;
        // Unacknowledged writes may have reached the disk too, so n moves up one write at a time
        // until the maps agree. Each write changes the map, so at most one n fits. With no match n
        // stops at kWrites and the comparison below fails.
        while (expected != reopened.values() && n < kWrites) {
            ++n;
            expected.insert_or_assign(NthWrite(n).first, NthWrite(n).second);
        }
        std::printf("[ round %d ] killed after %d acknowledged writes; the file holds the first %d\n", round,
                    acked, n);
        EXPECT_EQ(expected, reopened.values()) << "the file is no prefix at or past " << acked << " writes";
        EXPECT_TRUE(AsideFiles(dir).empty()) << "a killed writer never leaves a file that looks corrupt";
    }
}

// Builds the file with plain SQLite and not through the store, so it can hold tables and values
// the store itself would not write. sqlite3_exec runs all the statements in sql, separated by
// semicolons.
void MakeDb(const fs::path& db, const std::string& sql) {
    sqlite3* h = nullptr;
    sqlite3_open(db.c_str(), &h);
    sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

TEST(Prefs, UnreadableFilesAreSetAsideAndPlayStartsFromDefaults) {
    // The make functions are plain function pointers, which lambdas without captures convert to.
    // The reason is a piece of text the log line must contain.
    struct Case {
        const char* what;
        void (*make)(const fs::path& db);
        const char* reason;
    };
    const Case cases[] = {
        {"garbage",
         [](const fs::path& db) { std::ofstream(db) << "this is not a database, just some text\n"; },
         "not a readable save file"},
        {"garbage beside a journal",
         [](const fs::path& db) {
             // SQLite looks for a rollback journal under the database's name plus "-journal". One
             // left behind could be taken for the journal of the new file created under the old
             // name, so it has to move with its own file.
             std::ofstream(db) << "SQLite format 2, or so it claims\n";
             std::ofstream(db.string() + "-journal") << "the journal that came with it\n";
         },
         "not a readable save file"},
        {"another program's database",
         [](const fs::path& db) {
             // A sound SQLite file that opens without error; only its content shows that it is not
             // a save.
             MakeDb(db,
                    "CREATE TABLE contacts(name TEXT, phone TEXT); INSERT INTO contacts VALUES('a', '1');");
         },
         "another program's database"},
        {"a value that is text",
         [](const fs::path& db) {
             // An INTEGER column in SQLite still stores 'many' as text, because it cannot be
             // converted. The valid Car_2 row shows that one bad row condemns the whole file, and
             // the reason has to name the key at fault.
             MakeDb(
                 db,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); PRAGMA user_version=1;"
                 "INSERT INTO prefs VALUES('Car_2', 1); INSERT INTO prefs VALUES('CollectedStars', 'many');");
         },
         "not a whole number of the game's (under \"CollectedStars\")"},
        {"a value that is a fraction",
         [](const fs::path& db) {
             // 2.5 stays a fraction in an INTEGER column, since SQLite converts a real number only
             // when nothing is lost.
             MakeDb(db,
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); PRAGMA user_version=1;"
                    "INSERT INTO prefs VALUES('CollectedStars', 2.5);");
         },
         "not a whole number"},
        {"a value too large",
         [](const fs::path& db) {
             // 8589934592 is 2 to the power 33: it fits SQLite's 64-bit integers but not a 32-bit
             // int, so a plain cast would read it as 0.
             MakeDb(db,
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); PRAGMA user_version=1;"
                    "INSERT INTO prefs VALUES('CollectedStars', 8589934592);");
         },
         "not a whole number"},
        {"truncated",
         [](const fs::path& db) {
             sqlite3* h = nullptr;
             sqlite3_open(db.c_str(), &h);
             std::string sql = "BEGIN; CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);";
             // 400 long keys spread the table and its index over several pages, so that halving
             // the file cuts off pages its header still counts.
             for (int i = 0; i < 400; ++i)
                 sql +=
                     "INSERT INTO prefs VALUES('filler_key_with_a_long_name_" + std::to_string(i) + "', 1);";
             sql += "COMMIT; PRAGMA user_version=1;";
             sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr);
             sqlite3_close(h);
             fs::resize_file(db, fs::file_size(db) / 2);
         },
         "not a readable save file"},
        {"newer version",
         [](const fs::path& db) {
             // The file is sound and its rows are valid, but its user_version is 7 where the other
             // cases write 1. The 99 must not be read: the loop below expects the default 0.
             sqlite3* h = nullptr;
             sqlite3_open(db.c_str(), &h);
             sqlite3_exec(h,
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER); "
                          "INSERT INTO prefs VALUES('CollectedStars', 99); PRAGMA user_version=7;",
                          nullptr, nullptr, nullptr);
             sqlite3_close(h);
         },
         "newer version"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        fs::path db = dir.path() / "twinlane.db";
        c.make(db);
        // Taken before the engine starts, because afterwards a new store sits at this path.
        auto original = fs::file_size(db);
        {
            EngineFixture f({.dataDir = dir.str()});
            EXPECT_EQ(Store::GetInt("CollectedStars", 0), 0) << c.what;
            EXPECT_EQ(Log::Count("was set aside"), 1) << c.what << ": one clear line";
            EXPECT_TRUE(Log::Contains(db.string())) << c.what << ": the line names the file";
            EXPECT_TRUE(Log::Contains(c.reason)) << c.what;
            EXPECT_EQ(Store::lastError(), "") << c.what << ": the new store works";
            // Goes into the fresh file; the second start below must find this 5 there and open it
            // without complaint.
            Store::SetInt("CollectedStars", 5);
        }
        auto aside = AsideFiles(dir);
        ASSERT_EQ(aside.size(), 1u) << c.what;
        EXPECT_EQ(fs::file_size(aside[0]), original) << c.what << ": the old file is kept untouched";
        if (std::string(c.what) == "garbage beside a journal") {
            EXPECT_TRUE(fs::exists(aside[0].string() + "-journal")) << "the journal goes with its file";
            EXPECT_FALSE(fs::exists(db.string() + "-journal")) << "and is not left to the new store";
        }
        EngineFixture again({.dataDir = dir.str()});
        EXPECT_EQ(Store::GetInt("CollectedStars", 0), 5) << c.what;
        EXPECT_EQ(Log::Count("set aside"), 0) << c.what;
    }
}

// A start on a full disk can leave a zero-byte file: that is an empty save, not a damaged one.
TEST(Prefs, AZeroByteFileIsAnEmptySave) {
    TempDir dir;
    // The temporary stream creates the file and closes it at once, with nothing written.
    std::ofstream{dir.path() / "twinlane.db"};
    {
        EngineFixture f({.dataDir = dir.str()});
        EXPECT_EQ(Store::lastError(), "");
        EXPECT_EQ(Log::Count("set aside"), 0);
        Store::SetInt("CollectedStars", 4);
    }
    EXPECT_TRUE(AsideFiles(dir).empty());
    EngineFixture f({.dataDir = dir.str()});
    EXPECT_EQ(Store::GetInt("CollectedStars", 0), 4);
}

// The same damaged content turning up again (restored by a sync tool, say) is kept once.
TEST(Prefs, TheSameContentIsNeverSetAsideTwice) {
    TempDir dir;
    const fs::path db = dir.path() / "twinlane.db";
    for (int start = 0; start < 3; ++start) {
        // Each start leaves a new store at this path, so the damaged text is put back over it. The
        // temporary stream is closed at the end of the statement, before the engine opens the
        // file.
        std::ofstream(db) << "the same damaged save, start after start\n";
        EngineFixture f({.dataDir = dir.str()});
        EXPECT_EQ(Log::Count(start == 0 ? "was set aside" : "set aside before"), 1) << "start " << start;
    }
    std::ofstream(db) << "other damage\n";
    { EngineFixture f({.dataDir = dir.str()}); }
    // Three starts with the first text give one copy and the other text gives the second.
    EXPECT_EQ(AsideFiles(dir).size(), 2u) << "one copy of each content";
}

// Another program holding the file locked says nothing about the file: it stays where it is, and
// once the lock goes the store reads it, keeps its other values and writes this session's over it.
TEST(Prefs, ALockedSaveIsLeftInPlaceAndReadOnceTheLockGoes) {
    TempDir dir;
    {
        PrefsStore s;
        ASSERT_TRUE(s.Open(dir.str()));
        s.SetInt("CollectedStars", 42);
        s.SetInt("Car_2", 1);
    }
    HeldSave other(dir.path() / "twinlane.db");
    ASSERT_TRUE(other.held());
    {
        EngineFixture f({.dataDir = dir.str(), .storeBusyTimeoutMs = 20});
        PrefsStore& store = f.engine.prefs();
        EXPECT_NE(store.lastError().find("in use"), std::string::npos) << store.lastError();
        EXPECT_TRUE(store.behind());
        store.SetInt("music", 0);  // kept in memory, not forced into the locked file
        store.SetInt("Car_2", 0);
        EXPECT_FALSE(store.Retry()) << "still locked";
        other.Release();
        EXPECT_TRUE(store.Retry()) << store.lastError();
        EXPECT_EQ(store.GetInt("CollectedStars", 0), 42) << "the file's own values come back";
        EXPECT_EQ(store.GetInt("Car_2", 1), 0) << "this session's write wins";
        EXPECT_EQ(Log::Count("set aside"), 0);
        EXPECT_EQ(Log::Count("in use"), 1) << "one line, not one per retry";
    }
    EXPECT_TRUE(AsideFiles(dir).empty());
    EngineFixture f({.dataDir = dir.str()});
    EXPECT_EQ(Store::GetInt("CollectedStars", 0), 42);
    EXPECT_EQ(Store::GetInt("music", 1), 0);
    EXPECT_EQ(Store::GetInt("Car_2", 1), 0);
}

// Something other than a regular file where the save belongs is neither read, written, followed
// nor set aside: one line names it, play goes on from memory, and what was planted stays as it was
// (a link's target byte for byte). Nothing blocks on a FIFO or reads a device without end.
TEST(Prefs, ASaveThatIsNotARegularFileIsLeftAloneAndPlayGoesOnFromMemory) {
    struct Case {
        const char* what;
        bool (*plant)(const fs::path& db, const fs::path& elsewhere);  // false: cannot here
        const char* says;
    };
    const Case cases[] = {
        {"a directory", [](const fs::path& db, const fs::path&) { return fs::create_directory(db); },
         "is a directory, not a regular file"},
        {"a FIFO", [](const fs::path& db, const fs::path&) { return ::mkfifo(db.c_str(), 0600) == 0; },
         "is a FIFO, not a regular file"},
        {"a link to a save kept elsewhere",
         [](const fs::path& db, const fs::path& elsewhere) {
             {
                 PrefsStore other;
                 other.Open(elsewhere.string());
                 other.SetInt("CollectedStars", 47);
             }
             fs::create_symlink(elsewhere / "twinlane.db", db);
             return true;
         },
         "is a symbolic link, not a regular file"},
        {"a link to a device",
         [](const fs::path& db, const fs::path&) {
             fs::create_symlink("/dev/zero", db);
             return true;
         },
         "is a symbolic link, not a regular file"},
        {"a device",
         [](const fs::path& db, const fs::path&) {
             return ::mknod(db.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
         },
         "is a device, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir, elsewhere;
        const fs::path db = dir.path() / "twinlane.db";
        if (!c.plant(db, elsewhere.path())) {
            std::printf("[ skipped ] %s: cannot be made here\n", c.what);
            continue;
        }
        auto bytes = [](const fs::path& file) {
            std::ifstream in(file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const fs::path kept = elsewhere.path() / "twinlane.db";
        const std::string before = fs::exists(kept) ? bytes(kept) : "";
        const auto kind = fs::symlink_status(db).type();
        {
            EngineFixture f({.dataDir = dir.str()});
            PrefsStore& store = Engine::Require().prefs();
            EXPECT_NE(store.lastError().find(db.string() + " " + c.says), std::string::npos)
                << store.lastError();
            EXPECT_TRUE(store.behind());
            EXPECT_EQ(store.GetInt("CollectedStars", 0), 0);
            store.SetInt("CollectedStars", 5);
            EXPECT_FALSE(store.Retry()) << "still not a file";
            EXPECT_EQ(store.GetInt("CollectedStars", 0), 5) << "play goes on from memory";
            EXPECT_EQ(Log::Count("not a regular file"), 1) << "one line, not one per retry";
        }
        EXPECT_EQ(fs::symlink_status(db).type(), kind) << "left as it was";
        EXPECT_TRUE(AsideFiles(dir).empty());
        if (!before.empty()) {
            EXPECT_EQ(bytes(kept), before) << "the link's target is untouched";
        }
    }
}

std::map<std::string, int> AsMap(const StoreValues& values) {
    return {values.begin(), values.end()};
}

// A save held locked at start and read late is merged with what this run wrote, key by key, by
// the rules the game registers; nothing the file held and nothing the run wrote is lost, and the
// merged values are what the file holds afterwards.
TEST(Prefs, ASaveReadLateIsMergedWithThisRunByTheRegisteredRules) {
    struct Write {
        const char* key;
        int value;
    };
    struct Case {
        const char* what;
        std::vector<Write> before;  // this run's writes while the file is locked
        bool deleteAllFirst;
        std::map<std::string, int> merged;
    };
    const StoreValues file = {{"CollectedStars", 47}, {"TWO_SAME_LANE_", 30}, {"Car_3", 1},  {"Car_4", 1},
                              {"music", 1},           {"OnlyInFile", 9},      {"Car_Odd", 5}};
    const Case cases[] = {
        {"nothing written",
         {},
         false,
         {{"CollectedStars", 47},
          {"TWO_SAME_LANE_", 30},
          {"Car_3", 1},
          {"Car_4", 1},
          {"music", 1},
          {"OnlyInFile", 9},
          {"Car_Odd", 5}}},
        {"earned, spent, progressed, switched",
         {{"CollectedStars", 10},
          {"CollectedStars", 2},
          {"TWO_SAME_LANE_", 2},
          {"Car_3", 0},
          {"Car_4", 0},
          {"Car_7", 1},
          {"music", 0},
          {"OnlyInRun", 4},
          {"Car_Odd", 8}},
         false,
         {{"CollectedStars", 49},
          {"TWO_SAME_LANE_", 30},
          {"Car_3", 1},
          {"Car_4", 1},
          {"Car_7", 1},
          {"music", 0},
          {"OnlyInFile", 9},
          {"OnlyInRun", 4},
          {"Car_Odd", 8}}},
        {"a level beyond the file's",
         {{"TWO_SAME_LANE_", 31}, {"CollectedStars", 5}},
         false,
         {{"CollectedStars", 52},
          {"TWO_SAME_LANE_", 31},
          {"Car_3", 1},
          {"Car_4", 1},
          {"music", 1},
          {"OnlyInFile", 9},
          {"Car_Odd", 5}}},
        {"everything deleted by the player first", {{"CollectedStars", 3}}, true, {{"CollectedStars", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        {
            PrefsStore s;
            ASSERT_TRUE(s.Open(dir.str()));
            for (const auto& [key, value] : file) s.SetInt(key, value);
        }
        HeldSave other(dir.path() / "twinlane.db");
        ASSERT_TRUE(other.held());
        {
            EngineFixture f({.dataDir = dir.str(), .storeBusyTimeoutMs = 20});
            PrefsStore& store = f.engine.prefs();
            store.SetMergeRule("CollectedStars", MergeRule::AddNetChange);
            store.SetMergeRule("TWO_SAME_LANE_", MergeRule::Highest);
            store.SetMergeRuleForPrefix("Car_", MergeRule::Highest);
            store.SetMergeRuleForPrefix("Car_O", MergeRule::Latest);  // the longer prefix wins
            int heard = 0;
            StoreValues heardBefore;
            const int id = store.AddMergeListener([&](const StoreValues& before) {
                ++heard;
                heardBefore = before;
            });
            ASSERT_TRUE(store.behind());
            if (c.deleteAllFirst) store.DeleteAll();
            for (const Write& w : c.before) store.SetInt(w.key, w.value);
            const StoreValues ours = store.values();
            EXPECT_FALSE(store.Retry()) << "still locked";
            other.Release();
            EXPECT_TRUE(store.Retry()) << store.lastError();
            EXPECT_EQ(AsMap(store.values()), c.merged);
            EXPECT_EQ(heard, 1);
            EXPECT_EQ(heardBefore, ours) << "listeners hear what memory held before";
            store.RemoveMergeListener(id);
            // Writes after the merge go on from the merged values.
            store.SetInt("CollectedStars", store.GetInt("CollectedStars", 0) + 1);
            EXPECT_TRUE(store.WaitForWrites());
        }
        std::map<std::string, int> expected = c.merged;
        ++expected["CollectedStars"];
        PrefsStore reread;
        ASSERT_TRUE(reread.Open(dir.str()));
        EXPECT_EQ(AsMap(reread.values()), expected) << "the file holds the merge";
    }
}

// The file freed in the last moments of a run is still merged and written as the run closes; a
// run that ends while the file is still locked leaves the file exactly as it was.
TEST(Prefs, ARunThatEndsAroundTheLateReadNeverWritesOverTheFile) {
    for (const bool freedBeforeTheEnd : {false, true}) {
        SCOPED_TRACE(freedBeforeTheEnd ? "freed just before the end" : "still locked at the end");
        TempDir dir;
        {
            PrefsStore s;
            ASSERT_TRUE(s.Open(dir.str()));
            s.SetInt("CollectedStars", 47);
        }
        HeldSave other(dir.path() / "twinlane.db");
        ASSERT_TRUE(other.held());
        {
            PrefsStore store({.busyTimeoutMs = 20});
            EXPECT_FALSE(store.Open(dir.str()));
            store.SetMergeRule("CollectedStars", MergeRule::AddNetChange);
            store.SetInt("CollectedStars", 5);
            if (freedBeforeTheEnd) {
                other.Release();
                // The retry reads the file on the writer; the merge is left to the close.
                store.Tick(100);
            }
        }
        other.Release();
        PrefsStore reread;
        ASSERT_TRUE(reread.Open(dir.str()));
        EXPECT_EQ(reread.GetInt("CollectedStars", 0), freedBeforeTheEnd ? 52 : 47);
    }
}

// Each kind of folder that cannot hold a save at start: play goes on from memory with one line
// saying why; once the folder is mended the store opens, writes what memory holds, and says so.
TEST(Prefs, AStoreThatCannotOpenAtStartComesBackOnceTheFolderIsMended) {
    ::signal(SIGXFSZ, SIG_IGN);  // as the game does: a refused write is an error, not a kill
    struct Case {
        const char* what;
        std::string (*breakIt)(const fs::path& dir);  // returns the data folder to use
        void (*mend)(const fs::path& dir);
        const char* says;
    };
    const Case cases[] = {
        {"a file where the folder should be",
         [](const fs::path& dir) {
             // The data folder's path runs through a regular file, so it cannot be created. Once
             // that file is removed neither folder exists, and the store has to make both when it
             // tries again.
             std::ofstream(dir / "occupied") << "a file where the save folder should be";
             return (dir / "occupied" / "save").string();
         },
         [](const fs::path& dir) { fs::remove(dir / "occupied"); }, "cannot hold the save file"},
        {"a file-size limit of 0 (as a full disk)",
         [](const fs::path& dir) {
             rlimit none{0, RLIM_INFINITY};
             ::getrlimit(RLIMIT_FSIZE, &none);
             // Only the soft limit is lowered. A process without privileges can raise it again up
             // to the hard limit, but could not restore a lowered hard limit.
             none.rlim_cur = 0;
             ::setrlimit(RLIMIT_FSIZE, &none);
             return dir.string();
         },
         [](const fs::path&) {
             rlimit back{};
             ::getrlimit(RLIMIT_FSIZE, &back);
             back.rlim_cur = back.rlim_max;
             ::setrlimit(RLIMIT_FSIZE, &back);
         },
         "size limit"},
        {"a read-only folder",
         [](const fs::path& dir) {
             fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
             return dir.string();
         },
         [](const fs::path& dir) { fs::permissions(dir, fs::perms::owner_all); },
         "cannot hold the save file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "a read-only folder" && ::geteuid() == 0) continue;  // root writes anyway
        TempDir dir;
        const std::string dataDir = c.breakIt(dir.path());
        {
            EngineFixture f({.dataDir = dataDir});
            PrefsStore& store = f.engine.prefs();
            // The checks before mend() are EXPECT and not ASSERT: a return here would leave the
            // size limit of 0 in force for the whole process and spoil later tests.
            EXPECT_TRUE(store.behind());
            EXPECT_NE(store.lastError().find(c.says), std::string::npos) << store.lastError();
            EXPECT_EQ(Log::Count("kept in memory"), 1);
            Store::SetInt("CollectedStars", 3);
            // One second of frames, short of the 5 s between retries.
            f.Frames(60);
            EXPECT_EQ(Store::GetInt("CollectedStars", 0), 3) << "play goes on from memory";
            c.mend(dir.path());
            // The store tries again by itself, every 5 s of frames.
            f.Frames(5 * 60 + 1);
            // Writes are not waited for when they are made, so behind() is read only after they
            // had time to land.
            store.WaitForWrites();
            EXPECT_FALSE(store.behind()) << store.lastError();
            EXPECT_EQ(store.lastError(), "");
            EXPECT_EQ(Log::Count("can be written again"), 1);
            Store::SetInt("music", 0);
        }
        EXPECT_TRUE(AsideFiles(dir).empty());
        EngineFixture f({.dataDir = dataDir});
        EXPECT_EQ(Store::GetInt("CollectedStars", 0), 3) << "the write made before the folder was mended";
        EXPECT_EQ(Store::GetInt("music", 1), 0);
    }
}

TEST(Prefs, AFullDiskIsReportedOnceAndNothingIsLostWhenSpaceComesBack) {
    TempDir dir;
    {
        EngineFixture f({.dataDir = dir.str()});
        PrefsStore& store = f.engine.prefs();
        Store::SetInt("CollectedStars", 10);
        // Gets the 10 onto the disk before the limit, so that the store is known to work and the
        // failure comes from the limit alone.
        ASSERT_TRUE(store.WaitForWrites());
        store.SetMaxPages(2);  // no room to grow
        for (int i = 0; i < 200; ++i)
            Store::SetInt("Car_" + std::to_string(i) + "_with_a_long_key_to_fill_pages", 1);
        EXPECT_FALSE(store.WaitForWrites());
        EXPECT_NE(Store::lastError().find("disk is full"), std::string::npos) << Store::lastError();
        EXPECT_EQ(Log::Count("could not be written"), 1) << "one line, not one per write";
        // A further change while the disk is full: memory must take it, the log must stay at one
        // line, and the 11 must replace the 10 once space returns.
        Store::SetInt("CollectedStars", 11);
        store.WaitForWrites();
        EXPECT_EQ(Store::GetInt("CollectedStars", 0), 11) << "play goes on from memory";
        EXPECT_EQ(Log::Count("could not be written"), 1);
        store.SetMaxPages(100000);  // space again
        EXPECT_TRUE(store.Retry()) << "catches up without waiting for the next write";
        EXPECT_EQ(Store::lastError(), "");
        EXPECT_FALSE(store.behind());
        EXPECT_EQ(Log::Count("can be written again"), 1);
        Store::SetInt("music", 0);
    }
    EngineFixture f({.dataDir = dir.str()});
    EXPECT_EQ(Store::GetInt("CollectedStars", 0), 11) << "writes made while full were caught up";
    EXPECT_EQ(Store::GetInt("Car_199_with_a_long_key_to_fill_pages", 0), 1);
    EXPECT_EQ(Store::GetInt("music", 1), 0);
}

// Space that comes back after the last retry, with no write since, is used by the end of the run.
TEST(Prefs, AStoreBehindAtTheEndTriesTheFileOnceMore) {
    TempDir dir;
    const std::string key = "Car_199_with_a_long_key_to_fill_pages";
    {
        PrefsStore store({.retrySeconds = 3600});
        ASSERT_TRUE(store.Open(dir.str()));
        store.SetMaxPages(2);  // a full disk
        for (int i = 0; i < 200; ++i)
            store.SetInt("Car_" + std::to_string(i) + "_with_a_long_key_to_fill_pages", 1);
        EXPECT_FALSE(store.WaitForWrites());
        store.SetMaxPages(100000);  // space again, an hour before the next retry
        store.Tick(1.0f / 60);
    }
    PrefsStore reread;
    ASSERT_TRUE(reread.Open(dir.str()));
    EXPECT_EQ(reread.GetInt(key, 0), 1);
}

// A batch reaches the file whole: a write that does not fit takes the whole batch with it.
TEST(Prefs, ABatchIsCommittedWholeOrNotAtAll) {
    TempDir dir;
    {
        EngineFixture f({.dataDir = dir.str()});
        PrefsStore& store = f.engine.prefs();
        Store::SetInt("CollectedStars", 100);
        // 100 has to be in the file before the batch starts, as it is the value a dropped batch
        // must leave there.
        ASSERT_TRUE(store.WaitForWrites());
        store.SetMaxPages(2);
        {
            // The batch lasts until the end of this block. Its two small writes come before the
            // filler, so a store that saved them one by one could leave them in the file.
            Store::Batch batch;
            Store::SetInt("CollectedStars", 40);
            EXPECT_EQ(Store::GetInt("CollectedStars", 0), 40) << "reads see a batch's writes at once";
            Store::SetInt("Car_3", 1);
            // Some 42,000 bytes of keys, to outgrow the two-page limit.
            for (int i = 0; i < 200; ++i)
                Store::SetInt("filler_" + std::to_string(i) + std::string(200, 'x'), 1);
        }
        EXPECT_FALSE(store.WaitForWrites());
        // What the file holds now, read beside the store.
        PrefsStore beside;
        // A second store has to do the reading: the first answers from memory and would give 40.
        beside.Open(dir.str());
        EXPECT_EQ(beside.GetInt("CollectedStars", 0), 100) << "none of the batch";
        EXPECT_FALSE(beside.HasKey("Car_3"));
    }
}

}  // namespace
