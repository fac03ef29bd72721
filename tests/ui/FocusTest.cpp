// The focus of the screens for pads and keys: where Tab and the arrows take it, and a walk from a
// fresh start that reaches and uses every control of the menu, the carousel, the settings card,
// the shop's three pages with a purchase and the bank's ad, the quit card and the pause card by
// pad and keys alone (the driver's `key` and `pad`; `prefs`, `ad mode` and waits only set the
// scene up).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "game/ui/FocusOrder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/ScriptedInput.h"
#include "tests/ui/ScreenTestSupport.h"

namespace {

using screentest::ScreenFixture;

// ---- Where the moves go, on rectangles alone.

// The menu's bottom in miniature: Play above a row of three, the shop in the top left.
const std::vector<engine::Rect> kScreen = {
    {400, 300, 280, 120},  // 0 Play
    {150, 100, 120, 120},  // 1 music
    {480, 100, 120, 120},  // 2 sound
    {810, 100, 120, 120},  // 3 rate
    {50, 1700, 150, 150},  // 4 shop
};

TEST(FocusOrder, TabReadsRowsFromTheTopAndEachRowFromTheLeft) {
    std::vector<int> order;
    focus_order::ReadingOrder(kScreen, order);
    EXPECT_EQ(order, (std::vector<int>{4, 0, 1, 2, 3}));
    // Centres a little apart in height still share a row.
    const std::vector<engine::Rect> ragged = {
        {500, 110, 100, 100}, {100, 100, 100, 100}, {300, 125, 100, 80}};
    focus_order::ReadingOrder(ragged, order);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));
}

TEST(FocusOrder, ArrowsGoToTheNearestThatWayAndWalkOnWhereNothingIs) {
    struct Case {
        int from;
        FocusMove move;
        int to;
    };
    for (const Case& c : {
             Case{0, FocusMove::Down, 2},      // straight below
             Case{2, FocusMove::Right, 3},     // along the row
             Case{2, FocusMove::Left, 1},      //
             Case{1, FocusMove::Up, 0},        // up the slope to Play rather than far up to the shop
             Case{0, FocusMove::Up, 4},        // the only control above
             Case{3, FocusMove::Right, 4},     // nothing that way: the reading order wraps round
             Case{4, FocusMove::Left, 3},      // and back
             Case{3, FocusMove::Next, 4},      // Tab wraps too
             Case{4, FocusMove::Previous, 3},  //
             Case{-1, FocusMove::Down, 4},     // no focus yet: the first control
         }) {
        SCOPED_TRACE(::testing::Message() << "from " << c.from << " move " << int(c.move));
        EXPECT_EQ(focus_order::Step(kScreen, c.from, c.move), c.to);
    }
    EXPECT_EQ(focus_order::Step({}, 0, FocusMove::Down), -1);
}

// ---- The game's screens through the driver.

class PadOnly : public ScreenFixture {
protected:
    // Moves the focus with `step` until it is on `path`.
    ::testing::AssertionResult FocusOn(const std::string& path, const std::string& step = "key tab") {
        for (int i = 0; i < 40; ++i) {
            if (Get("Focus.path") == path) return ::testing::AssertionSuccess();
            Run(step);
        }
        return ::testing::AssertionFailure() << "the focus never reached " << path << " by '" << step
                                             << "'; it is on " << Get("Focus.path");
    }
    // Every control Tab reaches on the screen shown, once round.
    std::set<std::string> Stops() {
        std::set<std::string> seen;
        const std::string first = Get("Focus.path");
        for (int i = 0; i < 40; ++i) {
            seen.insert(Get("Focus.path"));
            Run("key tab");
            if (Get("Focus.path") == first) break;
        }
        return seen;
    }
    bool WaitUntil(const std::string& expr, const std::string& value, double seconds) {
        return FramesUntil([&] { return Get(expr) == value; }, int(seconds * 60));
    }
    void UseEach(const std::string& control, const std::string& press) {
        ASSERT_TRUE(FocusOn(control));
        ASSERT_EQ(Run(press), "ok");
    }
};

