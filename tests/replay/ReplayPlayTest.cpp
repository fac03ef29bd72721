// Levels played are recorded and play back to the same end: the autopilot's (the line it
// printed), a script's (presses and save changes in the middle of the level too), a level left
// waiting for hours, and the replays committed under tests/replays, which catch any change that
// alters play. Every file handed to the real binary that it cannot play as recorded (or read as
// a script, or as a level table) is refused in one line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Game.h"
#include "app/bot/BotRun.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayPlayer.h"
#include "app/replay/ReplayRecorder.h"
#include "engine/Engine.h"
#include "tests/support/GameFixture.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> ReplaysIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == app::replay::kExtension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The report line of a replay played headless, as `twinlane --headless --replay` prints it.
std::string Replayed(const fs::path& file) {
    std::string why;
    std::optional<app::replay::Replay> r = app::replay::Load(file.string(), why);
    if (!r) return "error: " + why;
    app::Game game(app::replay::ReplayGameOptions(*r, app::Backend::Headless, ""));
    EXPECT_FALSE(game.engine().prefs().persistent()) << "a replay must not open a save file";
    app::replay::ReplayPlayer player(game, std::move(*r));
    std::optional<app::bot::LevelResult> result = player.PlayToEnd();
    // The level ends on the recording's last frame, as it did when it was recorded.
    EXPECT_EQ(player.framesLeft(), 0u) << file;
    return result ? app::bot::Describe(*result) : "error: " + player.problem();
}

std::string RecordedReport(const fs::path& file) {
    std::string why;
    std::optional<app::replay::Replay> r = app::replay::Load(file.string(), why);
    if (!r) return "error: " + why;
    app::bot::LevelResult end;
    end.levelType = r->outcome.levelType;
    end.level = r->outcome.level;
    end.learning = r->outcome.learning;
    end.won = r->outcome.won;
    end.stars = r->outcome.stars;
    end.frames = r->outcome.frames;
    return app::bot::Describe(end);
}

TEST(ReplayPlay, AutopilotLevelsReplayToTheLinesItPrinted) {
    testsupport::TempDir data;
    std::vector<std::string> printed;
    {
        app::GameOptions g;
        g.dataDir = data.str();
        g.seed = 1;
        app::Game game(g);
        app::bot::RunOptions run;
        run.bot.levelType = 1;
        run.levels = 3;
        app::bot::PlayLevels(
            game, run, [&](const app::bot::LevelResult& r) { printed.push_back(app::bot::Describe(r)); });
    }
    std::vector<fs::path> files = ReplaysIn(data / "replays");
    ASSERT_EQ(files.size(), 3u);
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(Replayed(files[i]), printed[i]) << files[i];
}

class ScriptedLevel : public testsupport::GameFixture {};

TEST_F(ScriptedLevel, ReplaysWithItsPressesAndSaveChanges) {
    for (const char* line : {"prefs set Learning1 1", "prefs set levelType1 1"}) ASSERT_EQ(Run(line), "ok");
    RestartGame();
    Run("seconds 1");
    ASSERT_EQ(Run("press PressPlay"), "ok");
    // Moves by key and by swipe, a change to the save that play reads, then no more input.
    for (const char* line : {"seconds 5", "key right", "seconds 1", "swipe left", "seconds 1",
                             "prefs set Learning1 1", "key right", "seconds 2", "swipe left"})
        ASSERT_EQ(Run(line), "ok") << line;
    for (int i = 0; i < 120 && Get("SwitchLevelPanel.active") != "true"; ++i) Run("seconds 1");
    ASSERT_EQ(Get("SwitchLevelPanel.active"), "true");
    Run("frames 2");
    ASSERT_NE(game().recorder(), nullptr);
    game().recorder()->shelf().Flush();
    std::vector<fs::path> files = ReplaysIn(dataDir() / "replays");
    ASSERT_EQ(files.size(), 1u);
    const std::string report = RecordedReport(files[0]);
    EXPECT_EQ(report.rfind("type 1 level 1 ", 0), 0u) << report;
    EXPECT_EQ(Replayed(files[0]), report);
}

