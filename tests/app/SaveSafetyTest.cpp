// The save as real faults meet it, through the real binary: one game per data folder, and a game
// killed at any frame keeps the stars of every level whose progress reached the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ChildProcess;
using testsupport::Lines;
using testsupport::ProcessResult;
using testsupport::RunProcess;

const std::vector<std::string> kEnv = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};

std::vector<std::string> Script(const std::string& dir) {
    return {"--headless", "--script", "-", "--data-dir", dir};
}

TEST(OneGamePerFolder, ASecondProcessSaysWhoHoldsTheFolderAndTheFirstLosesNothing) {
    testsupport::TempDir data;
    ChildProcess first;
    ASSERT_TRUE(first.Start(TWINLANE_BINARY, Script(data.str()), kEnv));
    ASSERT_EQ(first.Ask("prefs set CollectedStars 132"), "ok");

    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string input;
    };
    const Case cases[] = {
        {"a second script", Script(data.str()), "prefs set CollectedStars 65\n"},
        {"an import", {"--import-progress", (data.path() / "p.json").string(), "--data-dir", data.str()}, ""},
        {"an autopilot", {"--headless", "--bot", "--data-dir", data.str()}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProcessResult second = RunProcess(TWINLANE_BINARY, c.args, c.input, kEnv);
        EXPECT_EQ(second.exitCode, 3) << second.err;
        EXPECT_EQ(second.out, "") << "it does nothing";
        ASSERT_EQ(Lines(second.err).size(), 1u) << second.err;
        EXPECT_NE(
            second.err.find("is in use by twinlane --headless --script (pid " + std::to_string(first.pid())),
            std::string::npos)
            << second.err;
        EXPECT_NE(second.err.find(data.str()), std::string::npos) << second.err;
    }
    EXPECT_EQ(first.Ask("prefs get CollectedStars"), "132");
    EXPECT_EQ(first.Ask("quit"), "ok");
    EXPECT_EQ(first.Finish(), 0);

    // Once the first has gone, the folder is free again.
    ProcessResult after = RunProcess(TWINLANE_BINARY, Script(data.str()), "prefs get CollectedStars\n", kEnv);
    EXPECT_EQ(after.exitCode, 0) << after.err;
    EXPECT_EQ(after.out, "132\n");
}

TEST(OneGamePerFolder, TheLockOfAKilledGameNeverBlocksTheNextStart) {
    testsupport::TempDir data;
    {
        ChildProcess killed;
        ASSERT_TRUE(killed.Start(TWINLANE_BINARY, Script(data.str()), kEnv));
        ASSERT_EQ(killed.Ask("prefs set CollectedStars 7"), "ok");
        ::kill(killed.pid(), SIGKILL);
        killed.Finish();
    }
    EXPECT_TRUE(fs::exists(data.path() / "twinlane.lock")) << "the killed game's note stays behind";
    ProcessResult next = RunProcess(TWINLANE_BINARY, Script(data.str()), "prefs get CollectedStars\n", kEnv);
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(next.out, "7\n");
}

// What the store says while opening reaches a headless run's `log` and its stderr.
TEST(StoreMessages, ReachTheLogAndStderrInAHeadlessRun) {
    testsupport::TempDir data;
    std::ofstream(data.path() / "twinlane.db") << "not a save at all\n";
    ProcessResult r =
        RunProcess(TWINLANE_BINARY, Script(data.str()), "log\nprefs get CollectedStars\n", kEnv);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> out = Lines(r.out);
    ASSERT_EQ(out.size(), 2u) << r.out;
    EXPECT_NE(out[0].find("was set aside as"), std::string::npos) << out[0];
    EXPECT_EQ(out[1], "0");
    EXPECT_NE(r.err.find("was set aside as"), std::string::npos) << r.err;
}

// A folder name with a line break still makes one line of each store message, here and on stderr.
TEST(StoreMessages, StayOneLineWhateverTheFolderIsCalled) {
    testsupport::TempDir root;
    std::ofstream(root.path() / "file") << "x";
    const std::string odd = (root.path() / "file" / "two\nlines").string();
    ProcessResult r = RunProcess(TWINLANE_BINARY, Script(odd), "log\n", kEnv);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> out = Lines(r.out);
    ASSERT_EQ(out.size(), 1u) << r.out;
    EXPECT_NE(out[0].find("two\\nlines cannot hold the save file"), std::string::npos) << out[0];
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
}

// --- Stars on the winning frame --------------------------------------------------------------

