// The car shop, the track shop and the bank, played through the driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Render.h"
#include "engine/Ui.h"
#include "game/shop/ShopManager.h"
#include "scene/art/SpriteNames.h"
#include "tests/services/AnalyticsLog.h"
#include "tests/shop/ShopFixture.h"
#include "tests/support/CallSite.h"

namespace {

class ShopTest : public shoptest::ShopFixture {
protected:
    void OpenShop() {
        ASSERT_EQ(Run("press OnPressStore"), "ok");
        Run("seconds 0.3");
    }
    void OpenPage(const std::string& pageButton) {
        OpenShop();
        ASSERT_EQ(Run("press " + pageButton), "ok");
        Run("seconds 0.3");
    }
    engine::SpriteId PictureOf(const std::string& item) {
        engine::GameObject* o = game().FindActive(item);
        return o ? o->FindOwn<engine::Image>()->sprite : 0;
    }
    static engine::SpriteId Sprite(const char* name) { return engine::Sprites::Find(name); }
    // What an item shows: its price or "Select"/"Selected", and its picture.
    void ExpectItem(const std::string& item, const std::string& label, const char* picture,
                    testsupport::CallSite at = testsupport::CallSite::Here()) {
        ::testing::ScopedTrace trace(at.file, at.line, item);
        EXPECT_EQ(Get(item + "/button/buttonCost.text"), label);
        EXPECT_EQ(PictureOf(item), Sprite(picture));
    }
    // A purchase's two presses: the item (it becomes current and arms its button), then its button.
    ::testing::AssertionResult PressItemThenButton(const std::string& item) {
        for (const std::string& line : {"press " + item, "press " + item + "/button"}) {
            const std::string reply = Run(line);
            if (reply != "ok") return ::testing::AssertionFailure() << line << ": " << reply;
        }
        return ::testing::AssertionSuccess();
    }
    // The click and the purchase of one item are reported with its number, and the purchase
    // with nothing else (no price).
    void ExpectPurchaseReported(const std::string& clickedEvent, const std::string& boughtEvent,
                                const std::string& numberParam, const std::string& number) {
        const auto events = servicestest::ReadEvents(Data());
        const auto* clicked = servicestest::LastEvent(events, clickedEvent);
        const auto* bought = servicestest::LastEvent(events, boughtEvent);
        ASSERT_TRUE(clicked && bought);
        EXPECT_EQ(clicked->params.at(numberParam), number);
        EXPECT_EQ(bought->params.at(numberParam), number);
        EXPECT_EQ(bought->paramOrder, std::vector<std::string>{numberParam});
        EXPECT_EQ(bought->params.size(), 1u);
    }
};

TEST_F(ShopTest, FirstStartOfTheCarShopOwnsAndSelectsCarOneOnly) {
    Run("seconds 1.5");
    OpenPage("OpenCarShop");
    // By car number, as the price table is; car 1 is every player's first car.
    const char* prices[] = {"",     "Selected", "500",  "1000", "1000", "1800",
                            "1800", "2500",     "2500", "4000", "4000"};
    // Starts at 1 because prices[0] is only a filler that lets the car number serve as the index:
    // car 5 is prices[5], "1800".
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE("car " + std::to_string(n));
        const std::string item = "CarItem" + std::to_string(n);
        ExpectItem(item, prices[n],
                   n == 1 ? scene::sprites::kShopItemSelected : scene::sprites::kShopItemNotBought);
        EXPECT_EQ(Get(item + "/spriteButtonCover.active"), n == 1 ? "false" : "true");
    }
    // Car 1 is stored as owned without any purchase, and it is the current item before anything
    // has been pressed.
    ExpectReplies({{"prefs get Car_1", "1"},
                   {"get ShopManager.currentClicked", "1"},
                   {"get ShopManager.shopCarButtons", "10"}});
}

