// After a crash the level-end panel offers the last seconds again, slowed down, and then stands
// as it was; and a game controller (the driver's `pad`) plays the game as keys and taps do.
#include <gtest/gtest.h>

#include <string>

#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "tests/support/ReplyFixture.h"

namespace {

class PlayedLevel : public testsupport::ReplyFixture {
protected:
    // Type 1 past its learning levels; the menu is up.
    void SetUp() override {
        ReplyFixture::SetUp();
        for (const char* line : {"prefs set Learning1 1", "prefs set levelType1 1"})
            ASSERT_EQ(Run(line), "ok");
        RestartGame();
        Run("seconds 1");
    }
    bool WaitFor(const std::string& expr, const std::string& value, int seconds) {
        for (int i = 0; i < seconds * 10 && Get(expr) != value; ++i) Run("frames 6");
        return Get(expr) == value;
    }
    // Play with no input: the cars stay put until traffic hits them.
    void CrashAndWaitForThePanel() {
        ASSERT_EQ(Run("press PressPlay"), "ok");
        ASSERT_TRUE(WaitFor("GameplayManager.levelFailed", "true", 120));
        ASSERT_TRUE(WaitFor("NextretryButton.active", "true", 10));
        Run("seconds 1");
    }
};

TEST_F(PlayedLevel, ACrashCanBeWatchedAgainAndThePanelStaysAsItWas) {
    CrashAndWaitForThePanel();
    const char* panel[] = {"levelNumber.text",        "switchPanelAwsmText.text",   "switchPanelStreak2.text",
                           "totalStarCountText.text", "NextretryButton.active",     "HomeButton.active",
                           "SwitchLevelPanel.scaleX", "GameplayManager.levelFailed"};
    std::vector<std::pair<std::string, std::string>> before;
    for (const char* p : panel) before.emplace_back(p, Get(p));
    ExpectReplies({{"get WatchReplayButton.active", "true"},
                   {"get ReplayManager.playing", "false"},
                   {"press WatchReplayButton", "ok"},
                   {"frames 1", "ok"},
                   {"get ReplayManager.playing", "true"},
                   // 5.3 s of play at half speed: still on after 10 s, over before 11 s.
                   {"seconds 10", "ok"},
                   {"get ReplayManager.playing", "true"},
                   {"seconds 1", "ok"},
                   {"get ReplayManager.playing", "false"},
                   {"get SwitchLevelPanel.active", "true"},
                   {"get WatchReplayButton.active", "true"}});
    EXPECT_TRUE(testsupport::AnswersMatch(before, [this](const std::string& q) { return Get(q); }));

    // The back key cuts a replay short and only that: the panel does not go Home with it.
    ExpectReplies({{"press WatchReplayButton", "ok"},
                   {"seconds 2", "ok"},
                   {"get ReplayManager.playing", "true"},
                   {"key escape", "ok"},
                   {"get ReplayManager.playing", "false"},
                   {"seconds 2", "ok"},
                   {"get SwitchLevelPanel.active", "true"},
                   {"get MenuPanel.active", "false"}});
}

// The replay says on screen that it is one (a badge over its pictures, the way back under it),
// leaves out the pause button that cannot be used in it, and a tap ends it.
TEST_F(PlayedLevel, TheCrashReplayWearsABadgeAndATapEndsIt) {
    CrashAndWaitForThePanel();
    ASSERT_EQ(Run("press WatchReplayButton"), "ok");
    Run("seconds 2");
    ASSERT_EQ(Get("ReplayManager.playing"), "true");
    const auto shows = [this](const std::string& name) {
        const engine::GameObject* o = scene().FindAny(name);
        if (o == nullptr) return false;
        for (const engine::DrawItem& item : engine().drawList().items())
            if (item.object == o->id()) return true;
        return false;
    };
    EXPECT_TRUE(shows("replayBadgeText"));
    EXPECT_TRUE(shows("replayHint"));
    EXPECT_FALSE(shows("PauseButton")) << "the pause button cannot be used in a replay";
    EXPECT_TRUE(shows("starCountShow")) << "the rest of the picture is the level as it was";
    ExpectReplies({{"pointer down 540 960", "ok"},
                   {"frames 1", "ok"},
                   {"pointer up 540 960", "ok"},
                   {"frames 1", "ok"},
                   {"get ReplayManager.playing", "false"},
                   {"get ReplayBadge.active", "false"},
                   {"get SwitchLevelPanel.active", "true"},
                   {"get GameplayManager.levelFailed", "true"}});
    Run("frames 2");
    EXPECT_FALSE(shows("replayBadgeText"));
}

TEST_F(PlayedLevel, NoReplayIsOfferedBeforeACrash) {
    ExpectReplies({{"get WatchReplayButton.active", "false"}, {"get ReplayManager.HasCrashReplay", "false"}});
}

TEST_F(PlayedLevel, APadPlaysTheGame) {
    // A on the menu is Play.
    ASSERT_EQ(Run("pad a"), "ok");
    ASSERT_TRUE(WaitFor("GameplayManager.isPlaying", "true", 10));
    // The D-pad moves the cars as swipes do: left, then right again (type 1 moves sideways only).
    const float start = std::stof(Get("Left Car.x"));
    ASSERT_EQ(Run("pad left"), "ok");
    Run("seconds 0.5");
    const float left = std::stof(Get("Left Car.x"));
    EXPECT_LT(left, start);
    ASSERT_EQ(Run("pad right"), "ok");
    Run("seconds 0.5");
    EXPECT_GT(std::stof(Get("Left Car.x")), left);
    // Wait for the crash; then A is Retry, and B is the back key: Home.
    ASSERT_TRUE(WaitFor("GameplayManager.levelFailed", "true", 120));
    ASSERT_TRUE(WaitFor("NextretryButton.active", "true", 10));
    Run("seconds 1");
    ASSERT_EQ(Run("pad a"), "ok");
    ASSERT_TRUE(WaitFor("GameplayManager.isPlaying", "true", 10)) << "A did not retry";
    ASSERT_TRUE(WaitFor("GameplayManager.levelFailed", "true", 120));
    ASSERT_TRUE(WaitFor("NextretryButton.active", "true", 10));
    Run("seconds 1");
    ASSERT_EQ(Run("pad b"), "ok");
    EXPECT_TRUE(WaitFor("MenuPanel.active", "true", 5)) << "B did not go Home";
    ExpectReplies({{"pad select", "error: pad needs left, right, up, down, a, b or start, got 'select'"}});
}

}  // namespace
