// The level-end panel's texts, face and rewarded-ad offer for each outcome, and its buttons after
// the star count, after an ad and when a new level type has become affordable.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/core/GameplayManager.h"
#include "game/levels/LevelManager.h"
#include "game/player/CarManager.h"
#include "game/services/AdManager.h"
#include "game/ui/ActionManager.h"
#include "tests/ui/ScreenTestSupport.h"

namespace {

using screentest::ScreenFixture;

// Checks the level-end panel at two levels: what one call writes on it, and how its buttons behave
// over time. The first part sets the outcome straight on the gameplay, level and car singletons,
// fills the panel with marker values, calls the description method once and compares what changed
// with a table row. The second part opens the panel by hand, starts the button animations and lets
// the frame loop run until they settle. In both, the state has to be in place before the panel
// method is called, since the method reads it then.
enum class Headline { Praise, Lose, Missed, Unchanged };
enum class AdOffer { Shown, Hidden, Unchanged };

// One outcome and what the panel should show for it. `learning` is stored inverted: true writes 0
// to the level type's Learning preference, so LearningWon runs "prefs set Learning1 0".
struct PanelCase {
    const char* name;
    bool complete;
    bool failed;
    bool learning;
    int levelType;
    bool missed;
    bool adReady;
    Headline headline;
    const char* subline;
    int face;  // -1: unchanged
    AdOffer ad;
};

// Put in both labels before the call, so a text left alone can be told from one written. The
// Neither row expects it back in the headline and the subline.
constexpr const char* kUnset = "(unset)";

class PanelTexts : public ScreenFixture, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelTexts, FollowTheFirstMatchingRow) {
    const PanelCase& c = GetParam();
    Run(c.adReady ? "ad mode ready" : "ad mode none");
    Run("prefs set Learning" + std::to_string(c.levelType) + (c.learning ? " 0" : " 1"));
    Run("seconds 3");  // long enough for a house ad to load
    ActionManager* screens = ActionManager::Instance();
    GameplayManager* game = GameplayManager::Instance();
    LevelManager* levels = LevelManager::Instance();
    // Set after the last wait: no frame runs between here and the call under test, so the frame
    // loop can't change the outcome first.
    game->levelComplete = c.complete;
    game->levelFailed = c.failed;
    levels->levelType = c.levelType;
    // Comes back as the text "4" in `starsToCollect` when the offer is made.
    levels->star = 4;
    CarManager::Instance()->defaulterMissed = c.missed;
    ASSERT_EQ(AdManager::Instance()->IsRewardedAdReady(), c.adReady);

    screens->switchPanelAwsmText->text = kUnset;
    screens->switchPanelStreak2->text = kUnset;
    const engine::SpriteId unsetFace = 12345;
    screens->nextRetryImg->sprite = unsetFace;
    // Shown beforehand, so a Hidden row passes only if the call really hides the button.
    screens->rewardedAdButton->owner().SetShown(true);

    screens->SetSwitchPanelDescriptions();

    const std::string headline = screens->switchPanelAwsmText->text;
    switch (c.headline) {
        case Headline::Praise:
            // Any entry of the list will do, so the test holds whichever praise is picked.
            EXPECT_NE(std::find(screens->praise.begin(), screens->praise.end(), headline),
                      screens->praise.end())
                << headline;
            break;
        case Headline::Lose:
            EXPECT_NE(std::find(screens->loseMessage.begin(), screens->loseMessage.end(), headline),
                      screens->loseMessage.end())
                << headline;
            break;
        case Headline::Missed:
            EXPECT_EQ(headline, "!Missed!");
            break;
        case Headline::Unchanged:
            EXPECT_EQ(headline, kUnset);
            break;
    }
    EXPECT_EQ(screens->switchPanelStreak2->text, c.subline);
    // The sign is tested before the index is used: -1 cast to size_t would point far past the end
    // of `imgs`.
    EXPECT_EQ(screens->nextRetryImg->sprite,
              c.face < 0 ? unsetFace : screens->imgs[static_cast<std::size_t>(c.face)]);
    const bool adShown = screens->rewardedAdButton->owner().shownSelf();
    // Shown and Unchanged both leave the button visible; only the star count checked next tells
    // them apart.
    EXPECT_EQ(adShown, c.ad != AdOffer::Hidden);
    if (c.ad == AdOffer::Shown) {
        EXPECT_EQ(screens->starsToCollect->text, "4");
    }
}

