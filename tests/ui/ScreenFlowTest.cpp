// The screens through the driver: scene start, Play, the fades, the level-end panel, Next, Retry,
// Home and the back key, all on the real frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/GameplayManager.h"
#include "game/ui/ActionManager.h"
#include "tests/ui/ScreenTestSupport.h"

namespace {

using screentest::ScreenFixture;

class ScreenFlow : public ScreenFixture {};

// The heart opens the store page named by the build (or settings.json) and says so on the menu
// for a moment, since the browser takes a while to come up.
TEST_F(ScreenFlow, RateUsOpensTheStorePageAndSaysItIsOpening) {
    Run("seconds 1");
    ASSERT_EQ(Run("press RateUs"), "ok");
    EXPECT_EQ(game().headless()->openedUrls(), std::vector<std::string>{TWINLANE_RATE_US_URL});
    EXPECT_TRUE(FieldsAre(
        {{"rateUsNote.activeInHierarchy", "true"}, {"rateUsNoteText.text", "Opening the store page..."}}));
    Run("seconds 3");
    EXPECT_EQ(Get("rateUsNote.activeInHierarchy"), "false");
}

TEST_F(ScreenFlow, SceneStartFadesTheCoverOffTheMenu) {
    // The scene starts in the first frame; the cover stays opaque for its half-second wait, then
    // fades out over 1 / 2.5 s.
    Frames(1);
    EXPECT_TRUE(FieldsAre({{"MenuPanel.active", "true"}, {"IngamePanel.active", "false"}}));
    Frames(28);
    EXPECT_EQ(Float("transitionImage.alpha"), 1.0f);
    EXPECT_EQ(Get("transitionPanel.active"), "true");
    Frames(12);
    EXPECT_NEAR(Float("transitionImage.alpha"), 0.5f, 0.1f);
    Frames(14);
    EXPECT_EQ(Float("transitionImage.alpha"), 0.0f);
    EXPECT_TRUE(
        FieldsAre({{"transitionPanel.active", "false"}, {"ActionManager.transitionCompleted", "true"}}));
}

TEST_F(ScreenFlow, PlayPressedTwiceStartsOneLevelWithOneButtonSound) {
    Run("seconds 1");
    const int effects = EffectsPlayed();
    const int levels = LevelsLoaded();
    ASSERT_EQ(Run("press PressPlay"), "ok");
    ASSERT_EQ(Run("press PressPlay"), "ok");
    Run("seconds 2");
    EXPECT_EQ(EffectsPlayed() - effects, 1);
    EXPECT_EQ(LevelsLoaded() - levels, 1);
    EXPECT_TRUE(FieldsAre({{"MenuPanel.active", "false"}, {"IngamePanel.active", "true"}}));
}

TEST_F(ScreenFlow, PlayStartsTheLevelUnderTheCoverThenUncoversIt) {
    Run("seconds 1");
    const int levels = LevelsLoaded();
    ASSERT_EQ(Run("press PressPlay"), "ok");
    EXPECT_TRUE(FieldsAre({{"transitionPanel.active", "true"}, {"ActionManager.buttonPressed", "true"}}));
    // 0.2 s wait, then 0.4 s of fade-in; the level starts once the cover is up.
    const int covered = CountFramesUntil([&] { return LevelsLoaded() > levels; }, 120);
    ASSERT_GE(covered, 0);
    EXPECT_NEAR(covered, 36, 3);
    EXPECT_EQ(Float("transitionImage.alpha"), 1.0f);
    EXPECT_EQ(Get("ActionManager.buttonPressed"), "false");
    // Another 0.5 s wait and 0.4 s of fade-out.
    const int uncovered = CountFramesUntil([&] { return !Is("transitionPanel.active"); }, 120);
    EXPECT_NEAR(uncovered, 54, 3);
    EXPECT_EQ(Get("AudioManager.musicClip"), "music_level");
}

TEST_F(ScreenFlow, FailedLevelPanelPopsInASecondAfterTheCrashWithAnOvershoot) {
    CrashANormalLevel();
    const int delay = CountFramesUntil([&] { return Is("SwitchLevelPanel.active"); }, 120);
    EXPECT_NEAR(delay, 60, 2);
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        peak = std::max(peak, Float("SwitchLevelPanel.scaleX"));
    }
    Frames(2);
    EXPECT_GT(peak, 1.02f);  // ease-out-back goes past full size before settling
    EXPECT_EQ(Float("SwitchLevelPanel.scaleX"), 1.0f);
    EXPECT_TRUE(FieldsAre({{"switchPanelStreak2.text", "Try Again"}, {"levelNumber.text", "Level 1"}}));
    UntilLevelEndButtons();
    EXPECT_TRUE(FieldsAre(
        {{"HomeButton.activeInHierarchy", "true"}, {"SecondaryHomeButton.activeInHierarchy", "false"}}));
}