// The road every player starts on is theirs: it reads "Selected", with no lock and no price.
TEST_F(ShopTest, FirstStartOfTheTrackShopOwnsAndSelectsRoadOne) {
    StartWith({{"CollectedStars", 40}});
    OpenPage("OpenTrackShop");
    ExpectItem("RoadItem1", "Selected", scene::sprites::kShopItemSelected);
    ExpectReplies({{"prefs get Road_1", "1"},
                   {"get RoadItem1/spriteButtonCover.active", "false"},
                   {"get RoadItem2/button/buttonCost.text", "500"},
                   {"get RoadItem2/spriteButtonCover.active", "true"}});
    ASSERT_EQ(Run("press RoadItem1/button"), "ok");
    Run("seconds 0.6");
    EXPECT_EQ(Stars(), 40);
    ExpectItem("RoadItem1", "Selected", scene::sprites::kShopItemSelected);
}

// A tap on a price buys at once (or asks for stars), and afterwards exactly one item of the
// page reads "Selected": the one the player now drives on or with.
TEST_F(ShopTest, APriceBuysAtTheFirstTapAndOneItemReadsSelected) {
    struct Case {
        const char* page;
        const char* prefix;
        int items;
        int bought;
        const char* ownership;
    };
    for (const Case& c : {Case{"OpenCarShop", "CarItem", 10, 3, "Car_3"},
                          Case{"OpenTrackShop", "RoadItem", 4, 2, "Road_2"}}) {
        SCOPED_TRACE(c.page);
        StartWith({{"CollectedStars", 5000}});
        OpenPage(c.page);
        const std::string item = c.prefix + std::to_string(c.bought);
        ASSERT_EQ(Run("press " + item + "/button"), "ok");
        EXPECT_EQ(Run(std::string("prefs get ") + c.ownership), "1") << "bought at the first tap";
        const auto selected = [&] {
            std::vector<int> found;
            for (int n = 1; n <= c.items; ++n)
                if (Get(c.prefix + std::to_string(n) + "/button/buttonCost.text") == "Selected")
                    found.push_back(n);
            return found;
        };
        EXPECT_EQ(selected(), std::vector<int>{c.bought}) << "at once";
        Run("seconds 0.6");
        EXPECT_EQ(selected(), std::vector<int>{c.bought}) << "after the count";
        EXPECT_EQ(Get(c.prefix + std::string("1/button/buttonCost.text")), "Select");
    }
    // Short of stars, the first tap asks for them.
    StartWith({{"CollectedStars", 10}});
    OpenPage("OpenCarShop");
    ASSERT_EQ(Run("press CarItem2/button"), "ok");
    EXPECT_EQ(Get("lowCoinWarning.active"), "true");
}

TEST_F(ShopTest, ACarCostsItsWholePriceAndNotAStarMore) {
    // Two rounds, with 500 stars and with 499. The second has to leave all 499 in the account.
    AtPriceAndAStarShort(500, [&](bool enough) {
        OpenPage("OpenCarShop");
        ASSERT_TRUE(PressItemThenButton("CarItem2"));
        Run("seconds 0.6");
        // With 499 stars the warning shows, Car_2 and SelectedCar read 0, and the label keeps its
        // price.
        ExpectReplies({{"get lowCoinWarning.active", enough ? "false" : "true"},
                       {"prefs get Car_2", enough ? "1" : "0"},
                       {"prefs get SelectedCar", enough ? "2" : "0"},
                       {"get CarItem2/button/buttonCost.text", enough ? "Selected" : "500"}});
        EXPECT_EQ(Stars(), enough ? 0 : 499);
        if (enough) {
            EXPECT_EQ(Get("storeCoinText.text"), "0");
        } else {
            // A refused purchase does not undo the first press: car 2 stays the current item.
            EXPECT_EQ(Get("ShopManager.currentClicked"), "2");
        }
    });
}