// The committed replays: a won and a lost level of every level type. A change that alters how
// the game plays makes them end differently; scripts/record-replays records them again on
// purpose (and rewrites the expected lines).
TEST(ReplayFixtures, EachRecordedLevelStillEndsAsItDid) {
    const fs::path folder = fs::path(TWINLANE_TEST_DIR).parent_path() / "replays";
    std::ifstream expected(folder / "expected.txt");
    ASSERT_TRUE(expected) << "no " << (folder / "expected.txt");
    std::string line;
    int checked = 0;
    while (std::getline(expected, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        std::string file;
        row >> file;
        std::string report;
        std::getline(row >> std::ws, report);
        EXPECT_EQ(Replayed(folder / file), report)
            << file << " no longer plays as recorded; if the change is meant, run scripts/record-replays";
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// ---- The real binary, handed files ----

using testsupport::ProcessResult;

const fs::path kSamples = fs::path(TWINLANE_TEST_DIR).parent_path() / "replays";

ProcessResult Twinlane(const std::vector<std::string>& args, const std::string& input = {}) {
    return testsupport::RunProcess(TWINLANE_BINARY, args, input,
                                   {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The line a sample is expected to end with, from expected.txt.
std::string ExpectedLine(const std::string& name) {
    std::ifstream expected(kSamples / "expected.txt");
    std::string line;
    while (std::getline(expected, line))
        if (line.rfind(name + " ", 0) == 0) return line.substr(name.size() + 1);
    return {};
}

// The replay in `bytes`, rewritten through the encoder with its header or its recorded end
// changed: a file whose checksum matches, to reach the checks behind the checksum.
std::string Rewritten(const std::string& bytes, const std::function<void(app::replay::Replay&)>& change) {
    std::string why;
    std::optional<app::replay::Replay> r =
        app::replay::Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), why);
    EXPECT_TRUE(r) << why;
    if (!r) return {};
    change(*r);
    app::replay::Encoder e(r->header);
    app::replay::FrameReader frames(*r);
    while (const app::replay::Frame* f = frames.Next()) e.Add(*f);
    std::optional<std::vector<uint8_t>> out = e.Finish(r->outcome);
    return out ? std::string(out->begin(), out->end()) : std::string{};
}

std::string Resealed(std::string bytes) {
    const uint32_t sum =
        app::replay::Checksum(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() - 4);
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + size_t(i)] = char(uint8_t(sum >> (8 * i)));
    return bytes;
}

size_t LineCount(const std::string& text) {
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

TEST(HandedReplays, EveryFileThatCannotPlayAsRecordedIsRefusedInOneLine) {
    testsupport::TempDir dir;
    const std::string sample = Bytes(kSamples / "type1-won.tlreplay");
    ASSERT_GT(sample.size(), 100u);
    struct Case {
        const char* what;
        std::function<fs::path()> make;  // the file to hand over
        const char* says;
    };
    auto file = [&](const char* name, const std::string& bytes) {
        Write(dir / name, bytes);
        return dir / name;
    };
    const Case cases[] = {
        {"a directory",
         [&] {
             fs::create_directory(dir / "folder.tlreplay");
             return dir / "folder.tlreplay";
         },
         "is a directory"},
        {"a FIFO nobody writes",
         [&] {
             ::mkfifo((dir / "fifo.tlreplay").c_str(), 0600);
             return dir / "fifo.tlreplay";
         },
         "is not a regular file"},
        {"/dev/zero", [] { return fs::path("/dev/zero"); }, "is not a regular file"},
        {"/dev/urandom", [] { return fs::path("/dev/urandom"); }, "is not a regular file"},
        {"a loop of symbolic links",
         [&] {
             fs::create_symlink(dir / "b.tlreplay", dir / "a.tlreplay");
             fs::create_symlink(dir / "a.tlreplay", dir / "b.tlreplay");
             return dir / "a.tlreplay";
         },
         "loop of symbolic links"},
        {"a 3 GiB sparse file",
         [&] {
             fs::path p = file("sparse.tlreplay", sample);
             fs::resize_file(p, uintmax_t(3) << 30);
             return p;
         },
         "is larger than 16777216 bytes"},
        {"missing", [&] { return dir / "none.tlreplay"; }, "does not exist"},
        {"empty", [&] { return file("empty.tlreplay", ""); }, "is not a replay file"},
        {"text", [&] { return file("text.tlreplay", "not a replay\n"); }, "is not a replay file"},
        {"truncated", [&] { return file("cut.tlreplay", sample.substr(0, sample.size() / 2)); }, "checksum"},
        {"a byte added", [&] { return file("long.tlreplay", sample + "x"); }, "checksum"},
        {"the format before checksums",
         [&] {
             std::string old = sample;
             old[4] = 1;
             return file("old.tlreplay", old);
         },
         "replay format 1"},
        {"another version of the game",
         [&] {
             return file("foreign.tlreplay",
                         Rewritten(sample, [](app::replay::Replay& r) { r.header.version = "9.9.9"; }));
         },
         "recorded by twinlane 9.9.9"},
        {"a recorded end with more stars",
         [&] {
             return file("stars.tlreplay",
                         Rewritten(sample, [](app::replay::Replay& r) { r.outcome.stars += 1; }));
         },
         "does not play as it was recorded"},
        {"a recorded end that is a loss",
         [&] {
             return file("lost.tlreplay",
                         Rewritten(sample, [](app::replay::Replay& r) { r.outcome.won = false; }));
         },
         "does not play as it was recorded"},
        {"a recorded end of another length",
         [&] {
             return file("frames.tlreplay",
                         Rewritten(sample, [](app::replay::Replay& r) { r.outcome.frames -= 1; }));
         },
         "does not play as it was recorded"},
        {"another level's save",
         [&] {
             return file("level.tlreplay", Rewritten(sample, [](app::replay::Replay& r) {
                             r.header.save["TWO_SAME_LANE_"] = 0;
                             r.header.save["Learning1"] = 0;
                         }));
         },
         "does not play as it was recorded"},
    };
    for (const Case& c : cases) {
        const fs::path path = c.make();
        ProcessResult r = Twinlane({"--headless", "--replay", path.string()});
        EXPECT_EQ(r.exitCode, 2) << c.what << ": " << r.err;
        EXPECT_EQ(LineCount(r.err), 1u) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(path.string()), std::string::npos) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.what;
    }
    if (::geteuid() != 0) {  // root reads any file
        fs::path locked = file("locked.tlreplay", sample);
        fs::permissions(locked, fs::perms::none);
        ProcessResult r = Twinlane({"--headless", "--replay", locked.string()});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("permission denied"), std::string::npos) << r.err;
    }
    // The window refuses the same files before it opens.
    ProcessResult shown = Twinlane({"--replay", (dir / "stars.tlreplay").string()});
    EXPECT_EQ(shown.exitCode, 2) << shown.err;
    EXPECT_EQ(LineCount(shown.err), 1u) << shown.err;
}

TEST(HandedReplays, AReplayEitherRepeatsItsRunExactlyOrIsRefused) {
    testsupport::TempDir dir;
    const std::string sample = Bytes(kSamples / "type1-won.tlreplay");
    const std::string expected = ExpectedLine("type1-won.tlreplay");
    ASSERT_FALSE(expected.empty());
    const fs::path path = dir / "flipped.tlreplay";
    // One flipped bit at every offset: the checksum refuses each (past the magic and the format
    // byte, which say so themselves).
    for (size_t at = 0; at < sample.size(); at += 3) {
        std::string flipped = sample;
        flipped[at] = char(flipped[at] ^ (1 << (at % 8)));
        Write(path, flipped);
        ProcessResult r = Twinlane({"--headless", "--replay", path.string()});
        ASSERT_EQ(r.exitCode, 2) << "byte " << at << ": " << r.out << r.err;
        ASSERT_EQ(LineCount(r.err), 1u) << "byte " << at << ": " << r.err;
        const char* says = at < 4 ? "not a replay file" : at == 4 ? "format" : "checksum";
        ASSERT_NE(r.err.find(says), std::string::npos) << "byte " << at << ": " << r.err;
    }
    // The same flips with the checksum mended (a file rewritten on purpose): each either plays
    // to exactly the recorded line or is refused in one line; none plays as some other level.
    int played = 0, refused = 0;
    for (size_t at = 1; at + 4 < sample.size(); at += 4) {
        std::string flipped = sample;
        flipped[at] = char(flipped[at] ^ (1 << (at % 8)));
        Write(path, Resealed(flipped));
        ProcessResult r = Twinlane({"--headless", "--replay", path.string()});
        if (r.exitCode == 0) {
            ++played;
            EXPECT_EQ(r.out, expected + "\n") << "byte " << at;
        } else {
            ++refused;
            EXPECT_EQ(r.exitCode, 2) << "byte " << at << ": " << r.err;
            EXPECT_EQ(LineCount(r.err), 1u) << "byte " << at << ": " << r.err;
            EXPECT_EQ(r.out, "") << "byte " << at;
        }
    }
    EXPECT_GT(refused, 0);
    ::testing::Test::RecordProperty("played_as_recorded", played);
    ::testing::Test::RecordProperty("refused", refused);
}

// Each shipped sample plays back through the binary to its line.
TEST(HandedReplays, TheShippedSamplesPlayBack) {
    std::ifstream expected(kSamples / "expected.txt");
    std::string line;
    int checked = 0;
    while (std::getline(expected, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::string name = line.substr(0, line.find(' '));
        ProcessResult r = Twinlane({"--headless", "--replay", (kSamples / name).string()});
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        EXPECT_EQ(r.out, line.substr(name.size() + 1) + "\n") << name;
        ++checked;
    }
    EXPECT_EQ(checked, 10);
}

// A first learning level left waiting on its first hint (a long idle stretch), then played to
// its end: the game plays its own replay back. (Four hours of it was checked by hand: see the
// closing note; the format's side is in ReplayFile.HoursOfAStillLevel*.)
TEST(HandedReplays, ALevelLeftWaitingOnItsHintPlaysBack) {
    testsupport::TempDir data;
    std::string script = "seconds 1\npress PressPlay\nframes 100000\n";
    for (int i = 0; i < 60; ++i) script += "key left\nframes 20\nkey right\nframes 20\n";
    script += "get SwitchLevelPanel.active\n";
    ProcessResult played = Twinlane({"--headless", "--script", "-", "--data-dir", data.str()}, script);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    std::vector<fs::path> files = ReplaysIn(data / "replays");
    ASSERT_EQ(files.size(), 1u) << played.out;
    EXPECT_LT(fs::file_size(files[0]), 4000u);
    const std::string recorded = RecordedReport(files[0]);
    EXPECT_EQ(recorded.rfind("type 1 level learning won", 0), 0u) << recorded;
    ProcessResult r = Twinlane({"--headless", "--replay", files[0].string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, recorded + "\n");
}

// A script is a stream: a FIFO another program writes works as a pipe does; what is no stream
// of commands is refused in one line.
TEST(HandedScripts, AFifoPlaysAndADirectoryIsRefused) {
    testsupport::TempDir dir;
    const fs::path fifo = dir / "commands";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo) << "get MenuPanel.active\nquit\n"; });
    ProcessResult piped =
        Twinlane({"--headless", "--script", fifo.string(), "--data-dir", (dir / "d").string()});
    writer.join();
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out.rfind("true\n", 0), 0u) << piped.out;

    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "loop2", dir / "loop1");
    fs::create_symlink(dir / "loop1", dir / "loop2");
    const std::pair<fs::path, const char*> refused[] = {
        {dir / "folder", "is a directory"},
        {dir / "loop1", "loop of symbolic links"},
        {dir / "none", "does not exist"},
    };
    for (const auto& [path, says] : refused) {
        ProcessResult r =
            Twinlane({"--headless", "--script", path.string(), "--data-dir", (dir / "d").string()});
        EXPECT_EQ(r.exitCode, 2) << path << ": " << r.err;
        EXPECT_EQ(LineCount(r.err), 1u) << r.err;
        EXPECT_NE(r.err.find(path.string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
    }
}

// A level table that is no file, or a huge one, is reported naming the file; the game neither
// hangs on it nor reads it whole.
TEST(HandedLevelTables, OneThatIsNoFileIsReportedNamingIt) {
    testsupport::TempDir dir;
    const fs::path assets = dir / "assets";
    fs::create_directory(assets);
    const fs::path source = fs::path(TWINLANE_SOURCE_ASSETS);
    for (const auto& e : fs::directory_iterator(source))
        if (e.is_regular_file()) fs::copy_file(e.path(), assets / e.path().filename());
    const fs::path table = assets / "LevelData_1.csv";
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { fs::create_directory(table); }, "is a directory"},
        {[&] { ::mkfifo(table.c_str(), 0600); }, "is not a regular file"},
        {[&] { fs::create_symlink("/dev/zero", table); }, "is not a regular file"},
        {[&] {
             std::ofstream(table) << "x";
             fs::resize_file(table, uintmax_t(1) << 30);
         },
         "is larger than"},
    };
    for (const auto& [make, says] : cases) {
        std::error_code ec;
        fs::remove_all(table, ec);
        make();
        ProcessResult r = Twinlane(
            {"--headless", "--script", "-", "--assets", assets.string(), "--data-dir", (dir / "d").string()},
            "seconds 1\npress PressPlay\nseconds 2\nlog\n");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("Text asset 'LevelData_1': " + table.string() + " " + says), std::string::npos)
            << r.out;
    }
}

}  // namespace