TEST_F(ScreenFlow, CrashAlertPulsesOnThePanelAndStopsOnRetry) {
    CrashANormalLevel();
    UntilLevelEndButtons();
    EXPECT_EQ(Get("alertObj.active"), "true");
    const float a = Float("l_Alert.alpha");
    Frames(10);
    EXPECT_NE(Float("l_Alert.alpha"), a);
    ASSERT_EQ(Run("press NextretryButton"), "ok");
    ASSERT_TRUE(FramesUntil([&] { return !Is("alertObj.active"); }, 120));
    const float stopped = Float("l_Alert.alpha");
    Frames(10);
    EXPECT_EQ(Float("l_Alert.alpha"), stopped);
}

// Frames from the press until the scene is reset and until the next level starts, and the retry
// events it logged.
struct SwitchTiming {
    int reset = -1;
    int level = -1;
    int retryEvents = 0;
};

class NextAndRetry : public ScreenFixture {
protected:
    // Both presses go in the same way (a direct call between frames), so only the routines differ.
    SwitchTiming AfterCrash(bool retry) {
        SwitchTiming t;
        CrashANormalLevel();
        UntilLevelEndButtons();
        const int levels = LevelsLoaded();
        const int before = AnalyticsEvents("LevelRetry");
        if (retry) {
            ActionManager::Instance()->OnPressRetry();
        } else {
            ActionManager::Instance()->OnPressNext();
        }
        t.reset = CountFramesUntil([&] { return Is("GameplayManager.reset"); }, 60 * 5);
        t.level = t.reset + CountFramesUntil([&] { return LevelsLoaded() > levels; }, 60 * 5);
        t.retryEvents = AnalyticsEvents("LevelRetry") - before;
        return t;
    }
};

TEST_F(NextAndRetry, RetryResetsAFifthOfASecondLaterAndLogsOneRetry) {
    const SwitchTiming retry = AfterCrash(true);
    ASSERT_GE(retry.reset, 0);
    ASSERT_GE(retry.level, retry.reset);
    EXPECT_EQ(retry.retryEvents, 1);
    EXPECT_TRUE(FieldsAre({{"GameplayManager.reset", "false"}, {"SwitchLevelPanel.active", "false"}}));

    RestartGame();
    const SwitchTiming next = AfterCrash(false);
    ASSERT_GE(next.reset, 0);
    ASSERT_GE(next.level, next.reset);
    EXPECT_EQ(next.retryEvents, 0);
    // Retry waits 0.2 s before its reset and 0.3 s after it; Next resets at once and waits 0.2 s.
    EXPECT_EQ(retry.reset - next.reset, 12);
    EXPECT_EQ(retry.level - next.level, 18);
}

TEST_F(NextAndRetry, HomeReturnsToTheMenuWithTheMenuMusic) {
    CrashANormalLevel();
    UntilLevelEndButtons();
    ASSERT_EQ(Run("press HomeButton"), "ok");
    // Under the cover the level music goes on; the menu music comes with the uncovering.
    ASSERT_TRUE(FramesUntil([&] { return Is("MenuPanel.active"); }, 60 * 2));
    EXPECT_TRUE(FieldsAre({{"SwitchLevelPanel.active", "false"}, {"IngamePanel.active", "true"}}));
    ASSERT_TRUE(FramesUntil([&] { return !Is("transitionPanel.active"); }, 60 * 3));
    EXPECT_TRUE(FieldsAre({{"AudioManager.musicClip", "music_menu"},
                           {"ActionManager.buttonPressed", "false"},
                           {"GameplayManager.reset", "false"}}));
    // The top bar has slid out of sight.
    const engine::Vec2 top = ActionManager::Instance()->inGameTopPanel->positionInParent;
    EXPECT_EQ(top.x, 0.0f);
    EXPECT_EQ(top.y, 400.0f);
    EXPECT_EQ(Run("press PressPlay"), "ok");
}

class BackKey : public ScreenFixture {};

TEST_F(BackKey, OnTheMenuOpensTheQuitPanelOnce) {
    Run("seconds 1");
    Run("key escape");
    EXPECT_EQ(Get("QuitPanel.active"), "true");
    Run("seconds 0.3");
    EXPECT_EQ(Float("QuitPanel.scaleX"), 1.0f);
    Run("key escape");
    Run("frames 3");
    EXPECT_EQ(Float("QuitPanel.scaleX"), 1.0f);
    ASSERT_EQ(Run("press OnCancelQuiting"), "ok");
    Run("seconds 0.3");
    EXPECT_EQ(Get("QuitPanel.active"), "false");
    EXPECT_FALSE(game().quitRequested());
}

TEST_F(BackKey, ConfirmingTheQuitPanelQuits) {
    Run("seconds 1");
    Run("key escape");
    Run("seconds 0.3");
    ASSERT_EQ(Run("press OnQuitPressed"), "ok");
    Run("seconds 0.3");
    EXPECT_TRUE(game().quitRequested());
}

