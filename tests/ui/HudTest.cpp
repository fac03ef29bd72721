// The in-game feedback on the real frame loop: flying stars from the pool to the counter, the
// license flash, and the menu star total that the shop's closing refreshes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/Physics.h"
#include "engine/Scene.h"
#include "game/levels/LevelManager.h"
#include "game/player/CarController.h"
#include "game/player/CarManager.h"
#include "game/ui/ActionManager.h"
#include "tests/ui/ScreenTestSupport.h"

namespace {

using screentest::ScreenFixture;

class Hud : public ScreenFixture {
protected:
    // Picks up `n` road stars with the left car in this frame, as its contacts would.
    void PickUpStars(int n) {
        CarController* car = CarManager::Instance()->leftCarContoller.get();
        ASSERT_NE(car, nullptr);
        // Far off the road, so only these calls make contacts.
        engine::GameObject& star = scene().CreateObject("roadStar");
        star.tag = "Star";
        star.transform().SetPosition({-500, -500, 0});
        auto& box = star.AddComponent<engine::BoxTrigger>();
        for (int i = 0; i < n; ++i) {
            star.SetShown(true);
            car->OnTriggerBegin(box);
        }
    }
    // The menu's star total, on its label and in the screens' count.
    ::testing::AssertionResult MenuShowsStars(std::string_view total) {
        return FieldsAre({{"totalStarText.text", total}, {"ActionManager.totalGameStar", total}});
    }
};

TEST_F(Hud, ElevenQuickPickupsFlyTenStarsAndCountEleven) {
    CrashANormalLevel();
    Run("seconds 1.5");
    const int before = LevelManager::Instance()->star;
    PickUpStars(11);
    Run("frames 1");
    EXPECT_EQ(Run("count starUI"), "10");
    EXPECT_EQ(LevelManager::Instance()->star, before + 11);
    // Each lands after half a second, goes back to the pool, and the counter shows the total.
    Run("seconds 0.6");
    EXPECT_EQ(Run("count starUI"), "0");
    EXPECT_EQ(Get("starCountShow.text"), std::to_string(before + 11));
    PickUpStars(1);
    Run("frames 1");
    EXPECT_EQ(Run("count starUI"), "1");
}

TEST_F(Hud, ResettingThePoolDestroysAStarStillInFlight) {
    CrashANormalLevel();
    Run("seconds 1.5");
    PickUpStars(1);
    ActionManager* screens = ActionManager::Instance();
    const engine::Ref<engine::GameObject> flying = screens->uiStarPool.at(0);
    ASSERT_TRUE(flying.get() != nullptr && flying.get()->shownSelf());
    screens->ResetPooledStars();
    Run("frames 1");
    EXPECT_EQ(flying.get(), nullptr);
    EXPECT_TRUE(screens->uiStarPool.empty());
}

TEST_F(Hud, LicenseFlashGoesCyanAndBackThenHides) {
    Run("seconds 1");
    ActionManager* screens = ActionManager::Instance();
    screens->IngamePanel->SetShown(true);
    screens->LicenseCollectEffectCanvas(true);
    EXPECT_EQ(Get("alertObj.active"), "true");
    Run("seconds 0.2");
    EXPECT_NEAR(Float("l_Alert.alpha"), screens->cyanDark.a, 0.02f);
    EXPECT_NEAR(Float("r_alert.alpha"), screens->cyanDark.a, 0.02f);
    Run("seconds 0.25");
    EXPECT_EQ(Get("alertObj.active"), "false");
    EXPECT_NEAR(Float("l_Alert.alpha"), screens->cyanLite.a, 0.02f);
}

TEST_F(Hud, TheFirstMenuShowsTheSavedStarTotal) {
    Run("prefs set CollectedStars 500");
    RestartGame();
    Run("seconds 1");
    EXPECT_TRUE(MenuShowsStars("500"));
}

TEST_F(Hud, ClosingTheShopShowsTheStoredStarTotalOnTheMenu) {
    Run("seconds 1");
    ASSERT_EQ(Get("totalStarText.text"), "0");
    Run("prefs set CollectedStars 42");
    ASSERT_EQ(Run("press OnPressStore"), "ok");
    Run("seconds 0.3");
    EXPECT_EQ(Get("storeCoinText.text"), "42");
    ASSERT_EQ(Run("press OnCloseStore"), "ok");
    Run("seconds 0.3");
    EXPECT_TRUE(MenuShowsStars("42"));
}

}  // namespace
