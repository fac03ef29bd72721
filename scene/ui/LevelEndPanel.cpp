// The level-end panel: title, headline and subline, the star total, the rewarded-ad offer and
// the Home and Next/Retry buttons (or the lone Home button when a new level type is affordable).
#include <string>

#include "engine/Render.h"
#include "engine/Ui.h"
#include "game/scenery/ColorSwitch.h"
#include "game/ui/ActionManager.h"
#include "game/ui/LevelEndHeadline.h"
#include "scene/ui/Look.h"
#include "scene/ui/UiScreens.h"
#include "scene/ui/UiSprites.h"
#include "scene/ui/Widgets.h"

namespace scene::ui {

namespace {

using sprites::ButtonColor;

constexpr engine::Vec2 kRoundButton{200, 200};

}  // namespace

void BuildLevelEndPanel(engine::Scene& scene, engine::GameObject& ingamePanel, ActionManager& screens) {
    const engine::Vec2 size = look::V(theme::ui::kPanelEnd);
    // The panel grows in with a dimmer behind it that settles the road down and takes the
    // presses that miss the card.
    engine::GameObject& root = FillNode(scene, "SwitchLevelPanel", &ingamePanel);
    Picture(scene, "dimmer", &root, Anchor::Center, {0, 0},
            {engine::kReferenceWidth, engine::kReferenceHeight}, look::kWhite, Sprite(sprites::kDimmer));
    engine::Image& card = Picture(scene, "card", &root, Anchor::Center, {0, -40}, size, look::kWhite,
                                  Sprite(sprites::kPanelEnd));
    engine::GameObject& panel = card.gameObject();
    screens.SwitchLevelPanel = &root;
    const float inner = size.x - 2 * theme::ui::kPadding;

    screens.levelNumber = &Label(scene, "levelNumber", &panel, Anchor::Top, {0, -50}, {inner, 120}, "",
                                 look::Title(look::kText));
    // Sized so the longest praise or lose text stays on one line.
    engine::Text& headline = Label(scene, "switchPanelAwsmText", &panel, Anchor::Top, {0, -230},
                                   {size.x - 60, 130}, "", {theme::font::kHeadline - 4, look::kWin, true});
    engine::Text& subline =
        Label(scene, "switchPanelStreak2", &panel, Anchor::Top, {0, -370}, {inner, 100}, "", look::Large());
    // The headline blinks between two golds after a win (three times faster) and between two
    // reds after a crash.
    ColorSwitch& blink = headline.gameObject().AddComponent<ColorSwitch>();
    blink.colors = {look::kWin, look::C(theme::kStarDeep)};
    blink.text = engine::Ref<engine::Text>(&headline);
    headline.gameObject().SetActive(false);
    auto& tint = headline.gameObject().AddComponent<LevelEndHeadline>();
    tint.winColours = {look::kWin, look::C(theme::kStarDeep)};
    tint.loseColours = {look::C(theme::kLoseText), look::C(theme::Hex(0xC4162E))};
    subline.gameObject().SetActive(false);
    screens.switchPanelAwsmText = &headline;
    screens.switchPanelStreak2 = &subline;

    // The star account.
    const engine::Vec2 pill = look::V(theme::ui::kPill);
    engine::Image& total =
        Icon(scene, "StarTotal", &panel, Anchor::Center, {0, 20}, {pill.x + 80, pill.y + 20}, sprites::kPill);
    Icon(scene, "starIcon", &total.gameObject(), Anchor::Left, {20, 0}, {96, 96}, sprites::kIconStar);
    screens.totalStarCountText =
        &Label(scene, "totalStarCountText", &total.gameObject(), Anchor::Right, {-30, 0}, {260, pill.y}, "0",
               {theme::font::kLarge, look::kText, true, engine::Text::MiddleRight});

    // Keep the level's stars by watching an ad (after a DEFAULTER level with a police escape).
    engine::Button& ad =
        MakeButton(scene, "rewardedAdButton", &panel, Anchor::Center, {0, -180}, {640, 150}, look::kWhite,
                   Sprite(sprites::ButtonWide(ButtonColor::Purple)), "", look::Body(), nullptr);
    Icon(scene, "adIcon", &ad.gameObject(), Anchor::Left, {40, 0}, {96, 96}, sprites::kIconAd);
    Label(scene, "adCaption", &ad.gameObject(), Anchor::Center, {-20, 0}, {300, 150}, "KEEP",
          look::ButtonLabel());
    Icon(scene, "adStar", &ad.gameObject(), Anchor::Right, {-160, 0}, {80, 80}, sprites::kIconStar);
    screens.starsToCollect =
        &Label(scene, "starsToCollect", &ad.gameObject(), Anchor::Right, {-40, 0}, {120, 150}, "0",
               {theme::font::kButton, look::kStar, true, engine::Text::MiddleRight});
    screens.rewardedAdButton = &ad;
    ad.gameObject().SetActive(false);

    engine::Button& home = MakeButton(scene, "HomeButton", &panel, Anchor::Bottom, {-170, 90}, kRoundButton,
                                      look::kWhite, Sprite(sprites::ButtonRound(ButtonColor::Grey)), "",
                                      look::Body(), [] { ActionManager::Instance()->OnPressHome(); });
    Icon(scene, "icon", &home.gameObject(), Anchor::Center, {0, 0}, {110, 110}, sprites::kIconHome);

    engine::Button& next =
        MakeButton(scene, "NextretryButton", &panel, Anchor::Bottom, {170, 90}, kRoundButton, look::kWhite,
                   Sprite(sprites::ButtonRound(ButtonColor::Green)), "", look::Body(),
                   [] { ActionManager::Instance()->LevelChangedPressed(); });
    screens.nextRetryImg =
        &Icon(scene, "face", &next.gameObject(), Anchor::Center, {0, 0}, {110, 110}, sprites::kIconNext);
    screens.imgs = {Sprite(sprites::kIconNext), Sprite(sprites::kIconRetry)};

    engine::Button& secondary = MakeButton(scene, "SecondaryHomeButton", &panel, Anchor::Bottom, {0, 90},
                                           look::V(theme::ui::kButtonWide), look::kWhite,
                                           Sprite(sprites::ButtonWide(ButtonColor::Orange)), "", look::Body(),
                                           [] { ActionManager::Instance()->OnPressHome(); });
    Icon(scene, "icon", &secondary.gameObject(), Anchor::Left, {40, 0}, {96, 96}, sprites::kIconHome);
    Label(scene, "caption", &secondary.gameObject(), Anchor::Center, {50, 0}, {420, 160}, "NEW TYPE!",
          look::ButtonLabel());
    // It grows in from zero width when it is offered.
    secondary.transform().SetLocalScale({0, 1, 1});

    screens.HomeButton = &home.gameObject();
    screens.NextretryButton = &next.gameObject();
    screens.SecondaryHomeButton = &secondary.gameObject();
    home.gameObject().SetActive(false);
    next.gameObject().SetActive(false);
    secondary.gameObject().SetActive(false);

    root.transform().SetLocalScale({0, 0, 1});
    root.SetActive(false);
}

}  // namespace scene::ui
