#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "TestPlatform.h"
#include "engine/Engine.h"

using namespace engine;
using enginetest::EngineFixture;
using enginetest::TempDir;
namespace fs = std::filesystem;

namespace {

std::vector<fs::path> AsideFiles(const TempDir& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir.path))
        if (e.path().filename().string().starts_with("twinlane.db.corrupt-")) out.push_back(e.path());
    return out;
}

std::string IntegrityCheck(const std::string& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

TEST(Prefs, ValuesSurviveAReopenAndTheFileIsOwnerOnly) {
    TempDir dir;
    {
        EngineFixture f(dir.str());
        EXPECT_EQ(PlayerPrefs::GetInt("CollectedStars", 7), 7) << "explicit default for a missing key";
        PlayerPrefs::SetInt("CollectedStars", 120);
        PlayerPrefs::SetInt("Car_3", 1);
        PlayerPrefs::SetInt("music", 0);
        PlayerPrefs::DeleteKey("Car_3");
        EXPECT_EQ(PlayerPrefs::lastError(), "");
    }
    EngineFixture f(dir.str());
    EXPECT_EQ(PlayerPrefs::GetInt("CollectedStars", 0), 120);
    EXPECT_EQ(PlayerPrefs::GetInt("music", 1), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("Car_3"));
    struct stat st {};
    ASSERT_EQ(::stat((dir.path / "twinlane.db").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The writer acknowledges each write through a pipe once SetInt has returned; whatever was
// acknowledged before the kill must be in the file afterwards.
TEST(Prefs, EveryAcknowledgedWriteSurvivesASigkill) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 3; ++round) {
        TempDir dir;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            PrefsStore store;
            if (!store.Open(dir.str())) _exit(2);
            for (int i = 1; i < 100000; ++i) {
                std::string key = "key" + std::to_string(i % 37);
                if (!store.SetInt(key, i)) _exit(3);
                if (::write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
            _exit(0);
        }
        ::close(fds[1]);
        int killAfter = std::uniform_int_distribution<int>(30, 400)(rng);
        std::map<std::string, int> acked;
        int i = 0, got = 0;
        while (got < killAfter && ::read(fds[0], &i, sizeof i) == sizeof i) {
            acked["key" + std::to_string(i % 37)] = i;
            ++got;
        }
        ::kill(pid, SIGKILL);
        while (::read(fds[0], &i, sizeof i) == sizeof i) acked["key" + std::to_string(i % 37)] = i;  // in flight
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was killed mid-run, not finished";
        ASSERT_FALSE(acked.empty());

        EXPECT_EQ(IntegrityCheck((dir.path / "twinlane.db").string()), "ok");
        PrefsStore reopened;
        ASSERT_TRUE(reopened.Open(dir.str())) << reopened.lastError();
        for (auto& [key, value] : acked)
            EXPECT_GE(reopened.GetInt(key, -1), value) << key << " lost an acknowledged write (round " << round << ")";
        EXPECT_TRUE(AsideFiles(dir).empty()) << "a killed writer never leaves a file that looks corrupt";
    }
}

TEST(Prefs, UnreadableFilesAreSetAsideAndPlayStartsFromDefaults) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& db);
        const char* reason;
    };
    const Case cases[] = {
        {"garbage",
         [](const fs::path& db) { std::ofstream(db) << "this is not a database, just some text\n"; },
         "not a readable save file"},
        {"zero length", [](const fs::path& db) { std::ofstream{db}; }, "empty"},
        {"truncated",
         [](const fs::path& db) {
             {
                 PrefsStore s;
                 s.Open(db.parent_path().string());
                 for (int i = 0; i < 400; ++i) s.SetInt("filler_key_with_a_long_name_" + std::to_string(i), i);
             }
             fs::resize_file(db, fs::file_size(db) / 2);
         },
         "not a readable save file"},
        {"newer version",
         [](const fs::path& db) {
             sqlite3* h = nullptr;
             sqlite3_open(db.c_str(), &h);
             sqlite3_exec(h, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER); "
                             "INSERT INTO prefs VALUES('CollectedStars', 99); PRAGMA user_version=7;",
                          nullptr, nullptr, nullptr);
             sqlite3_close(h);
         },
         "newer version"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        fs::path db = dir.path / "twinlane.db";
        c.make(db);
        auto original = fs::file_size(db);
        {
            EngineFixture f(dir.str());
            EXPECT_EQ(PlayerPrefs::GetInt("CollectedStars", 0), 0) << c.what;
            EXPECT_EQ(Log::Count("was set aside"), 1) << c.what << ": one clear line";
            EXPECT_TRUE(Log::Contains(db.string())) << c.what << ": the line names the file";
            EXPECT_TRUE(Log::Contains(c.reason)) << c.what;
            EXPECT_EQ(PlayerPrefs::lastError(), "") << c.what << ": the new store works";
            PlayerPrefs::SetInt("CollectedStars", 5);
        }
        auto aside = AsideFiles(dir);
        ASSERT_EQ(aside.size(), 1u) << c.what;
        EXPECT_EQ(fs::file_size(aside[0]), original) << c.what << ": the old file is kept untouched";
        EngineFixture again(dir.str());
        EXPECT_EQ(PlayerPrefs::GetInt("CollectedStars", 0), 5) << c.what;
        EXPECT_EQ(Log::Count("set aside"), 0) << c.what;
    }
}