std::map<std::string, int> ReadSave(const fs::path& dir) {
    std::map<std::string, int> out;
    sqlite3* db = nullptr;
    // Read-write, so a hot journal left by the kill is rolled back first, as the game would.
    if (sqlite3_open_v2((dir / "twinlane.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int(st, 1);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

void CopyFolder(const fs::path& from, const fs::path& to) {
    for (const auto& e : fs::directory_iterator(from))
        if (e.path().filename() == "twinlane.db") fs::copy_file(e.path(), to / e.path().filename());
}

// The autopilot plays normal levels of type 1 from a save past the learning levels; one run to the
// end says what each level earns. Runs killed at random moments must then hold, for the progress
// they saved, exactly the stars the levels before it earned: never the progress without its stars.
TEST(StarsOnTheWinningFrame, AGameKilledAtAnyMomentKeepsTheStarsOfEveryLevelItSaved) {
    testsupport::TempDir start;
    ProcessResult prepared = RunProcess(TWINLANE_BINARY, Script(start.str()),
                                        "prefs set Learning1 1\nprefs set TWO_SAME_LANE_ 1\n"
                                        "prefs set LevelPurchaseTut 1\nprefs set CollectedStars 20\n",
                                        kEnv);
    ASSERT_EQ(prepared.exitCode, 0) << prepared.err;
    const std::vector<std::string> bot = {"--headless", "--bot",  "--type", "1",         "--levels",
                                          "3",          "--seed", "5",      "--data-dir"};

    testsupport::TempDir reference;
    CopyFolder(start.path(), reference.path());
    std::vector<std::string> args = bot;
    args.push_back(reference.str());
    const auto began = std::chrono::steady_clock::now();
    ProcessResult full = RunProcess(TWINLANE_BINARY, args, {}, kEnv);
    const auto runTime = std::chrono::steady_clock::now() - began;
    ASSERT_EQ(full.exitCode, 0) << full.err;
    // Stars in the account once the progress names level n.
    std::map<int, int> starsAt = {{1, 20}};
    int level = 1, account = 20;
    for (const std::string& line : Lines(full.out)) {
        std::istringstream in(line);
        std::string word, result;
        int type = 0, n = 0, stars = 0;
        if (!(in >> word >> type >> word >> n >> result >> word >> stars) || word != "stars") continue;
        if (result != "won") continue;
        account += stars;
        starsAt[++level] = account;
    }
    ASSERT_EQ(level, 4) << "the reference run wins its three levels:\n" << full.out;
    ASSERT_EQ(ReadSave(reference.path())["CollectedStars"], account);

    std::mt19937 rng(99);
    const auto longest = std::chrono::duration_cast<std::chrono::milliseconds>(runTime).count();
    int inTheWindow = 0;
    for (int kill = 0; kill < 16; ++kill) {
        testsupport::TempDir dir;
        CopyFolder(start.path(), dir.path());
        args = bot;
        args.push_back(dir.str());
        ChildProcess game;
        ASSERT_TRUE(game.Start(TWINLANE_BINARY, args, kEnv));
        // Every other kill at a random moment of the run; the rest a few milliseconds after the
        // report line of a random level, when its level-end panel has opened and counts.
        int reported = 0;
        if (kill % 2 == 0) {
            const auto killAt =
                std::chrono::steady_clock::now() +
                std::chrono::milliseconds(std::uniform_int_distribution<long>(0, longest)(rng));
            for (;;) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    killAt - std::chrono::steady_clock::now());
                if (left.count() <= 0) break;
                std::string line = game.ReadLine(int(left.count()));
                if (line == "<timeout>" || line == "<closed>") break;
                reported += line.find(" won ") != std::string::npos;
            }
        } else {
            const int after = std::uniform_int_distribution<int>(1, 3)(rng);
            while (reported < after) {
                std::string line = game.ReadLine(20000);
                if (line == "<timeout>" || line == "<closed>") break;
                reported += line.find(" won ") != std::string::npos;
            }
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
        }
        ::kill(game.pid(), SIGKILL);
        game.Finish();
        std::map<std::string, int> save = ReadSave(dir.path());
        const int progress = save.count("TWO_SAME_LANE_") ? save["TWO_SAME_LANE_"] : 1;
        ASSERT_TRUE(starsAt.count(progress)) << "progress " << progress;
        EXPECT_EQ(save["CollectedStars"], starsAt[progress])
            << "kill " << kill << ": progress " << progress << " saved without its stars";
        // Killed on a level-end panel: the last win reported is saved, the next level not yet won.
        inTheWindow += progress - 1 == reported && kill % 2 == 1;
    }
    std::printf("[ kills ] 16, %d of them on a level-end panel\n", inTheWindow);
}

}  // namespace
