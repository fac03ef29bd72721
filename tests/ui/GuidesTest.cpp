// The objective card, the tutorial hand of the first learning level, and the DEFAULTER guide.
#include <gtest/gtest.h>

#include <string>

#include "game/core/GameplayManager.h"
#include "game/ui/ActionManager.h"
#include "tests/ui/ScreenTestSupport.h"

namespace {

using screentest::ScreenFixture;

// Drives the running game with driver commands and compares named scene fields with expected
// values. The objective cases write their saved settings first, restart the game and then measure
// in frames how long the card stands before play begins. The tutorial tests play on until a hint
// is pending and check whether the level waits for the shown swipe. The last test opens the
// two-page guide directly and presses through it until a level loads. Frame limits such as 60 * 3
// count 60 frames to the second.
struct ObjectiveCase {
    const char* name;
    int levelType;
    bool learningDone;
    const char* objective;
    const char* title;
};

class Objective : public ScreenFixture, public ::testing::WithParamInterface<ObjectiveCase> {};

TEST_P(Objective, CardNamesTheGoalAndFoldsAwayBeforeTheCarsMove) {
    const ObjectiveCase& c = GetParam();
    const std::string type = std::to_string(c.levelType);
    // The settings go in before the restart, so the level type is taken from storage as on a
    // normal launch. The assertion on LevelManager.levelType below confirms that this worked
    // before anything else is judged.
    Run("prefs set LastType " + type);
    Run("prefs set levelType" + type + " 1");
    // For a learning case the key is not written at all, so the card is tested with that setting
    // absent rather than set to 0.
    if (c.learningDone) Run("prefs set Learning" + type + " 1");
    RestartGame();
    Run("seconds 1");
    ASSERT_EQ(Get("LevelManager.levelType"), type);
    ASSERT_EQ(Run("press PressPlay"), "ok");
    ASSERT_TRUE(FramesUntil([&] { return Is("ObjectivePanel.active"); }, 60 * 3));
    EXPECT_TRUE(FieldsAre({{"levelObjectiveTxt.text", c.objective}, {"levelNumberText.text", c.title}}));
    Run("seconds 0.3");
    EXPECT_EQ(Float("ObjectivePanel.scaleY"), 1.0f);
    // 2.5 s shown (the opening inside it), 0.2 s folding; only then do the cars drive in.
    const int shown = CountFramesUntil([&] { return !Is("ObjectivePanel.active"); }, 60 * 4);
    // The 0.3 s run above used 18 frames before counting began, so they are added back: 2.5 s +
    // 0.2 s = 2.7 s, or 162 frames.
    EXPECT_NEAR(shown + 18, 162, 3);
    // Checked in the very frame the card goes away: the level must not be playing yet, and the
    // next line then gives the drive-in up to 4 s.
    EXPECT_EQ(Get("GameplayManager.isPlaying"), "false");
    EXPECT_TRUE(FramesUntil([&] { return Is("GameplayManager.isPlaying"); }, 60 * 4));
}

INSTANTIATE_TEST_SUITE_P(
    LevelTypes, Objective,
    ::testing::Values(ObjectiveCase{"SameLaneLearning", 1, false, "Complete Streak", "Learning"},
                      ObjectiveCase{"SingleLaneNormal", 3, true, "Avoid traffic", "Level 1"},
                      ObjectiveCase{"MixLaneLearning", 4, false, "Complete Streak", "Learning"},
                      ObjectiveCase{"Defaulter", 5, false, "Kick out police vehicles", "Level 1"}),
    [](const ::testing::TestParamInfo<ObjectiveCase>& info) { return std::string(info.param.name); });

class TutorialHand : public ScreenFixture {
protected:
    // Plays from the menu until a hint is pending.
    void UntilHint() {
        Run("seconds 1");
        ASSERT_EQ(Run("press PressPlay"), "ok");
        ASSERT_TRUE(FramesUntil([&] { return Is("GameplayManager.activateHelper"); }, 60 * 30));
        Frames(2);
    }
    // "down" and any unknown word both end at "up", so callers have to pass a real direction.
    static std::string Opposite(const std::string& dir) {
        if (dir == "left") return "right";
        if (dir == "right") return "left";
        if (dir == "up") return "down";
        return "up";
    }
};

TEST_F(TutorialHand, FirstLearningLevelHoldsStillUntilTheShownSwipe) {
    UntilHint();
    EXPECT_TRUE(FieldsAre({{"GameplayManager.gamePaused", "true"},
                           {"swipeInstructionText.activeInHierarchy", "true"},
                           {"swipeInstructionText/tutorialHand.active", "true"}}));
    const std::string dir = HintedSwipe();
    // Without a direction the swipes below would be meaningless, so the test stops here and prints
    // the instruction it could not read.
    ASSERT_FALSE(dir.empty()) << Get("swipeInstructionText.text");

    // The clock is kept as text and compared exactly, so even one frame of game time during the
    // hold would show.
    const std::string clock = Get("TimeManager.gameTime");
    // The wrong swipe comes first: it must neither release the hold nor let time run. Only then is
    // the shown one tried.
    Run("swipe " + Opposite(dir));
    Run("frames 20");
    EXPECT_TRUE(FieldsAre({{"GameplayManager.gamePaused", "true"}, {"TimeManager.gameTime", clock}}));

    Run("swipe " + dir);
    Run("frames 2");
    EXPECT_TRUE(
        FieldsAre({{"GameplayManager.gamePaused", "false"}, {"GameplayManager.activateHelper", "false"}}));
}

TEST_F(TutorialHand, SecondLearningLevelShowsTheInstructionOnly) {
    // Later learning levels give hints only when the scene asks for help in every level.
    Run("prefs set TWO_SAME_LANE_ 2");
    RestartGame();
    // Set after the restart, so that the flag lands on the manager that runs the level.
    GameplayManager::Instance()->askedForHelp = true;
    UntilHint();
    EXPECT_TRUE(FieldsAre({{"swipeInstructionText.activeInHierarchy", "true"},
                           {"swipeInstructionText/tutorialHand.active", "false"},
                           {"GameplayManager.gamePaused", "false"}}));
}

class DefaulterGuide : public ScreenFixture {};

TEST_F(DefaulterGuide, TwoPagesThenTheLevelStarts) {
    Run("seconds 1");
    ActionManager* screens = ActionManager::Instance();
    screens->ShowGameTypeInfo();
    Run("seconds 0.3");
    EXPECT_EQ(Float("GuideObj2.scaleX"), 1.0f);
    EXPECT_TRUE(FieldsAre({{"GuideObj2.active", "true"},
                           {"typeInfoText.text", screens->defaulterDescription.at(0)},
                           {"menuHand.active", "false"}}));

    // No frames are run between this press and the check, so the second page has to be in place
    // once the press returns.
    ASSERT_EQ(Run("press OnPressOk"), "ok");
    EXPECT_TRUE(FieldsAre(
        {{"typeInfoText.text", screens->defaulterDescription.at(1)}, {"GuideObj2.active", "true"}}));

    // Taken before the second press, so the wait below sees a level that this press started and
    // not an earlier one.
    const int levels = LevelsLoaded();
    ASSERT_EQ(Run("press OnPressOk"), "ok");
    Run("seconds 0.25");
    EXPECT_EQ(Get("GuideObj2.active"), "false");
    ASSERT_TRUE(FramesUntil([&] { return LevelsLoaded() > levels; }, 60 * 2));
    EXPECT_EQ(Get("MenuPanel.active"), "false");
    // Pages are counted once per run: the guide does not come back to page 0 by itself.
    EXPECT_EQ(Get("ActionManager.InfoNo"), "2");
}

}  // namespace
