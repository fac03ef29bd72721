// Every label of every screen reads over what lies under it at the reference size: 4.5:1 for body
// text, 3:1 for large text, measured on the drawn frame (tests/ui/Contrast.h says how). Each
// screen is checked as it first shows, with larger text, with larger text in German (the longest
// words, so the most captions shrink) and, where a level's world shows, with colour assist.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/DrawList.h"
#include "game/core/GameplayManager.h"
#include "game/ui/ActionManager.h"
#include "game/ui/Settings.h"
#include "platform/sdl/OffscreenScreenshot.h"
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

void Menu(ContrastFixture& t) {
    t.Run("prefs set CollectedStars 2400");
    t.Run("seconds 2.5");
}
// The measure itself, on frames made by hand: a label on a plain ground, on a patch, under a
// cover or a dimmer, and the size that makes a text large.
struct ProbeCase {
    const char* name;
    engine::Color text;
    float fontSize;
    bool bold;
    std::vector<engine::DrawItem> under;  // drawn before the label, over a white ground
    std::vector<engine::DrawItem> over;   // drawn after it
    bool read;                            // the label counts as shown
    bool passes;
};

engine::DrawItem Box(engine::Vec2 center, engine::Vec2 size, engine::Color color) {
    engine::DrawItem item;
    item.kind = engine::DrawItem::Kind::Rect;
    item.center = center;
    item.size = size;
    item.color = color;
    item.ui = true;
    return item;
}

const engine::Color kInkText = engine::Color::FromRGBA(0x1E2233FF);
const engine::Color kGrey448 = engine::Color::FromRGBA(0x777777FF);  // 4.48:1 on white
const engine::Vec2 kMiddle{540, 960};
const engine::Vec2 kLabel{800, 200};

const ProbeCase kProbeCases[] = {
    {"InkOnWhite", kInkText, 48, false, {}, {}, true, true},
    {"WhiteOnWhite", engine::Color::white(), 48, false, {}, {}, true, false},
    {"TranslucentInk", {kInkText.r, kInkText.g, kInkText.b, 0.3f}, 48, false, {}, {}, true, false},
    {"GreyBodyText", kGrey448, 48, false, {}, {}, true, false},
    {"GreyLargeText", kGrey448, 72, false, {}, {}, true, true},
    {"GreyLargeBoldText", kGrey448, 56, true, {}, {}, true, true},
    {"GreyBoldTextJustBelowLarge", kGrey448, 54, true, {}, {}, true, false},
    // A dark patch under the right half: the worst part of the ground counts.
    {"InkHalfOnADarkPatch",
     kInkText,
     48,
     false,
     {Box({740, 960}, {400, 200}, {0.1f, 0.1f, 0.1f, 1})},
     {},
     true,
     false},
    {"InkWithTwoLettersOnADarkPatch",
     kInkText,
     48,
     false,
     {Box({400, 960}, {100, 200}, {0.1f, 0.1f, 0.1f, 1})},
     {},
     true,
     false},
    // A hairline through the text is too little of it to matter.
    {"InkOverAHairline",
     kInkText,
     48,
     false,
     {Box(kMiddle, {800, 1}, {0.1f, 0.1f, 0.1f, 1})},
     {},
     true,
     true},
    {"CoveredByAPanel",
     engine::Color::white(),
     48,
     false,
     {},
     {Box(kMiddle, {1080, 400}, {1, 1, 1, 1})},
     false,
     true},
    {"BehindADimmer",
     engine::Color::white(),
     48,
     false,
     {},
     {Box(kMiddle, {1080, 1920}, {0, 0, 0, 0.7f})},
     false,
     true},
};

void PrintTo(const ProbeCase& c, std::ostream* os) {
    *os << c.name;
}

