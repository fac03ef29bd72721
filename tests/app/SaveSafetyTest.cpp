// The save as real faults meet it, through the real binary: one game per data folder, and a game
// killed at any frame keeps the stars of every level whose progress reached the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Whatever is planted at twinlane.lock: the game never blocks on it, never writes through a link,
// and refuses anything but a regular file in one line (exit 2), leaving the save as it was.
TEST(OneGamePerFolder, ALockFileThatIsNotARegularFileIsRefusedInOneLineAndNothingIsWritten) {
    struct Case {
        const char* what;
        void (*plant)(const fs::path& lock, const fs::path& victim);
        const char* says;  // empty: the game starts
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& lock, const fs::path&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); },
         "is a FIFO, not a regular file"},
        {"a link to another file",
         [](const fs::path& lock, const fs::path& victim) { fs::create_symlink(victim, lock); },
         "is a symbolic link, not a regular file"},
        {"a dangling link",
         [](const fs::path& lock, const fs::path& victim) {
             fs::create_symlink(victim.parent_path() / "nowhere", lock);
         },
         "is a symbolic link, not a regular file"},
        {"a directory", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); },
         "is a directory, not a regular file"},
        {"an old game's note",
         [](const fs::path& lock, const fs::path&) {
             std::ofstream(lock)
                 << "the Twin Lane window (pid 1, since 2020-01-01T00:00:00Z) and a long tail\n";
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir data, elsewhere;
        ProcessResult made =
            RunProcess(TWINLANE_BINARY, Script(data.str()), "prefs set CollectedStars 47\n", kEnv);
        ASSERT_EQ(made.exitCode, 0) << made.err;
        const fs::path lock = data.path() / "twinlane.lock", victim = elsewhere.path() / "notes.txt";
        std::ofstream(victim) << "the player's own file\n";
        fs::remove(lock);
        c.plant(lock, victim);
        ProcessResult r = RunProcess(TWINLANE_BINARY, Script(data.str()), "prefs get CollectedStars\n", kEnv);
        EXPECT_EQ(ReadAll(victim), "the player's own file\n") << "nothing written through a link";
        EXPECT_EQ(ReadSave(data.path())["CollectedStars"], 47) << "the save is as it was";
        if (*c.says == 0) {
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(r.out, "47\n");
            const std::string note = ReadAll(lock);
            EXPECT_EQ(note.rfind("twinlane --headless --script (pid ", 0), 0u) << note;
            EXPECT_EQ(std::count(note.begin(), note.end(), '\n'), 1) << "the old note is replaced whole";
            continue;
        }
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_EQ(r.out, "") << "the game did not start";
        ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find(lock.string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(lock))) << "what was planted is left alone";
    }
}

// The holder's note is another program's text: escapes and carriage returns are shown escaped.
TEST(OneGamePerFolder, TheHolderLineIsPrintedEscaped) {
    testsupport::TempDir data;
    const int folder = ::open(data.str().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0) << "held here, as another game would";
    std::ofstream(data.path() / "twinlane.lock")
        << "evil\x1b[2J\rfake line\x07" << std::string(4000, 'x') << "\n";
    ProcessResult r = RunProcess(TWINLANE_BINARY, Script(data.str()), "prefs get CollectedStars\n", kEnv);
    ::close(folder);
    EXPECT_EQ(r.exitCode, 3) << r.err;
    ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("in use by evil\\x1b[2J\\rfake line\\x07xxx"), std::string::npos) << r.err;
    for (char ch : r.err.substr(0, r.err.size() - 1))
        EXPECT_FALSE((unsigned char)ch < 0x20 || ch == 0x7f) << "a raw control character " << int(ch);
    EXPECT_LT(r.err.size(), 1000u) << "a long note is cut";
}

const std::vector<std::string> kBot = {"--headless", "--bot",  "--type", "1",         "--levels",
                                       "3",          "--seed", "5",      "--data-dir"};

// A save past the learning levels of type 1 with 20 stars, and what one autopilot run from it to
// the end puts in the account: stars in the account once the progress names level n.
struct PreparedRun {
    testsupport::TempDir start;
    std::map<int, int> starsAt = {{1, 20}};
    long runMs = 0;
};

void Prepare(PreparedRun& run) {
    ProcessResult prepared = RunProcess(TWINLANE_BINARY, Script(run.start.str()),
                                        "prefs set Learning1 1\nprefs set TWO_SAME_LANE_ 1\n"
                                        "prefs set LevelPurchaseTut 1\nprefs set CollectedStars 20\n",
                                        kEnv);
    ASSERT_EQ(prepared.exitCode, 0) << prepared.err;
    testsupport::TempDir reference;
    CopyFolder(run.start.path(), reference.path());
    std::vector<std::string> args = kBot;
    args.push_back(reference.str());
    const auto began = std::chrono::steady_clock::now();
    ProcessResult full = RunProcess(TWINLANE_BINARY, args, {}, kEnv);
    run.runMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began)
            .count();
    ASSERT_EQ(full.exitCode, 0) << full.err;
    int level = 1, account = 20;
    for (const std::string& line : Lines(full.out)) {
        std::istringstream in(line);
        std::string word, result;
        int type = 0, n = 0, stars = 0;
        if (!(in >> word >> type >> word >> n >> result >> word >> stars) || word != "stars") continue;
        if (result != "won") continue;
        account += stars;
        run.starsAt[++level] = account;
    }
    ASSERT_EQ(level, 4) << "the reference run wins its three levels:\n" << full.out;
    ASSERT_EQ(ReadSave(reference.path())["CollectedStars"], account);
}

