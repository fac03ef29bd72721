// Every label of every screen reads over what lies under it at the reference size: 4.5:1 for body
// text, 3:1 for large text, measured on the drawn frame (tests/ui/Contrast.h says how). Each
// screen is checked as it first shows, with larger text and with colour assist.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "game/ui/ActionManager.h"
#include "tests/ui/Contrast.h"
#include "tests/ui/ScreenTestSupport.h"

namespace {

using screentest::ScreenFixture;

class ContrastFixture : public ScreenFixture {
public:
    using ScreenFixture::Float;
    using ScreenFixture::FramesUntil;
    using ScreenFixture::Is;
    using ScreenFixture::RestartGame;
    using ScreenFixture::Run;
    // Waits until `expr` reads "true"; false when it never did within `seconds`.
    bool Until(const std::string& expr, double seconds) {
        return FramesUntil([&] { return Is(expr); }, int(seconds * 60));
    }
    void Play() { PlayUntilPlaying(); }
    void Crash() { CrashANormalLevel(); }
    void Buttons(const std::string& button = "NextretryButton") { UntilLevelEndButtons(button); }
    bool Won() { return FollowHintsToTheEnd(); }
};

using Setup = void (*)(ContrastFixture&);

struct ScreenCase {
    const char* name;
    Setup setup;
};
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

void Menu(ContrastFixture& t) {
    t.Run("prefs set CollectedStars 2400");
    t.Run("seconds 2.5");
}
// The carousel on the card of level type `type`, bought or for sale: each card has its own colour.
void MenuCard(ContrastFixture& t, int type, bool bought) {
    t.Run("prefs set LastType " + std::to_string(type));
    if (bought) t.Run("prefs set levelType" + std::to_string(type) + " 1");
    t.RestartGame();
    t.Run("seconds 2.5");
}
void Card2ForSale(ContrastFixture& t) {
    MenuCard(t, 2, false);
}
void Card3Bought(ContrastFixture& t) {
    MenuCard(t, 3, true);
}
void Card4ForSale(ContrastFixture& t) {
    MenuCard(t, 4, false);
}
void Card5ForSale(ContrastFixture& t) {
    MenuCard(t, 5, false);
}
// Music and sound off, and the note that the store page is opening.
void MenuSwitchesOff(ContrastFixture& t) {
    t.Run("seconds 1.5");
    ASSERT_EQ(t.Run("press ToggleMusic"), "ok");
    ASSERT_EQ(t.Run("press ToggleSound"), "ok");
    ASSERT_EQ(t.Run("press RateUs"), "ok");
    t.Run("seconds 0.5");
}
void SettingsCard(ContrastFixture& t) {
    t.Run("seconds 1.5");
    ASSERT_EQ(t.Run("press OpenSettings"), "ok");
    t.Run("seconds 0.5");
}
void Bank(ContrastFixture& t) {
    t.Run("prefs set CollectedStars 2400");
    t.Run("seconds 1.5");
    ASSERT_EQ(t.Run("press OnPressStore"), "ok");
    t.Run("seconds 1.5");
}
// A page with the first item in use, one bought and the rest locked.
void ShopPage(ContrastFixture& t, const std::string& page, const std::string& item) {
    t.Run("prefs set CollectedStars 5000");
    t.Run("seconds 1.5");
    ASSERT_EQ(t.Run("press OnPressStore"), "ok");
    t.Run("seconds 1");
    ASSERT_EQ(t.Run("press " + page), "ok");
    t.Run("seconds 0.5");
    ASSERT_EQ(t.Run("press " + item + "3/button"), "ok");
    t.Run("seconds 1");
    ASSERT_EQ(t.Run("press " + item + "1/button"), "ok");
    t.Run("seconds 1.5");
}
void CarShop(ContrastFixture& t) {
    ShopPage(t, "OpenCarShop", "CarItem");
}
// The bought car, then one for sale, made current by a tap on its picture: the bare card.
void CarShopBoughtCurrent(ContrastFixture& t) {
    ShopPage(t, "OpenCarShop", "CarItem");
    ASSERT_EQ(t.Run("press CarItem3"), "ok");
    t.Run("seconds 0.5");
}
void CarShopForSaleCurrent(ContrastFixture& t) {
    ShopPage(t, "OpenCarShop", "CarItem");
    ASSERT_EQ(t.Run("press CarItem5"), "ok");
    t.Run("seconds 0.5");
}
void TrackShop(ContrastFixture& t) {
    ShopPage(t, "OpenTrackShop", "RoadItem");
}
void HouseAd(ContrastFixture& t) {
    t.Run("prefs set CollectedStars 100");
    t.Run("prefs set LastType 3");
    t.Run("prefs set SINGLE_LANE_ 7");
    t.Run("seconds 1.5");
    ASSERT_EQ(t.Run("press OnPressStore"), "ok");
    t.Run("seconds 0.5");
    ASSERT_EQ(t.Run("press buyButton"), "ok");
    t.Run("seconds 1.5");
    ASSERT_TRUE(t.Is("adCard.active"));
}
void QuitCard(ContrastFixture& t) {
    t.Run("seconds 1.5");
    t.Run("key escape");
    t.Run("seconds 0.5");
    ASSERT_TRUE(t.Is("QuitPanel.active"));
}
void LowStarCard(ContrastFixture& t) {
    t.Run("seconds 1.5");
    ActionManager::Instance()->ShowLowCoinPopUp();
    t.Run("seconds 0.5");
}
void DefaulterGuide(ContrastFixture& t) {
    t.Run("seconds 1.5");
    ActionManager::Instance()->ShowGameTypeInfo();
    t.Run("seconds 0.5");
}
void ObjectiveCard(ContrastFixture& t) {
    t.Run("prefs set Learning1 1");
    t.Run("seconds 1.5");
    ASSERT_EQ(t.Run("press PressPlay"), "ok");
    ASSERT_TRUE(t.FramesUntil(
        [&] {
            return t.Is("ObjectivePanel.activeInHierarchy") && !t.Is("transitionPanel.active") &&
                   t.Float("ObjectivePanel.scaleY") == 1.0f;
        },
        60 * 4));
    t.Run("seconds 0.3");
}
void TutorialHint(ContrastFixture& t) {
    t.Run("seconds 1.5");
    t.Play();
    ASSERT_TRUE(t.Until("swipeInstructionText.activeInHierarchy", 20));
    t.Run("seconds 0.5");
}
void Hud(ContrastFixture& t) {
    t.Run("prefs set Learning1 1");
    t.Run("seconds 1.5");
    t.Play();
    t.Run("seconds 4");
}
void PauseCard(ContrastFixture& t) {
    t.Run("prefs set Learning1 1");
    t.Run("seconds 1.5");
    t.Play();
    t.Run("seconds 2");
    ASSERT_EQ(t.Run("press PauseButton"), "ok");
    t.Run("seconds 0.5");
}
void LevelFailed(ContrastFixture& t) {
    t.Crash();
    t.Buttons();
    t.Run("seconds 1");
}
// The offer to keep the level's stars for an ad, on the failed level's panel.
void LevelFailedAdOffer(ContrastFixture& t) {
    LevelFailed(t);
    ActionManager* screens = ActionManager::Instance();
    screens->starsToCollect->text = "4";
    screens->rewardedAdButton->owner().SetShown(true);
    t.Run("seconds 0.5");
}
void LevelWon(ContrastFixture& t) {
    t.Run("seconds 1.5");
    ASSERT_EQ(t.Run("press PressPlay"), "ok");
    ASSERT_TRUE(t.Won());
    t.Buttons();
    t.Run("seconds 1");
}
// The headline blinks between two golds, about ten frames each while the level is complete.
void LevelWonOtherGold(ContrastFixture& t) {
    LevelWon(t);
    t.Run("frames 10");
}
void Replay(ContrastFixture& t) {
    t.Crash();
    t.Buttons("WatchReplayButton");
    ASSERT_EQ(t.Run("press WatchReplayButton"), "ok");
    t.Run("seconds 3");
}

const ScreenCase kScreens[] = {
    {"Menu", Menu},
    {"Card2ForSale", Card2ForSale},
    {"Card3Bought", Card3Bought},
    {"Card4ForSale", Card4ForSale},
    {"Card5ForSale", Card5ForSale},
    {"MenuSwitchesOff", MenuSwitchesOff},
    {"SettingsCard", SettingsCard},
    {"Bank", Bank},
    {"CarShop", CarShop},
    {"CarShopBoughtCurrent", CarShopBoughtCurrent},
    {"CarShopForSaleCurrent", CarShopForSaleCurrent},
    {"TrackShop", TrackShop},
    {"HouseAd", HouseAd},
    {"QuitCard", QuitCard},
    {"LowStarCard", LowStarCard},
    {"DefaulterGuide", DefaulterGuide},
    {"ObjectiveCard", ObjectiveCard},
    {"TutorialHint", TutorialHint},
    {"Hud", Hud},
    {"PauseCard", PauseCard},
    {"LevelFailed", LevelFailed},
    {"LevelFailedAdOffer", LevelFailedAdOffer},
    {"LevelWon", LevelWon},
    {"LevelWonOtherGold", LevelWonOtherGold},
    {"Replay", Replay},
};

struct LookCase {
    const char* name;
    const char* pref;  // a setting switched on before the game starts, or none
};
void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.name;
}
const LookCase kLooks[] = {
    {"Plain", nullptr}, {"LargerText", "LargerText"}, {"ColourAssist", "ColourAssist"}};