TEST_F(BackKey, WithTheShopOpenClosesTheShopInstead) {
    Run("seconds 1");
    ASSERT_EQ(Run("press OnPressStore"), "ok");
    Run("seconds 0.3");
    ASSERT_EQ(Get("ShopPanel.active"), "true");
    Run("key escape");
    Run("seconds 0.3");
    EXPECT_TRUE(FieldsAre({{"ShopPanel.active", "false"},
                           {"QuitPanel.active", "false"},
                           {"ActionManager.buttonPressed", "false"}}));
}

TEST_F(BackKey, IsIgnoredWhileALevelPlays) {
    Run("seconds 1");
    PlayUntilPlaying();
    Run("key escape");
    Run("seconds 0.5");
    EXPECT_TRUE(FieldsAre({{"QuitPanel.active", "false"}, {"MenuPanel.active", "false"}}));
}

TEST_F(BackKey, AfterAFailedLevelGoesHome) {
    CrashANormalLevel();
    UntilLevelEndButtons();
    Run("key escape");
    ASSERT_TRUE(FramesUntil([&] { return Is("MenuPanel.active"); }, 60 * 2));
    EXPECT_TRUE(FieldsAre({{"SwitchLevelPanel.active", "false"}, {"QuitPanel.active", "false"}}));
}

TEST_F(BackKey, IsIgnoredOnThePanelAfterAWin) {
    // A won level keeps playing until the switch, so only the panel's buttons lead on.
    Run("seconds 1");
    ASSERT_EQ(Run("press PressPlay"), "ok");
    ASSERT_TRUE(FollowHintsToTheEnd());
    UntilLevelEndButtons();
    Run("key escape");
    Run("seconds 1");
    EXPECT_TRUE(FieldsAre({{"SwitchLevelPanel.active", "true"},
                           {"MenuPanel.active", "false"},
                           {"QuitPanel.active", "false"},
                           {"ActionManager.buttonPressed", "false"}}));
}

// The low-star pop-up, grown to full size on the menu.
class PopUpFixture : public ScreenFixture {
protected:
    void OpenLowStarPopUp() {
        Run("seconds 1");
        ActionManager::Instance()->ShowLowCoinPopUp();
        Run("seconds 0.3");
    }
    // Closed, with no shop opened and the input lock released.
    ::testing::AssertionResult ClosedWithNoShop() {
        return FieldsAre({{"lowCoinWarning.active", "false"},
                          {"ShopPanel.active", "false"},
                          {"ActionManager.buttonPressed", "false"}});
    }
};

class LowStarPopUp : public PopUpFixture {};

TEST_F(LowStarPopUp, GetStarsClosesThePopUpThenOpensTheBank) {
    OpenLowStarPopUp();
    ASSERT_EQ(Float("lowCoinWarning.scaleX"), 1.0f);
    const int effects = EffectsPlayed();
    ASSERT_EQ(Run("press OnPressGetCoins"), "ok");
    EXPECT_EQ(Get("ActionManager.buttonPressed"), "true");
    Run("seconds 0.25");
    EXPECT_TRUE(FieldsAre({{"lowCoinWarning.active", "false"}, {"ShopPanel.active", "true"}}));
    Run("seconds 0.3");
    EXPECT_EQ(Float("ShopPanel.scaleX"), 1.0f);
    EXPECT_EQ(Get("ActionManager.buttonPressed"), "false");
    // Only the shop's opening sounds.
    EXPECT_EQ(EffectsPlayed() - effects, 1);
}

TEST_F(LowStarPopUp, CloseReleasesTheLockSilently) {
    OpenLowStarPopUp();
    const int effects = EffectsPlayed();
    ASSERT_EQ(Run("press CloseShowLowCoinPopUp"), "ok");
    Run("seconds 0.3");
    EXPECT_TRUE(ClosedWithNoShop());
    EXPECT_EQ(EffectsPlayed(), effects);
}

// The level switches cancel every running tween and run its completion at once; a completion
// run that way must not open a screen or start a level, and must not keep the input lock.
class CancelAll : public PopUpFixture {};

TEST_F(CancelAll, AClosingPopUpOpensNoShopAndLeavesNoLock) {
    OpenLowStarPopUp();
    ASSERT_EQ(Run("press OnPressGetCoins"), "ok");
    ActionManager::Instance()->ShowAlertCanvas(false);
    Run("seconds 0.5");
    EXPECT_TRUE(ClosedWithNoShop());
}

TEST_F(CancelAll, AClosingDefaulterGuideStartsNoLevelAndLeavesNoLock) {
    Run("seconds 1");
    ActionManager* screens = ActionManager::Instance();
    screens->ShowGameTypeInfo();
    Run("seconds 0.3");
    ASSERT_EQ(Run("press OnPressOk"), "ok");
    const int levels = LevelsLoaded();
    ASSERT_EQ(Run("press OnPressOk"), "ok");
    screens->ShowAlertCanvas(false);
    Run("seconds 2");
    EXPECT_EQ(LevelsLoaded(), levels);
    EXPECT_TRUE(FieldsAre({{"GuideObj2.active", "false"},
                           {"MenuPanel.active", "true"},
                           {"ActionManager.buttonPressed", "false"}}));
}

}  // namespace