TEST_F(ShopTest, TheShopStarLabelCountsFrom5000To1000InHalfASecond) {
    StartWith({{"CollectedStars", 5000}});
    OpenPage("OpenCarShop");
    ASSERT_TRUE(PressItemThenButton("CarItem9"));  // the frame of the press runs the first step
    EXPECT_EQ(Stars(), 1000);                      // stored before the count
    std::vector<int> shown{std::stoi(Get("storeCoinText.text"))};
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        shown.push_back(std::stoi(Get("storeCoinText.text")));
        if (frame == 10) {
            EXPECT_EQ(Get("CarItem9/button/buttonCost.text"), "Selected")
                << "the car is the player's at once";
        }
    }
    EXPECT_LT(shown.front(), 5000);
    EXPECT_GT(shown.front(), 4800);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i], shown[i - 1]) << "frame " << i;
    // Half a second is 30 frames of 1/60 s.
    EXPECT_GT(shown[27], 1000);
    EXPECT_EQ(shown[31], 1000);
    EXPECT_EQ(shown.back(), 1000);
    EXPECT_EQ(Get("CarItem9/button/buttonCost.text"), "Selected");
    EXPECT_EQ(Run("prefs get Car_9"), "1");
    ExpectPurchaseReported("CarClicked", "CarBought", "CarNumber", "9");
}

TEST_F(ShopTest, SelectingAnOwnedCarNeedsNoStars) {
    // Car_4 is stored before the restart, so the shop is built with it already owned. With an
    // account of 0, any price would be refused.
    StartWith({{"CollectedStars", 0}, {"Car_4", 1}});
    OpenPage("OpenCarShop");
    EXPECT_EQ(Get("CarItem4/button/buttonCost.text"), "Select");
    ASSERT_TRUE(PressItemThenButton("CarItem4"));
    // Read without a wait, since selecting an owned car has no count to sit through.
    EXPECT_EQ(Run("prefs get SelectedCar"), "4");
    ExpectItem("CarItem4", "Selected", scene::sprites::kShopItemSelected);
    // Car 1 drops back to the bought picture, so the selection has moved and not been doubled.
    EXPECT_EQ(PictureOf("CarItem1"), Sprite(scene::sprites::kShopItemBought));
    EXPECT_EQ(Get("lowCoinWarning.active"), "false");
}

TEST_F(ShopTest, PagesSwitchAndAQuickSecondSwitchDoesNotLoseThePage) {
    Run("seconds 1.5");
    // The shop is opened without choosing a page, because the bank is the one it shows first.
    OpenShop();
    EXPECT_EQ(Get("bank.active"), "true");
    ASSERT_EQ(Run("press OpenBank"), "ok");  // already shown at full size: nothing to do
    EXPECT_EQ(Get("bank.scaleX"), "1");
    ASSERT_EQ(Run("press OpenCarShop"), "ok");
    Run("seconds 0.3");
    ExpectReplies(
        {{"get carShop.active", "true"}, {"get bank.active", "false"}, {"get carShop.scaleX", "1"}});
    // Back to the bank and at once to the cars again: the car page's shrink is overtaken.
    ASSERT_EQ(Run("press OpenBank"), "ok");
    ASSERT_EQ(Run("press OpenCarShop"), "ok");
    // Longer than the 0.3 s a page switch is given elsewhere, so a leftover shrink would have
    // hidden the car page by now.
    Run("seconds 0.4");
    ExpectReplies({{"get carShop.active", "true"},
                   {"get carShop.scaleX", "1"},
                   {"get bank.active", "false"},
                   {"get trackShop.active", "false"}});
}

