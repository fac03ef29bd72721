// A recorded level watched in the window (twinlane --replay FILE): it says on screen that it is a
// replay, shows no control the watcher cannot use, and a tap takes the watcher out.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/Game.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayPlayer.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

namespace fs = std::filesystem;

bool Active(app::Game& game, const char* name) {
    engine::GameObject* o = game.scene().FindAny(name);
    return o != nullptr && o->shownInTree();
}

TEST(WatchedReplay, IsMarkedHasNoDeadButtonsAndATapLeaves) {
    std::string why;
    std::optional<app::replay::Replay> r = app::replay::Load(
        (fs::path(TWINLANE_TEST_DIR).parent_path() / "replays" / "type1-lost.tlreplay").string(), why);
    ASSERT_TRUE(r) << why;
    app::Game game(app::replay::ReplayGameOptions(*r, app::Backend::Window, ""));
    if (game.window() == nullptr) GTEST_SKIP() << "no SDL window: " << game.error();
    app::replay::ReplayPlayer player(game, std::move(*r));
    bool pauseShown = false;
    while (player.Step()) pauseShown = pauseShown || Active(game, "PauseButton");
    ASSERT_TRUE(player.result().has_value()) << player.problem();
    EXPECT_FALSE(pauseShown) << "the watcher's presses never reach the level";
    EXPECT_TRUE(Active(game, "ReplayBadge"));
    EXPECT_EQ(game.scene().FindAny("replayHint")->FindOwn<engine::Text>()->text, "Tap, Escape or B to leave");
    // The panel comes up as it did, without the buttons that would do nothing.
    for (int i = 0; i < 90; ++i) player.StepAfterEnd();  // the pop-in, the star count, the buttons
    EXPECT_TRUE(Active(game, "SwitchLevelPanel"));
    for (const char* button : {"NextretryButton", "HomeButton", "WatchReplayButton", "SecondaryHomeButton"})
        EXPECT_FALSE(Active(game, button)) << button;
    EXPECT_FALSE(player.left());

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(game.window()->sdlWindow());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 270;
    e.button.y = 480;
    SDL_PushEvent(&e);
    for (int i = 0; i < 3 && !player.left(); ++i) player.StepAfterEnd();
    EXPECT_TRUE(player.left()) << "a tap takes the watcher back out";
}

}  // namespace