// The two PoliceMissed rows differ only in the ad: with one ready the subline is a single space
// and the offer shows, without one it reads "Level Complete" and the offer is hidden.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, PanelTexts,
    ::testing::Values(PanelCase{"LearningWon", true, false, true, 1, false, true, Headline::Praise,
                                "Streak Complete", 0, AdOffer::Unchanged},
                      PanelCase{"PoliceMissedAdReady", true, false, false, 5, true, true, Headline::Missed,
                                " ", 0, AdOffer::Shown},
                      PanelCase{"PoliceMissedNoAd", true, false, false, 5, true, false, Headline::Missed,
                                "Level Complete", 0, AdOffer::Hidden},
                      PanelCase{"DefaulterClean", true, false, false, 5, false, true, Headline::Praise,
                                "Level Complete", 0, AdOffer::Unchanged},
                      PanelCase{"NormalWon", true, false, false, 2, false, true, Headline::Praise,
                                "Level Complete", 0, AdOffer::Unchanged},
                      PanelCase{"Failed", false, true, false, 3, false, true, Headline::Lose, "Try Again", 1,
                                AdOffer::Hidden},
                      PanelCase{"Neither", false, false, false, 1, false, true, Headline::Unchanged, kUnset,
                                -1, AdOffer::Unchanged}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

class PanelButtons : public ScreenFixture {
protected:
    ActionManager* screens() { return ActionManager::Instance(); }
    // The level-end panel lies over the in-game screen, as it does when a level ends.
    void OpenPanel() {
        screens()->MenuPanel->SetShown(false);
        screens()->IngamePanel->SetShown(true);
        screens()->SwitchLevelPanel->SetShown(true);
        screens()->SwitchLevelPanel->transform().SetLocalScale({1, 1, 1});
    }
    // The wait lets the scaling finish, because the checks that follow compare scales exactly.
    void ShowButtonsAndSettle() {
        screens()->ShowSwitchUIButtons();
        Run("seconds 0.4");
    }
    // Home and Next/Retry both stand at this width.
    ::testing::AssertionResult ButtonsAreScaledTo(float width) {
        // Compared without a tolerance, so a button still in mid-animation fails.
        const float home = Float("HomeButton.scaleX");
        const float next = Float("NextretryButton.scaleX");
        if (home == width && next == width) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "HomeButton " << home << ", NextretryButton " << next << ", expected " << width;
    }
};

TEST_F(PanelButtons, ANewLevelTypeOffersOnlyTheWayHome) {
    Run("seconds 1");
    OpenPanel();
    GameplayManager::Instance()->newTypeUnlocked = true;
    ShowButtonsAndSettle();
    EXPECT_EQ(Float("SecondaryHomeButton.scaleX"), 1.0f);
    EXPECT_TRUE(FieldsAre({{"SecondaryHomeButton.activeInHierarchy", "true"},
                           {"HomeButton.active", "false"},
                           {"NextretryButton.active", "false"}}));
    // Home then shows the new-level-type hint on the menu.
    ASSERT_EQ(Run("press SecondaryHomeButton"), "ok");
    // Gives the way home up to 120 frames, and stops at the first one with the menu shown.
    ASSERT_TRUE(FramesUntil([&] { return Is("MenuPanel.active"); }, 60 * 2));
    EXPECT_EQ(Get("GuideObj.active"), "true");
}

TEST_F(PanelButtons, ButtonsGrowBackAfterAnAdAndTheOfferGoes) {
    Run("seconds 1");
    OpenPanel();
    LevelManager::Instance()->levelType = 5;
    CarManager::Instance()->defaulterMissed = true;
    ShowButtonsAndSettle();
    EXPECT_EQ(Get("rewardedAdButton.active"), "true");
    EXPECT_EQ(Float("HomeButton.scaleX"), 1.0f);

    // The ad starts: Home and Next/Retry fold away.
    screens()->adWatched = true;
    screens()->WatchingAd();
    Run("seconds 0.3");
    EXPECT_TRUE(ButtonsAreScaledTo(0.0f));
    // `adWatched` is still true here, which is what makes this second showing drop the offer that
    // the first one made.
    ShowButtonsAndSettle();
    EXPECT_TRUE(ButtonsAreScaledTo(1.0f));
    EXPECT_EQ(Get("rewardedAdButton.active"), "false");
}

TEST_F(PanelButtons, AnAdThatEndsAtOnceStillLeavesTheButtonsFullSize) {
    // An ad that fails (or is skipped) in the frame it started: the fold-away must not win.
    Run("seconds 1");
    OpenPanel();
    screens()->adWatched = true;
    screens()->WatchingAd();
    // No frame runs between the fold-away and this call, so both animations are pending on the
    // same buttons and the later one has to decide the final scale.
    screens()->ShowSwitchUIButtons();
    Run("seconds 0.5");
    EXPECT_TRUE(ButtonsAreScaledTo(1.0f));
}

TEST_F(PanelButtons, OneRewardedAdPressStartsOneAdHoweverOftenThePanelOpened) {
    Run("ad mode ready");
    Run("prefs set Learning1 1");
    Run("seconds 3");
    // The same state as the PoliceMissedAdReady row, so each call below makes the offer.
    GameplayManager::Instance()->levelComplete = true;
    LevelManager::Instance()->levelType = 5;
    CarManager::Instance()->defaulterMissed = true;
    // Were a press handler added on each call, the single press below would start three ads and
    // the event count would be 3 instead of 1.
    for (int i = 0; i < 3; ++i) screens()->SetSwitchPanelDescriptions();
    OpenPanel();
    ASSERT_EQ(Get("rewardedAdButton.activeInHierarchy"), "true");
    ASSERT_EQ(Run("press rewardedAdButton"), "ok");
    // The house ad reports its start on the next pump.
    Run("seconds 0.5");
    EXPECT_EQ(Get("ActionManager.adWatched"), "true");
    EXPECT_EQ(AnalyticsEvents("WatchAdForCoin"), 1);
}

}  // namespace