TEST_F(ShopTest, TheRewardedPackPays65OnceAndFoldsAway) {
    // Type 3 and its progress of 7 are stored for the analytics check at the end of the test.
    StartWith({{"CollectedStars", 100}, {"LastType", 3}, {"SINGLE_LANE_", 7}});
    OpenShop();
    ASSERT_EQ(Get("shopAdObj.active"), "true");
    ASSERT_EQ(Run("press buyButton"), "ok");
    EXPECT_EQ(Get("AdManager.shopRewarded"), "true");
    Run("seconds 1");
    EXPECT_EQ(Get("adCard.active"), "true");
    // Brings the time since the press to 5.3 s, just past the end of the ad and before the stars
    // have landed.
    Run("seconds 4.3");  // the house ad ends after 5 s
    EXPECT_EQ(Get("adCard.active"), "false");
    EXPECT_EQ(Stars(), 165);  // stored at once, before the bunch flies
    // The state in between: the account has its 165 while the label still reads 100, and the close
    // button is hidden until the stars arrive.
    ExpectReplies({{"get ShopManager.adSeen", "true"},
                   {"get buyButton.interactable", "false"},
                   {"get storeCoinText.text", "100"},
                   {"get storeCloseButton.active", "false"}});
    // Time for the bunch to land and for the pack to fold away.
    Run("seconds 2.5");
    ExpectReplies({{"get storeCoinText.text", "165"},
                   {"get storeCloseButton.active", "true"},
                   {"get OneAdPack.active", "false"},
                   {"count starBunch", "0"}});

    // Closed and opened again with an ad ready: the pack stays away for the rest of the run.
    ASSERT_EQ(Run("press OnCloseStore"), "ok");
    Run("seconds 2");
    OpenShop();
    // Shows that another ad is ready, so the missing pack comes from the one already watched and
    // not from a lack of ads.
    EXPECT_EQ(Get("AdManager.IsRewardedAdReady"), "true");
    EXPECT_EQ(Get("OneAdPack.activeInHierarchy"), "false");
    EXPECT_EQ(Stars(), 165);

    // The ad's start is reported with the level type played last and its progress.
    const auto events = servicestest::ReadEvents(Data());
    // One start and no more. The assertion also means that the LastEvent below finds an entry.
    ASSERT_EQ(servicestest::CountEvents(events, "WatchAdForCoin"), 1);
    const auto* watched = servicestest::LastEvent(events, "WatchAdForCoin");
    EXPECT_EQ(watched->params.at("LevelType"), "3");
    EXPECT_EQ(watched->params.at("Level"), "7");
}

TEST_F(ShopTest, ASkippedShopAdPaysNothingAndLeavesThePackUsable) {
    StartWith({{"CollectedStars", 100}});
    ASSERT_EQ(Run("ad mode skip"), "ok");
    OpenShop();
    ASSERT_EQ(Run("press buyButton"), "ok");
    Run("seconds 0.5");
    EXPECT_EQ(Stars(), 100);
    // Each of these would read differently after a paid ad: the reward is not marked as seen and
    // the button can be pressed again.
    ExpectReplies({{"get ShopManager.adSeen", "false"},
                   {"get AdManager.shopRewarded", "false"},
                   {"get buyButton.interactable", "true"},
                   {"get shopAdObj.active", "true"}});

    // The next ad is watched to the end and pays.
    ASSERT_EQ(Run("ad mode ready"), "ok");
    // The mode is changed before the wait, so that a new ad can be ready at the next press.
    Run("seconds 1.5");
    ASSERT_EQ(Run("press buyButton"), "ok");
    // Covers the 5 s ad and the 2.5 s flight of the stars. 100 + 65 makes 165, so the skipped ad
    // has added nothing.
    Run("seconds 8");
    EXPECT_EQ(Stars(), 165);
}

TEST_F(ShopTest, TheBackKeyDuringTheShopAdLeavesTheShopOpenAndThePackPays) {
    StartWith({{"CollectedStars", 290}});
    OpenShop();
    ASSERT_EQ(Run("press buyButton"), "ok");
    // In the middle of the ad, when the key must not reach the shop.
    Run("seconds 1.5");
    ASSERT_EQ(Run("key escape"), "ok");
    EXPECT_EQ(Get("ShopPanel.active"), "true");
    // 7.5 s after the press, the ad and the flight of the stars are both over: 290 + 65 = 355.
    Run("seconds 6");
    EXPECT_EQ(Stars(), 355);
    ExpectReplies({{"get storeCoinText.text", "355"}, {"get ShopPanel.active", "true"}});
    ASSERT_EQ(Run("key escape"), "ok");  // with the ad gone the key closes the shop again
    Run("seconds 0.5");
    EXPECT_EQ(Get("ShopPanel.active"), "false");
    // Closing the shop must leave the menu's own label with the stars earned inside.
    EXPECT_EQ(Get("totalStarText.text"), "355");
}

