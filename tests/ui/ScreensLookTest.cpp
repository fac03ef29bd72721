// What the screens show at a glance: the shop's open tab, the shop covering the menu, the music
// and sound switches when off, and the learning counter before the first set.
#include <gtest/gtest.h>

#include <string>

#include "engine/Ui.h"
#include "game/ui/ShopTabs.h"
#include "tests/ui/ScreenTestSupport.h"

namespace {

using screentest::ScreenFixture;

// Drives the game by named button presses and timed steps, then compares what the scene's objects
// show with the expected look. Each test first lets a second of game time pass, then works only
// through the fixture's own game. The shop test names the lit tab by combining two sources, the
// index the tabs component reports and the colours really on the tab faces, so a disagreement
// between them fails as well.
class ScreensLook : public ScreenFixture {
protected:
    engine::GameObject* Object(const std::string& name) {
        // A missing object is a non-fatal failure and null is still returned.
        engine::GameObject* o = scene().FindAny(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    // The tab that reads as open, by name.
    std::string OpenTab() {
        engine::GameObject* body = Object("shopBody");
        const auto* tabs = body ? body->FindOwn<ShopTabs>() : nullptr;
        if (tabs == nullptr) return "none";
        const int open = tabs->OpenTab();
        for (int i = 0; i < int(tabs->tabs.size()); ++i) {
            const engine::Image* face = tabs->tabs[size_t(i)].face.get();
            // Only red and green are compared; a difference in blue or alpha alone does not count.
            const bool lit =
                face != nullptr && face->color.r == tabs->openFace.r && face->color.g == tabs->openFace.g;
            // With a negative open index no tab may be lit.
            EXPECT_EQ(lit, i == open) << "only the open tab is lit";
        }
        return open < 0 ? "none" : tabs->tabs[size_t(open)].face->owner().name;
    }
};

TEST_F(ScreensLook, TheShopLightsTheTabOfTheOpenPageAndCoversTheMenu) {
    Run("seconds 1");
    ASSERT_EQ(Run("press OnPressStore"), "ok");
    Run("seconds 1");
    EXPECT_EQ(OpenTab(), "OpenBank");
    // The bank is open already, so it comes last: its tab has to light again after being left.
    for (const char* page : {"OpenCarShop", "OpenTrackShop", "OpenBank"}) {
        ASSERT_EQ(Run(std::string("press ") + page), "ok");
        Run("seconds 0.5");
        EXPECT_EQ(OpenTab(), page);
    }
    engine::Transform* found = Object("ShopPanel")->transform().Find("backdrop");
    ASSERT_NE(found, nullptr);
    engine::GameObject* backdrop = &found->owner();
    const engine::Image& cover = *backdrop->FindOwn<engine::Image>();
    EXPECT_EQ(cover.color.a, 1.0f) << "the menu's star pill and buttons do not show through";
    // 1920 is the full height of the 1080 x 1920 reference layout.
    EXPECT_EQ(backdrop->FindOwn<engine::UiRect>()->rectSize.y, 1920.0f);
}

TEST_F(ScreensLook, AnOffSwitchWearsAGreyFaceAndAnOffTag) {
    Run("seconds 1");
    EXPECT_EQ(Get("musicOffText.activeInHierarchy"), "false");
    ASSERT_EQ(Run("press ToggleMusic"), "ok");
    ASSERT_EQ(Run("press ToggleSound"), "ok");
    for (const char* off : {"musicOffText", "sfxOffText"}) {
        SCOPED_TRACE(off);
        EXPECT_EQ(Get(std::string(off) + ".activeInHierarchy"), "true");
        EXPECT_EQ(Get(std::string(off) + "/offTag/offText.text"), "OFF");
        EXPECT_EQ(Get(std::string(off) + "/offFace.activeInHierarchy"), "true");
    }
    EXPECT_EQ(Get("musicOnText.activeInHierarchy"), "false");
}

TEST_F(ScreensLook, TheLearningCounterReadsNoughtUntilTheFirstSetIsCollected) {
    Run("seconds 1");
    ASSERT_EQ(Run("press PressPlay"), "ok");
    ASSERT_TRUE(FramesUntil([&] { return Is("streakObj.activeInHierarchy"); }, 200));
    // At most 720 frames; while the label reads 0, the streak behind it must be 0 too. If no set
    // is collected in time, the check after the loop fails.
    for (int i = 0; i < 60 * 12 && Get("streakTxt.text") == "0"; ++i) {
        ASSERT_EQ(Get("LevelManager.streak"), "0");
        Frames(1);
    }
    EXPECT_EQ(Get("streakTxt.text"), "1") << "the first set, once collected";
    EXPECT_EQ(Get("LevelManager.streak"), "1");
}

}  // namespace