TEST_F(PadOnly, TheMenuItsCarouselAndTheSettingsCard) {
    Run("seconds 1.5");
    // The main button has the focus from the start, and no ring shows before a key or button.
    EXPECT_TRUE(FieldsAre({{"Focus.name", "PressPlay"}, {"Focus.ringShown", "false"}}));
    EXPECT_EQ(Stops(), (std::set<std::string>{"OnPressStore", "OpenSettings", "LevelTypeCard1/playButton",
                                              "PressPlay", "ToggleMusic", "ToggleSound", "RateUs"}));
    EXPECT_EQ(Get("Focus.ringShown"), "true");
    EXPECT_EQ(Get("focusRing.activeInHierarchy"), "true");

    // The switches, by Enter, Space and A.
    UseEach("ToggleMusic", "key enter");
    EXPECT_EQ(Get("AudioManager.canPlayMusic"), "false");
    ASSERT_EQ(Run("key space"), "ok");
    EXPECT_EQ(Get("AudioManager.canPlayMusic"), "true");
    UseEach("ToggleSound", "pad a");
    EXPECT_EQ(Get("AudioManager.canPlaySound"), "false");
    ASSERT_EQ(Run("pad a"), "ok");
    EXPECT_EQ(Get("AudioManager.canPlaySound"), "true");
    UseEach("RateUs", "key enter");
    EXPECT_EQ(game().headless()->openedUrls().size(), 1u);

    // Left and right on the carousel's card turn it, and the focus stays on the card shown.
    ASSERT_TRUE(FocusOn("LevelTypeCard1/playButton", "pad up"));
    for (int type = 2; type <= 5; ++type) {
        ASSERT_EQ(Run("pad right"), "ok");
        Run("seconds 0.8");
        EXPECT_EQ(Get("LevelManager.levelType"), std::to_string(type));
        EXPECT_EQ(Get("Focus.path"), "LevelTypeCard" + std::to_string(type) + "/button");
    }
    ASSERT_EQ(Run("key right"), "ok");  // the last card: nowhere further to turn
    Run("seconds 0.8");
    EXPECT_EQ(Get("LevelManager.levelType"), "5");
    for (int i = 0; i < 4; ++i) ASSERT_EQ(Run("key left"), "ok");
    Run("seconds 1");
    EXPECT_TRUE(FieldsAre({{"LevelManager.levelType", "1"}, {"Focus.path", "LevelTypeCard1/playButton"}}));
    // A locked card's buy button, pressed without the stars, asks for them.
    ASSERT_EQ(Run("pad right"), "ok");
    Run("seconds 0.8");
    ASSERT_EQ(Run("pad a"), "ok");
    Run("seconds 0.5");
    EXPECT_EQ(Get("lowCoinWarning.active"), "true");
    EXPECT_EQ(Get("Focus.name"), "CloseShowLowCoinPopUp") << "the pop-up's own controls, the safe one first";
    EXPECT_EQ(Stops(), (std::set<std::string>{"CloseShowLowCoinPopUp", "OnPressGetCoins"}));
    ASSERT_EQ(Run("pad a"), "ok");
    Run("seconds 0.5");
    EXPECT_EQ(Get("lowCoinWarning.active"), "false");
    ASSERT_EQ(Run("pad left"), "ok");
    Run("seconds 0.8");

    // The settings card: every control is reached, one is used, B closes the card.
    UseEach("OpenSettings", "pad a");
    Run("seconds 0.5");
    EXPECT_EQ(Get("SettingsPanel.active"), "true");
    EXPECT_EQ(Get("Focus.name"), "MusicVolumeDown") << "the first setting, not the close button";
    EXPECT_EQ(Stops(),
              (std::set<std::string>{"CloseSettings", "MusicVolumeDown", "MusicVolumeUp", "SoundVolumeDown",
                                     "SoundVolumeUp", "ReducedMotion", "ColourAssist", "LargerText",
                                     "LanguagePrevious", "LanguageNext"}));
    UseEach("MusicVolumeDown", "pad a");
    EXPECT_EQ(Get("Settings.MusicVolume"), "90");
    ASSERT_EQ(Run("pad b"), "ok");
    Run("seconds 0.5");
    EXPECT_TRUE(FieldsAre({{"SettingsPanel.active", "false"}, {"QuitPanel.active", "false"}}));
    EXPECT_EQ(Get("Focus.name"), "PressPlay") << "back on the menu, the focus starts on Play again";
    UseEach("OpenSettings", "key enter");
    Run("seconds 0.5");
    UseEach("CloseSettings", "key enter");
    Run("seconds 0.5");
    EXPECT_EQ(Get("SettingsPanel.active"), "false");

    // The card's own Play starts the level; in play nothing has the focus.
    UseEach("LevelTypeCard1/playButton", "pad a");
    ASSERT_TRUE(WaitUntil("GameplayManager.isPlaying", "true", 10));
    EXPECT_TRUE(FieldsAre({{"Focus.name", ""}, {"focusRing.activeInHierarchy", "false"}}));
}