class ContrastProbe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ContrastProbe, ReadsTheLabelAsItIsSeen) {
    const ProbeCase& c = GetParam();
    const std::string words = "Readable words";
    engine::DrawItem label;
    label.kind = engine::DrawItem::Kind::Text;
    label.text = &words;
    label.center = kMiddle;
    label.size = kLabel;
    label.color = c.text;
    label.fontSize = c.fontSize;
    label.bold = c.bold;
    label.ui = true;
    std::vector<engine::DrawItem> items = {Box(kMiddle, {1080, 1920}, engine::Color::white())};
    items.insert(items.end(), c.under.begin(), c.under.end());
    items.push_back(label);
    items.insert(items.end(), c.over.begin(), c.over.end());
    engine::DrawList list;
    list.Assign(items, engine::Color::white(), false);
    contrast::Probe probe;
    ASSERT_TRUE(probe.ready()) << SDL_GetError();
    const std::vector<contrast::Reading> readings = probe.Measure(list, nullptr);
    ASSERT_EQ(readings.size(), c.read ? 1u : 0u);
    if (c.read) {
        EXPECT_EQ(readings[0].passes(), c.passes) << contrast::Describe(readings[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, ContrastProbe, ::testing::ValuesIn(kProbeCases),
                         [](const ::testing::TestParamInfo<ProbeCase>& info) { return info.param.name; });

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
// The banner that says a new level type can be bought.
void NewTypeBanner(ContrastFixture& t) {
    t.Run("seconds 1.5");
    GameplayManager::Instance()->newTypeUnlocked = true;
    ActionManager::Instance()->GuideObj->SetShown(true);
    ActionManager::Instance()->ShowMenuhelp();
    t.Run("seconds 0.5");
    ASSERT_TRUE(t.Is("GuideObj.activeInHierarchy"));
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
void OtherBlinkColour(ContrastFixture& t);
void LevelFailedOtherRed(ContrastFixture& t) {
    LevelFailed(t);
    OtherBlinkColour(t);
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
// The headline blinks between two golds after a win and two reds after a crash: the other one.
void OtherBlinkColour(ContrastFixture& t) {
    const engine::Text& headline = *ActionManager::Instance()->switchPanelAwsmText;
    const engine::Color first = headline.color;
    ASSERT_TRUE(t.FramesUntil([&] { return !(headline.color == first); }, 120));
}
void LevelWonOtherGold(ContrastFixture& t) {
    LevelWon(t);
    OtherBlinkColour(t);
}
void Replay(ContrastFixture& t) {
    t.Crash();
    t.Buttons("WatchReplayButton");
    ASSERT_EQ(t.Run("press WatchReplayButton"), "ok");
    t.Run("seconds 3");
}

struct ScreenCase {
    const char* name;
    Setup setup;
    bool inPlay = false;  // a level's world shows: its pictures change with colour assist
};
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

const ScreenCase kScreens[] = {
    {"Menu", Menu},
    {"Card2ForSale", Card2ForSale},
    {"Card3Bought", Card3Bought},
    {"Card4ForSale", Card4ForSale},
    {"Card5ForSale", Card5ForSale},
    {"MenuSwitchesOff", MenuSwitchesOff},
    {"NewTypeBanner", NewTypeBanner},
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
    {"ObjectiveCard", ObjectiveCard, true},
    {"TutorialHint", TutorialHint, true},
    {"Hud", Hud, true},
    {"PauseCard", PauseCard, true},
    {"LevelFailed", LevelFailed, true},
    {"LevelFailedOtherRed", LevelFailedOtherRed, true},
    {"LevelFailedAdOffer", LevelFailedAdOffer, true},
    {"LevelWon", LevelWon, true},
    {"LevelWonOtherGold", LevelWonOtherGold, true},
    {"Replay", Replay, true},
};

struct LookCase {
    const char* name;
    const char* setting;  // switched on before the game starts, or none
    // Switched to once the screen shows, as from the settings card (the screens are reached by
    // following the English hints); 0: none.
    int language = 0;
};
void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.name;
}
constexpr LookCase kPlain{"Plain", nullptr};
constexpr LookCase kLargerText{"LargerText", Settings::kLargerText};
// German: the longest words, so the most captions shrink to fit.
constexpr LookCase kLargerTextGerman{"LargerTextGerman", Settings::kLargerText, 2};
constexpr LookCase kColourAssist{"ColourAssist", Settings::kColourAssist};

using Case = std::tuple<ScreenCase, LookCase>;
std::vector<Case> Cases() {
    std::vector<Case> out;
    for (const ScreenCase& screen : kScreens) {
        for (const LookCase& look : {kPlain, kLargerText, kLargerTextGerman}) out.emplace_back(screen, look);
        if (screen.inPlay) out.emplace_back(screen, kColourAssist);
    }
    return out;
}

class Contrast : public ContrastFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(Contrast, EveryShownLabelReadsOverWhatLiesUnderIt) {
    const auto& [screen, look] = GetParam();
    if (look.setting != nullptr) {
        Run(std::string("prefs set ") + look.setting + " 1");
        RestartGame();
    }
    ASSERT_NO_FATAL_FAILURE(screen.setup(*this));
    if (look.language != 0) {
        ASSERT_TRUE(Settings::Set(Settings::kLanguage, look.language));
        Run("frames 2");
    }
    contrast::Probe probe;
    ASSERT_TRUE(probe.ready()) << SDL_GetError();
    const std::vector<contrast::Reading> readings = probe.Measure(engine().BuildDrawList(), &scene());
    EXPECT_FALSE(readings.empty()) << "no label was read";
    std::vector<std::string> failing;
    for (const contrast::Reading& r : readings) {
        if (!r.passes()) failing.push_back(contrast::Describe(r));
        if (std::getenv("CONTRAST_ALL")) std::printf("%s\n", contrast::Describe(r).c_str());
    }
    EXPECT_TRUE(failing.empty()) << failing.size() << " of " << readings.size() << " labels:\n  "
                                 << ::testing::PrintToString(failing);
    // CONTRAST_SHOTS=FOLDER keeps the frame each case measured, to look at.
    if (const char* folder = std::getenv("CONTRAST_SHOTS")) {
        platform::OffscreenScreenshot shot;
        const std::string file = std::string(folder) + "/" + screen.name + "_" + look.name + ".png";
        EXPECT_TRUE(shot.Save(engine().BuildDrawList(), file)) << shot.lastError();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, Contrast, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Contrast::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
