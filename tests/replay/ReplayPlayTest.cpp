// Levels played are recorded and play back to the same end: the autopilot's (the line it
// printed), a script's (presses and save changes in the middle of the level too), and the
// replays committed under tests/replays, which catch any change that alters play.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/bot/BotRun.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayPlayer.h"
#include "app/replay/ReplayRecorder.h"
#include "engine/Engine.h"
#include "tests/support/GameFixture.h"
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
    return result ? app::bot::Describe(*result) : "error: " + player.problem();
}

std::string RecordedReport(const fs::path& file) {
    std::string why;
    std::optional<app::replay::Replay> r = app::replay::Load(file.string(), why);
    return r ? r->header.report : "error: " + why;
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

}  // namespace
