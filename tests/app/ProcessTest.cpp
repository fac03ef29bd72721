// twinlane as a program: exit codes, what goes to which stream, state across processes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::Lines;
using testsupport::ProcessResult;
using testsupport::RunProcess;

const std::vector<std::string> kEnv = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};

ProcessResult Twinlane(const std::vector<std::string>& args, const std::string& input = {}) {
    return RunProcess(TWINLANE_BINARY, args, input, kEnv);
}

TEST(Twinlane, PrefsWrittenByOneRunAreReadByTheNext) {
    testsupport::TempDir data;
    ProcessResult first =
        Twinlane({"--headless", "--script", "-", "--data-dir", data.str()}, "frames 1\nprefs set a 5\n");
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "ok\nok\n");
    ProcessResult second =
        Twinlane({"--headless", "--script", "-", "--data-dir", data.str()}, "prefs get a\n");
    EXPECT_EQ(second.out, "5\n");
}

TEST(Twinlane, RepliesComeOneByOneOverAPipe) {
    testsupport::TempDir data;
    testsupport::ChildProcess child;
    ASSERT_TRUE(
        child.Start(TWINLANE_BINARY, {"--headless", "--script", "-", "--data-dir", data.str()}, kEnv));
    // Each reply must arrive while the input is still open, or a controlling program would hang.
    EXPECT_EQ(child.Ask("frames 2"), "ok");
    EXPECT_EQ(child.Ask("prefs set k 3"), "ok");
    EXPECT_EQ(child.Ask("prefs get k"), "3");
    EXPECT_EQ(child.Ask("quit"), "ok");
    EXPECT_EQ(child.Finish(), 0);
}

TEST(Twinlane, AScriptFileRunsToItsEndAndStrictStopsAtTheFirstError) {
    testsupport::TempDir data;
    std::string script = (data / "run.txt").string();
    std::ofstream(script) << "# setup\nframes 1\n\nnonsense here\nprefs get x\n";

    ProcessResult loose = Twinlane({"--headless", "--script", script, "--data-dir", data.str()});
    EXPECT_EQ(loose.exitCode, 0);
    EXPECT_EQ(loose.out, "ok\nerror: unknown command 'nonsense'\n0\n");

    ProcessResult strict = Twinlane({"--headless", "--script", script, "--strict", "--data-dir", data.str()});
    EXPECT_EQ(strict.exitCode, 1);
    EXPECT_EQ(strict.out, "ok\nerror: unknown command 'nonsense'\n");
}

TEST(Twinlane, BadCommandLinesGiveOneLineAndExitCode2) {
    testsupport::TempDir data;
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    for (const Case& c :
         {Case{{"--no-such-option"}, "--no-such-option"},
          Case{{"--headless", "--script", (data / "missing.txt").string()}, "missing.txt"},
          // The game starts before it finds the assets missing, so it is given a folder of its own.
          Case{{"--headless", "--script", "-", "--data-dir", data.str(), "--assets",
                (data / "nowhere").string()},
               "nowhere"},
          Case{{"--seed", "ten"}, "--seed"},
          // A line break or a terminal escape inside a value is shown escaped, on the one line.
          Case{{"--seed", "1\n2"}, "got '1\\n2'"},
          Case{{"--frobnicate\nnow"}, "unknown option '--frobnicate\\nnow'"},
          Case{{"--renderer", "gpu\n\x1b[2J"}, "gpu\\n\\x1b[2J"},
          Case{{"--headless", "--script", (data / "two\nlines.txt").string()}, "two\\nlines.txt"},
          Case{{"--headless", "--script", "-", "--data-dir", data.str(), "--assets",
                (data / "no\r\twhere").string()},
               "no\\r\\twhere"}}) {
        SCOPED_TRACE(c.mentions);
        ProcessResult r = Twinlane(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        std::vector<std::string> lines = Lines(r.err);
        ASSERT_EQ(lines.size(), 1u) << r.err;
        EXPECT_NE(lines[0].find(c.mentions), std::string::npos) << lines[0];
        for (char ch : lines[0]) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << lines[0];
    }
}

// Runs that keep no save of the player's never make the player's folder: a mistyped script (checked
// before the folder is taken, so a game holding the folder does not turn it into "in use"), the
// soak and the level check, which play in folders of their own.
TEST(Twinlane, RunsThatKeepNoSaveMakeNoDataFolder) {
    testsupport::TempDir home;
    const std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                          "HOME=" + home.str(), "XDG_DATA_HOME=" + (home / "data").string()};
    const std::string missing = (home / "missing.txt").string();
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    for (const Case& c :
         {Case{{"--headless", "--script", missing}, 2}, Case{{"--soak", "1", "--seed", "3"}, 0},
          Case{{"--verify-levels", "--type", "1", "--levels", "1"}, 0}}) {
        SCOPED_TRACE(c.args[0]);
        ProcessResult r = RunProcess(TWINLANE_BINARY, c.args, {}, env);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_FALSE(std::filesystem::exists(home / "data")) << "the player's data folder was made";
    }

    testsupport::TempDir data;
    testsupport::ChildProcess holder;
    ASSERT_TRUE(
        holder.Start(TWINLANE_BINARY, {"--headless", "--script", "-", "--data-dir", data.str()}, kEnv));
    ASSERT_EQ(holder.Ask("frames 1"), "ok");
    ProcessResult r = Twinlane({"--headless", "--script", missing, "--data-dir", data.str()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "twinlane: cannot read the script: " + missing + " does not exist\n");
    EXPECT_EQ(holder.Ask("quit"), "ok");
    EXPECT_EQ(holder.Finish(), 0);
}

// A script that never ends its first line (a device of zeros) gets one reply and an end, not a
// process that grows until the memory runs out.
TEST(Twinlane, AnEndlessScriptLineIsRefusedOnceAndTheRunEnds) {
    testsupport::TempDir data;
    for (const char* device : {"/dev/zero", "/dev/full"}) {
        SCOPED_TRACE(device);
        ProcessResult r = Twinlane({"--headless", "--script", device, "--data-dir", data.str()});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out,
                  "error: line 1 is longer than 65536 bytes, the most a driver line may hold; the run stops "
                  "here\n");
    }
}

