// Buying level types with stars on the menu's carousel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/levels/LevelManager.h"
#include "game/shop/StarPurchase.h"
#include "tests/services/AnalyticsLog.h"
#include "tests/shop/ShopFixture.h"

namespace {

// Each test plays the menu through driver commands: it starts on a prepared save, presses a card,
// lets game time run, then compares stored prefs, shown labels and logged events. StartWith has to
// come first, because it replaces the save folder and restarts the game.
class LevelTypePurchaseTest : public shoptest::ShopFixture {
protected:
    // A level start may be logged under either name, so both are added up. Data() is the folder of
    // the latest StartWith, which keeps starts from an earlier case out of the count.
    int LevelStarts() {
        const auto events = servicestest::ReadEvents(Data());
        return servicestest::CountEvents(events, "StreakStarted") +
               servicestest::CountEvents(events, "LevelStarted");
    }
    // The carousel swiped on from the first level type to the second.
    void SwipeToTypeTwo() {
        // A failed ASSERT returns from this helper only, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(Run("drag LevelTypeCarousel -300"), "ok");
        Run("seconds 1");
    }
};

TEST_F(LevelTypePurchaseTest, LevelTypeTwoCosts300StarsAndStartsItsFirstLearningLevel) {
    // The body runs twice, each time on a fresh save: first with 300 stars, then with 299.
    AtPriceAndAStarShort(300, [&](bool enough) {
        ASSERT_NO_FATAL_FAILURE(SwipeToTypeTwo());
        ASSERT_EQ(Get("LevelManager.levelType"), "2");
        ExpectReplies({{"get LevelTypeCard2/priceText.text", "300"},
                       {"get LevelTypeCard2/playButton.active", "false"}});
        ASSERT_EQ(Run("press LevelTypeCard2/button"), "ok");
        if (enough) {
            // Stored before the count has run.
            EXPECT_EQ(Run("prefs get levelType2"), "1");
            // Stars() reads the stored pref, not the label, so it is already 300 - 300 = 0 while
            // the label may still be counting.
            EXPECT_EQ(Stars(), 0);
            Run("seconds 0.6");
            ExpectReplies({{"get totalStarText.text", "0"}, {"prefs get LevelPurchaseTut", "1"}});
            Run("seconds 3");
            EXPECT_EQ(Get("MenuPanel.active"), "false");
            const auto events = servicestest::ReadEvents(Data());
            const auto* started = servicestest::LastEvent(events, "StreakStarted");
            ASSERT_NE(started, nullptr);
            EXPECT_EQ(started->params.at("LevelType"), "2");
            EXPECT_EQ(started->params.at("Level"), "1");
        } else {
            Run("seconds 0.6");
            ExpectReplies({{"get lowCoinWarning.active", "true"}, {"prefs get levelType2", "0"}});
            EXPECT_EQ(Stars(), 299);
            // The same wait as after a successful purchase, so a level wrongly started with a
            // delay would show up here.
            Run("seconds 3");
            EXPECT_EQ(Get("MenuPanel.active"), "true");
            EXPECT_EQ(LevelStarts(), 0);
        }
    });
}

TEST_F(LevelTypePurchaseTest, ASecondBuyPressDuringTheCountChargesNothingAndStartsNoSecondLevel) {
    // 1000 stars would pay for a second purchase too, so a repeated charge would show as 400
    // rather than be refused for lack of stars.
    StartWith({{"CollectedStars", 1000}});
    ASSERT_NO_FATAL_FAILURE(SwipeToTypeTwo());
    ASSERT_EQ(Run("press LevelTypeCard2/button"), "ok");
    // Ten frames of 1/60 s are about 0.17 s, well inside the 0.6 s the other tests allow for the
    // count.
    Run("frames 10");
    ASSERT_EQ(Run("press LevelTypeCard2/button"), "ok");
    // Play is refused (the shown type was locked when the menu came up) or held off by the
    // purchase until its level is running; either way it starts nothing.
    Run("press PressPlay");
    Run("seconds 4");
    EXPECT_EQ(Stars(), 700);
    EXPECT_EQ(LevelStarts(), 1);
}

TEST_F(LevelTypePurchaseTest, APurchaseChargesTheAccountEvenWhenTheMenuTotalLagsBehindIt) {
    StartWith({{"CollectedStars", 290}});
    // Stars arrive without the menu hearing of it (the menu total still reads 290).
    LevelManager::Instance()->SetTotalStar(355);
    // The test proves something only while the two totals differ: 290 would not cover the price of
    // 300, 355 does.
    ASSERT_EQ(Get("ActionManager.totalGameStar"), "290");
    ASSERT_NO_FATAL_FAILURE(SwipeToTypeTwo());
    ASSERT_EQ(Run("press LevelTypeCard2/button"), "ok");
    Run("seconds 0.6");
    EXPECT_EQ(Stars(), 55);  // not 290 - 300
    EXPECT_EQ(Get("totalStarText.text"), "55");
}

TEST_F(LevelTypePurchaseTest, BuyingThePoliceTypeStartsALevelAndReArmsItsItemAt60) {
    // With LastType 5 the menu comes up on that type, so no swipe is needed.
    StartWith({{"CollectedStars", 1800}, {"LastType", 5}});
    ASSERT_EQ(Get("LevelManager.levelType"), "5");
    EXPECT_EQ(Get("LevelTypeCard5/priceText.text"), "1800");
    ASSERT_EQ(Run("press LevelTypeCard5/button"), "ok");
    Run("seconds 0.6");
    EXPECT_EQ(Stars(), 0);
    EXPECT_EQ(Run("prefs get levelType5"), "1");
    Run("seconds 1");
    ExpectReplies(
        {{"get LevelTypeCard5/priceText.text", "60"}, {"get LevelTypeCard5/playButton.active", "false"}});
    // The label is only text; the price held by the purchase component is checked as well.
    auto* item = scene().FindAny("LevelTypeCard5")->FindOwn<StarPurchase>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemPrice, 60);
    Run("seconds 3");
    EXPECT_EQ(Get("MenuPanel.active"), "false");
    EXPECT_EQ(LevelStarts(), 1);
}

TEST_F(LevelTypePurchaseTest, AnUnlockedTypeShowsOnlyItsPlayButtonAndTheFirstTypeIsFree) {
    StartWith({{"levelType3", 1}});
    ExpectReplies({{"get LevelTypeCard3/button.active", "false"},
                   {"get LevelTypeCard3/priceText.active", "false"},
                   {"get LevelTypeCard3/playButton.active", "true"},
                   {"get LevelTypeCard1/playButton.active", "true"},
                   {"get LevelTypeCard1/button.active", "false"}});
    // These types have no unlock stored in this save, so they still show their prices.
    const std::pair<int, const char*> locked[] = {{2, "300"}, {4, "1200"}, {5, "1800"}};
    for (const auto& [type, price] : locked) {
        const std::string card = "LevelTypeCard" + std::to_string(type);
        EXPECT_EQ(Get(card + "/priceText.text"), price) << card;
        EXPECT_EQ(Get(card + "/playButton.active"), "false") << card;
    }
}

}  // namespace
