// The level-end ad after a police vehicle got away: what each result leaves of the offer, and the
// stars reaching the account at the reward, before the count on the panel.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelManager.h"
#include "game/player/CarManager.h"
#include "game/ui/ActionManager.h"
#include "tests/ui/ScreenTestSupport.h"

namespace {

class LevelEndAdResults : public screentest::ScreenFixture {
protected:
    // A won type-5 level with 6 stars in which a police vehicle got away: the panel offers the ad.
    void OpenMissedPanel(const std::string& mode) {
        Run("ad mode " + mode);
        Run("prefs set Learning1 1");
        Run("prefs set CollectedStars 30");
        Run("seconds 3");
        ActionManager* screens = ActionManager::Instance();
        GameplayManager::Instance()->levelComplete = true;
        LevelManager::Instance()->levelType = 5;
        LevelManager::Instance()->star = 6;
        CarManager::Instance()->defaulterMissed = true;
        screens->MenuPanel->SetShown(false);
        screens->IngamePanel->SetShown(true);
        screens->SwitchLevelPanel->SetShown(true);
        screens->SwitchLevelPanel->transform().SetLocalScale({1, 1, 1});
        screens->SetSwitchPanelDescriptions();
    }
    // What the save file holds now, read beside the game.
    int StarsOnDisk() {
        engine().prefs().WaitForWrites();
        engine::PrefsStore beside;
        beside.Open(dataDir().str());
        return beside.GetInt("CollectedStars", 0);
    }
};

TEST_F(LevelEndAdResults, AFailedAdKeepsTheOfferASkippedOneEndsItAFinishedOnePaysAtTheReward) {
    struct Case {
        const char* mode;
        bool offerStays;
        int starsAfter;
    };
    const Case cases[] = {{"fail", true, 30}, {"skip", false, 30}, {"ready", false, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        RestartGame();
        OpenMissedPanel(c.mode);
        ASSERT_EQ(Get("rewardedAdButton.activeInHierarchy"), "true");
        ASSERT_EQ(Run("press rewardedAdButton"), "ok");
        // An error or a skip comes on the next pump; a watched ad after its 5 s, and the reward
        // is in the file before the count has moved the labels by more than a star.
        Run(std::string(c.mode) == "ready" ? "seconds 5.05" : "seconds 0.5");
        EXPECT_EQ(StarsOnDisk(), c.starsAfter);
        Run("seconds 1");
        EXPECT_EQ(Get("rewardedAdButton.activeInHierarchy"), c.offerStays ? "true" : "false");
        EXPECT_EQ(Get("HomeButton.activeInHierarchy"), "true") << "the panel has its way out";
        EXPECT_EQ(Run("prefs get CollectedStars"), std::to_string(c.starsAfter)) << "counted once";
        if (c.offerStays) {
            Run("ad mode ready");
            ASSERT_EQ(Run("press rewardedAdButton"), "ok") << "another try";
            Run("seconds 6");
            EXPECT_EQ(StarsOnDisk(), 36) << "the second try pays the level's stars";
        }
    }
}

}  // namespace