TEST_F(PadOnly, TheShopsThreePagesAPurchaseAndTheBanksAd) {
    Run("prefs set CollectedStars 1000");
    RestartGame();
    Run("ad mode ready");
    Run("seconds 2");
    UseEach("OnPressStore", "pad a");
    Run("seconds 0.5");
    ASSERT_EQ(Get("ShopPanel.active"), "true");
    EXPECT_EQ(Get("Focus.name"), "buyButton") << "the bank's star pack, not the close button";
    const std::set<std::string> bank = Stops();
    for (const char* control : {"OnCloseStore", "OpenCarShop", "OpenTrackShop", "OpenBank", "buyButton"})
        EXPECT_TRUE(bank.contains(control)) << control;

    // The bank's ad, watched to the end, pays its pack.
    UseEach("buyButton", "key enter");
    Run("seconds 8");
    EXPECT_EQ(Run("prefs get CollectedStars"), "1065");

    // The cars: an item made current, then bought with its button.
    UseEach("OpenCarShop", "pad a");
    Run("seconds 0.3");
    EXPECT_EQ(Get("carShop.active"), "true");
    EXPECT_EQ(Get("Focus.name"), "OpenCarShop") << "the tab just pressed keeps the focus";
    const std::set<std::string> cars = Stops();
    for (int n = 1; n <= 10; ++n) EXPECT_TRUE(cars.contains("CarItem" + std::to_string(n))) << n;
    UseEach("CarItem2", "pad a");
    UseEach("CarItem2/button", "pad a");
    Run("seconds 1");
    EXPECT_EQ(Run("prefs get Car_2"), "1");
    EXPECT_LT(std::stoi(Run("prefs get CollectedStars")), 1065);

    // The roads, by Space.
    UseEach("OpenTrackShop", "key space");
    Run("seconds 0.3");
    EXPECT_EQ(Get("trackShop.active"), "true");
    UseEach("RoadItem2", "key space");
    UseEach("RoadItem2/button", "key space");
    Run("seconds 1");
    EXPECT_EQ(Run("prefs get Road_2"), "1");

    UseEach("OpenBank", "pad a");
    Run("seconds 0.3");
    EXPECT_EQ(Get("bank.active"), "true");
    UseEach("OnCloseStore", "pad a");
    Run("seconds 0.5");
    EXPECT_TRUE(FieldsAre({{"ShopPanel.active", "false"}, {"Focus.name", "PressPlay"}}));
}

TEST_F(PadOnly, TheQuitCardStartsOnStayAndQuitsOnlyWhenAsked) {
    Run("seconds 1.5");
    ASSERT_EQ(Run("pad b"), "ok");
    Run("seconds 0.5");
    ASSERT_EQ(Get("QuitPanel.active"), "true");
    EXPECT_EQ(Get("Focus.name"), "OnCancelQuiting");
    EXPECT_EQ(Stops(), (std::set<std::string>{"OnCancelQuiting", "OnQuitPressed"}));
    ASSERT_TRUE(FocusOn("OnCancelQuiting"));
    ASSERT_EQ(Run("pad a"), "ok");
    Run("seconds 0.5");
    EXPECT_EQ(Get("QuitPanel.active"), "false");
    EXPECT_FALSE(game().quitRequested());

    ASSERT_EQ(Run("key escape"), "ok");
    Run("seconds 0.5");
    UseEach("OnQuitPressed", "key enter");
    Run("seconds 0.5");
    EXPECT_TRUE(game().quitRequested());
}