// The autopilot plays normal levels of type 1 from a save past the learning levels; one run to the
// end says what each level earns. Runs killed at random moments must then hold, for the progress
// they saved, exactly the stars the levels before it earned: never the progress without its stars.
TEST(StarsOnTheWinningFrame, AGameKilledAtAnyMomentKeepsTheStarsOfEveryLevelItSaved) {
    PreparedRun run;
    ASSERT_NO_FATAL_FAILURE(Prepare(run));
    const std::map<int, int>& starsAt = run.starsAt;
    std::vector<std::string> args;
    std::mt19937 rng(99);
    const long longest = run.runMs;
    int inTheWindow = 0;
    for (int kill = 0; kill < 16; ++kill) {
        testsupport::TempDir dir;
        CopyFolder(run.start.path(), dir.path());
        args = kBot;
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
        EXPECT_EQ(save["CollectedStars"], starsAt.at(progress))
            << "kill " << kill << ": progress " << progress << " saved without its stars";
        // Killed on a level-end panel: the last win reported is saved, the next level not yet won.
        inTheWindow += progress - 1 == reported && kill % 2 == 1;
    }
    std::printf("[ kills ] 16, %d of them on a level-end panel\n", inTheWindow);
}

// A headless run stops at SIGTERM or SIGINT as the window does: the frame under way ends, the save
// writer is flushed, the exit code is 0. Signalled just after a level is reported won, the win and
// its stars are in the file; signalled after a write, the write is.
TEST(StopSignals, AnAutopilotSignalledOnTheWinningFrameKeepsTheWinAndItsStars) {
    PreparedRun run;
    ASSERT_NO_FATAL_FAILURE(Prepare(run));
    struct Case {
        int signal;
        int afterWins;
    };
    for (const Case c : {Case{SIGTERM, 1}, Case{SIGINT, 1}, Case{SIGTERM, 2}}) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signal << " after win " << c.afterWins);
        testsupport::TempDir dir;
        CopyFolder(run.start.path(), dir.path());
        std::vector<std::string> args = kBot;
        args.push_back(dir.str());
        ChildProcess game;
        ASSERT_TRUE(game.Start(TWINLANE_BINARY, args, kEnv));
        int wins = 0;
        while (wins < c.afterWins) {
            std::string line = game.ReadLine(20000);
            ASSERT_NE(line, "<timeout>");
            ASSERT_NE(line, "<closed>");
            wins += line.find(" won ") != std::string::npos;
        }
        ::kill(game.pid(), c.signal);
        std::string last;
        for (std::string line; (line = game.ReadLine(20000)) != "<closed>" && line != "<timeout>";)
            last = line;
        EXPECT_EQ(game.Finish(), 0) << "stopped, not killed";
        EXPECT_EQ(last.rfind("summary: ", 0), 0u) << last;
        std::map<std::string, int> save = ReadSave(dir.path());
        const int progress = save.count("TWO_SAME_LANE_") ? save["TWO_SAME_LANE_"] : 1;
        EXPECT_GE(progress, c.afterWins + 1) << "the reported win is saved";
        ASSERT_TRUE(run.starsAt.count(progress)) << "progress " << progress;
        EXPECT_EQ(save["CollectedStars"], run.starsAt.at(progress)) << "with its stars";
    }
}

TEST(StopSignals, ADriverRunSignalledWaitingOrSteppingSavesWhatItWroteAndExitsZero) {
    struct Case {
        const char* what;
        int signal;
        const char* after;  // a command sent after the write, still running when the signal comes
    };
    const Case cases[] = {
        {"SIGTERM while waiting for a line", SIGTERM, nullptr},
        {"SIGINT while waiting for a line", SIGINT, nullptr},
        {"SIGTERM during a long step", SIGTERM, "seconds 3600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir data;
        ChildProcess game;
        ASSERT_TRUE(game.Start(TWINLANE_BINARY, Script(data.str()), kEnv));
        ASSERT_EQ(game.Ask("prefs set CollectedStars 75"), "ok");
        if (c.after) {
            ASSERT_EQ(game.Ask("frames 1"), "ok");
            ASSERT_TRUE(game.Send(c.after));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        ::kill(game.pid(), c.signal);
        if (c.after) {
            EXPECT_EQ(game.ReadLine(20000), "ok") << "the step ends at the signal";
        }
        EXPECT_EQ(game.Wait(), 0) << "its input still open: the signal ended the run";
        EXPECT_EQ(ReadSave(data.path())["CollectedStars"], 75);
    }
}

}  // namespace