class Contrast : public ContrastFixture,
                 public ::testing::WithParamInterface<std::tuple<ScreenCase, LookCase>> {};

TEST_P(Contrast, EveryShownLabelReadsOverWhatLiesUnderIt) {
    const auto& [screen, look] = GetParam();
    if (look.pref != nullptr) {
        Run(std::string("prefs set ") + look.pref + " 1");
        RestartGame();
    }
    ASSERT_NO_FATAL_FAILURE(screen.setup(*this));
    contrast::Probe probe;
    ASSERT_TRUE(probe.ready()) << SDL_GetError();
    const std::vector<contrast::Reading> readings = probe.Measure(engine().BuildDrawList(), scene());
    EXPECT_FALSE(readings.empty()) << "no label was read";
    std::vector<std::string> failing;
    for (const contrast::Reading& r : readings) {
        if (!r.passes()) failing.push_back(contrast::Describe(r));
        if (std::getenv("CONTRAST_ALL")) std::printf("%s\n", contrast::Describe(r).c_str());
    }
    EXPECT_TRUE(failing.empty()) << failing.size() << " of " << readings.size() << " labels:\n  "
                                 << ::testing::PrintToString(failing);
}

INSTANTIATE_TEST_SUITE_P(Screens, Contrast,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::ValuesIn(kLooks)),
                         [](const ::testing::TestParamInfo<Contrast::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