TEST(Prefs, AnUnusableFolderKeepsPlayingFromMemoryAndSaysWhy) {
    TempDir dir;
    fs::path notADir = dir.path / "occupied";
    std::ofstream(notADir) << "a file where the save folder should be";
    EngineFixture f((notADir / "save").string());
    EXPECT_NE(PlayerPrefs::lastError().find((notADir / "save").string()), std::string::npos)
        << PlayerPrefs::lastError();
    EXPECT_EQ(Log::Count("memory only"), 1);
    PlayerPrefs::SetInt("CollectedStars", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("CollectedStars", 0), 3) << "kept in memory";
    EXPECT_EQ(std::ifstream(notADir).rdbuf()->in_avail() > 0, true) << "nothing of the user's is touched";
}

TEST(Prefs, AFullDiskIsReportedOnceAndNothingIsLostWhenSpaceComesBack) {
    TempDir dir;
    {
        EngineFixture f(dir.str());
        PrefsStore& store = f.engine.prefs();
        PlayerPrefs::SetInt("CollectedStars", 10);
        store.SetMaxPages(2);  // no room to grow
        int failed = 0;
        for (int i = 0; i < 200; ++i) {
            PlayerPrefs::SetInt("Car_" + std::to_string(i) + "_with_a_long_key_to_fill_pages", 1);
            failed += !PlayerPrefs::lastError().empty();
        }
        ASSERT_GT(failed, 0);
        EXPECT_NE(PlayerPrefs::lastError().find("disk is full"), std::string::npos) << PlayerPrefs::lastError();
        EXPECT_EQ(Log::Count("could not be written"), 1) << "one line, not one per write";
        PlayerPrefs::SetInt("CollectedStars", 11);
        EXPECT_EQ(PlayerPrefs::GetInt("CollectedStars", 0), 11) << "play goes on from memory";
        store.SetMaxPages(100000);  // space again
        PlayerPrefs::SetInt("music", 0);
        EXPECT_EQ(PlayerPrefs::lastError(), "");
    }
    EngineFixture f(dir.str());
    EXPECT_EQ(PlayerPrefs::GetInt("CollectedStars", 0), 11) << "writes made while full were caught up";
    EXPECT_EQ(PlayerPrefs::GetInt("Car_199_with_a_long_key_to_fill_pages", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("music", 1), 0);
}

}  // namespace