TEST_F(PadOnly, ThePauseCardAndTheLevelEndPanel) {
    Run("prefs set Learning1 1");
    Run("seconds 1.5");
    ASSERT_EQ(Run("pad a"), "ok");  // Play
    ASSERT_TRUE(WaitUntil("PauseButton.activeInHierarchy", "true", 10));
    EXPECT_EQ(Get("Focus.name"), "");

    ASSERT_EQ(Run("pad start"), "ok");
    ASSERT_EQ(Get("ActionManager.paused"), "true");
    EXPECT_EQ(Get("Focus.name"), "ResumeButton");
    EXPECT_EQ(Stops(), (std::set<std::string>{"pauseHomeButton", "ResumeButton"}));
    ASSERT_TRUE(FocusOn("ResumeButton"));
    ASSERT_EQ(Run("pad a"), "ok");
    Run("frames 2");
    EXPECT_EQ(Get("ActionManager.paused"), "false");

    ASSERT_EQ(Run("key p"), "ok");
    ASSERT_EQ(Get("ActionManager.paused"), "true");
    UseEach("pauseHomeButton", "key enter");
    ASSERT_TRUE(WaitUntil("MenuPanel.active", "true", 5));
    EXPECT_EQ(Get("Focus.name"), "") << "nothing has the focus under the cover";
    Run("seconds 2");
    EXPECT_EQ(Get("Focus.name"), "PressPlay");

    // A crash: the level-end panel's focus starts on Retry, and Tab reaches its other buttons.
    ASSERT_EQ(Run("pad a"), "ok");
    ASSERT_TRUE(WaitUntil("GameplayManager.levelFailed", "true", 120));
    UntilLevelEndButtons();
    Run("seconds 0.5");
    EXPECT_EQ(Get("Focus.name"), "NextretryButton");
    const std::set<std::string> panel = Stops();
    for (const char* control : {"HomeButton", "NextretryButton", "WatchReplayButton"})
        EXPECT_TRUE(panel.contains(control)) << control;
    UseEach("HomeButton", "pad a");
    EXPECT_TRUE(WaitUntil("MenuPanel.active", "true", 5));
}

TEST_F(PadOnly, ShiftTabGoesBackTheWayTabCame) {
    Run("seconds 1.5");
    ASSERT_EQ(Get("Focus.name"), "PressPlay");
    Run("key tab");
    ASSERT_EQ(Get("Focus.name"), "ToggleMusic");
    auto shiftTab = [this] {
        platform::ScriptedInput& input = game().input();
        input.Key(engine::KeyCode::Shift, true);
        input.Key(engine::KeyCode::Tab, true);
        Frames(1);
        input.Key(engine::KeyCode::Tab, false);
        input.Key(engine::KeyCode::Shift, false);
        Frames(1);
    };
    shiftTab();
    EXPECT_EQ(Get("Focus.name"), "PressPlay");
    shiftTab();
    EXPECT_EQ(Get("Focus.path"), "LevelTypeCard1/playButton");
}

TEST_F(PadOnly, TheRingShowsAfterAKeyAndHidesAfterAClickOrATouch) {
    Run("seconds 1.5");
    struct Case {
        const char* input;
        const char* shown;
    };
    // An empty spot of the menu, between the logo and the carousel.
    for (const Case& c : {Case{"pad down", "true"}, Case{"pointer down 540 560", "false"},
                          Case{"pointer up 540 560", "false"}, Case{"key tab", "true"},
                          Case{"touch down 540 560", "false"}, Case{"touch up 540 560", "false"}}) {
        SCOPED_TRACE(c.input);
        ASSERT_EQ(Run(c.input), "ok");
        Run("frames 2");
        EXPECT_EQ(Get("Focus.ringShown"), c.shown);
        EXPECT_EQ(Get("focusRing.activeInHierarchy"), c.shown);
    }
}

}  // namespace