// Replies nobody can read end the run at once, with a line saying why and a failing exit code,
// whether they go out one by one (standard input) or at the end (a script file).
TEST(Twinlane, RepliesThatCannotBeWrittenEndTheRun) {
    testsupport::TempDir data;
    const std::string script = (data / "run.txt").string();
    std::ofstream(script) << "frames 1\nprefs set a 1\nframes 1\n";
    for (const std::string& from : {std::string("- < ") + script, script}) {
        SCOPED_TRACE(from);
        ProcessResult r =
            RunProcess("/bin/sh",
                       {"-c", std::string("exec ") + TWINLANE_BINARY + " --headless --data-dir " +
                                  data.str() + " --script " + from + " > /dev/full"},
                       {}, kEnv);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err,
                  "twinlane: cannot write the driver's replies (No space left on device); the run stops\n");
    }
}

TEST(Twinlane, HelpAndVersionExitZero) {
    ProcessResult help = Twinlane({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--script FILE"), std::string::npos);
    ProcessResult version = Twinlane({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("twinlane ") + TWINLANE_VERSION + "\n");
}

TEST(Twinlane, AnUnwritableDataFolderIsReportedOnceAndPlayGoesOn) {
    testsupport::TempDir data;
    // A folder below a plain file can never be created, whoever runs the test (root included).
    std::string blocker = (data / "file").string();
    std::ofstream(blocker) << "x";
    std::string folder = blocker + "/saves";
    ProcessResult r =
        Twinlane({"--headless", "--script", "-", "--data-dir", folder}, "frames 3\nprefs get a\n");
    EXPECT_EQ(r.exitCode, 0);
    std::vector<std::string> out = Lines(r.out);
    ASSERT_EQ(out.size(), 2u) << r.out;
    EXPECT_EQ(out[0], "ok");
    EXPECT_EQ(out[1], "0");
    std::vector<std::string> err = Lines(r.err);
    ASSERT_GE(err.size(), 1u);
    EXPECT_NE(err[0].find(folder), std::string::npos) << err[0];
    EXPECT_NE(err[0].find("kept in memory and saved as soon as"), std::string::npos) << err[0];
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
}

}  // namespace

namespace {

TEST(Twinlane, WithoutADisplayTheWindowSaysSoAndNamesTheHeadlessCommand) {
    testsupport::TempDir data;
    // Empty values count as unset, also for SDL: no X server, no Wayland, no driver asked for.
    ProcessResult r =
        RunProcess(TWINLANE_BINARY, {"--data-dir", data.str()}, {},
                   {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(r.exitCode, 1) << "the game must not run on in a window nobody sees";
    EXPECT_NE(r.err.find("twinlane: no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("twinlane --headless --script -"), std::string::npos) << r.err;
}

}  // namespace