TEST_F(ShopTest, WithoutAReadyAdTheBankHidesTheRewardedPack) {
    // Set before the wait, so that no ad is ready when the shop opens.
    ASSERT_EQ(Run("ad mode none"), "ok");
    Run("seconds 2");
    OpenShop();
    EXPECT_EQ(Get("shopAdObj.active"), "false");
    // Only the content inside the pack is hidden here. A pack that has paid out is switched off as
    // a whole.
    EXPECT_EQ(Get("OneAdPack.active"), "true");
}

// The pages are laid out by hand; a change to the sheet or to an item's size must not push an
// item off the sheet, under a tab or over the title, the close button and the star total.
TEST_F(ShopTest, EveryPageLiesOnTheSheetClearOfTheTabsAndTheHeader) {
    Run("seconds 1.5");
    OpenShop();
    auto rectOf = [&](const std::string& name) {
        engine::GameObject* o = game().FindActive(name);
        EXPECT_NE(o, nullptr) << name;
        auto* rt = o ? o->FindOwn<engine::UiRect>() : nullptr;
        return rt ? rt->ScreenRect() : engine::Rect{};
    };
    auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
    };
    auto inside = [](const engine::Rect& in, const engine::Rect& out) {
        return in.xMin() >= out.xMin() && in.xMax() <= out.xMax() && in.yMin() >= out.yMin() &&
               in.yMax() <= out.yMax();
    };
    const engine::Rect sheet = rectOf("shopSheet");
    std::vector<std::pair<std::string, engine::Rect>> fixed;
    for (const char* name :
         {"OpenCarShop", "OpenTrackShop", "OpenBank", "storeCloseButton", "storeStars", "shopTitle"})
        fixed.emplace_back(name, rectOf(name));

    struct Page {
        const char* button;
        std::vector<std::string> items;
    };
    std::vector<Page> pages{{"OpenCarShop", {}}, {"OpenTrackShop", {}}, {"OpenBank", {"OneAdPack"}}};
    for (int n = 1; n <= 10; ++n) pages[0].items.push_back("CarItem" + std::to_string(n));
    for (int n = 1; n <= 4; ++n) pages[1].items.push_back("RoadItem" + std::to_string(n));
    for (const Page& page : pages) {
        ASSERT_EQ(Run(std::string("press ") + page.button), "ok");
        Run("seconds 0.3");
        for (size_t i = 0; i < page.items.size(); ++i) {
            SCOPED_TRACE(page.items[i]);
            const engine::Rect item = rectOf(page.items[i]);
            EXPECT_TRUE(inside(item, sheet));
            for (const auto& [name, r] : fixed) EXPECT_FALSE(overlap(item, r)) << name;
            for (size_t j = i + 1; j < page.items.size(); ++j)
                EXPECT_FALSE(overlap(item, rectOf(page.items[j]))) << page.items[j];
        }
    }
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(inside(fixed[i].second, sheet)) << fixed[i].first;
        for (size_t j = 3; j < fixed.size(); ++j)
            EXPECT_FALSE(overlap(fixed[i].second, fixed[j].second))
                << fixed[i].first << " over " << fixed[j].first;
    }
}

TEST(ShopPrices, LevelTypesUnlockAtTheirTablePricesAndAnythingElseAt1000) {
    // Through a bare game so the price table comes from the level manager itself.
    app::GameOptions o;
    // Building the game brings up the managers, which is what makes ShopManager::Instance() usable
    // below.
    app::Game g(o);
    // 0 and 6 lie just outside the five level types and get the fallback of 1000. Type 1 has a
    // price of 10 in the table, although its card on the menu is free.
    const std::pair<int, int> cases[] = {{0, 1000}, {1, 10},   {2, 300}, {3, 700},
                                         {4, 1200}, {5, 1800}, {6, 1000}};
    for (const auto& [type, price] : cases) {
        // The cast lets plain numbers from the table reach the function, including the two that
        // are no level type.
        EXPECT_EQ(ShopManager::Instance()->SetButtonFunction(static_cast<ShopManager::ButtonFunc>(type)),
                  price)
            << "type " << type;
    }
}

}  // namespace
