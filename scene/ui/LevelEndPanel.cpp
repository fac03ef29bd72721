// The level-end panel: title, headline and subline, the star total, the rewarded-ad offer and
// the Home and Next/Retry buttons (or the lone Home button when a new level type is affordable),
// stacked by what the panel shows.
#include <string>

#include "engine/Render.h"
#include "engine/Ui.h"
#include "game/scenery/ColorSwitch.h"
#include "game/ui/ActionManager.h"
#include "game/ui/LevelEndHeadline.h"
#include "game/ui/StackLayout.h"
#include "scene/ui/Look.h"
#include "scene/ui/UiCopy.h"
#include "scene/ui/UiScreens.h"
#include "scene/ui/UiSprites.h"
#include "scene/ui/Widgets.h"

namespace scene::ui {

namespace {

using sprites::ButtonColor;

constexpr engine::Vec2 kRoundButton{200, 200};
// The card's slices (theme::ui::kPanelEndTop and ...Bottom) and where its rows start and end.
constexpr float kFirstRow = theme::ui::kPanelInset + theme::ui::kHeaderEnd + 40;
constexpr float kRowGap = 36;
constexpr float kLastRowMargin = theme::ui::kPanelInsetBottom + 56;

engine::UiRect& RectOf(engine::GameObject& obj) {
    return *obj.FindOwn<engine::UiRect>();
}

}  // namespace

void BuildLevelEndPanel(engine::Scene& scene, engine::GameObject& ingamePanel, ActionManager& screens) {
    const float width = theme::ui::kPanelEnd.w;
    // The panel grows in with a dimmer behind it that settles the road down and takes the
    // presses that miss the card.
    engine::GameObject& root = FillNode(scene, "SwitchLevelPanel", &ingamePanel);
    Picture(scene, "dimmer", &root, Anchor::Center, {0, 0},
            {engine::kReferenceWidth, engine::kReferenceHeight}, look::kWhite, Sprite(sprites::kDimmer));
    engine::GameObject& panel = Node(scene, "card", &root, Anchor::Center, {0, -40}, {width, 1000});
    const float top = theme::ui::kPanelEndTop, bottom = theme::ui::kPanelEndBottom;
    Icon(scene, "cardTop", &panel, Anchor::Top, {0, 0}, {width, top}, sprites::kPanelEndTop);
    engine::Image& middle =
        Icon(scene, "cardMiddle", &panel, Anchor::Top, {0, -top}, {width, 100}, sprites::kPanelEndMiddle);
    Icon(scene, "cardBottom", &panel, Anchor::Bottom, {0, 0}, {width, bottom}, sprites::kPanelEndBottom);
    screens.SwitchLevelPanel = &root;
    const float inner = width - 2 * theme::ui::kPadding;

    screens.levelNumber = &Label(scene, "levelNumber", &panel, Anchor::Top, {0, -50}, {inner, 120}, "",
                                 look::Title(look::kText));
    // Wide enough for the longest praise or lose text on one line, with room to spare.
    engine::Text& headline = Label(scene, "switchPanelAwsmText", &panel, Anchor::Top, {0, 0}, {inner, 130},
                                   "", {theme::font::kHeadline - 22, look::C(theme::kWinTextOnCard), true});
    engine::Text& subline =
        Label(scene, "switchPanelStreak2", &panel, Anchor::Top, {0, 0}, {inner, 100}, "", look::Large());
    // Where a small window's whole-pixel fonts come out wider, the headline shrinks a little
    // rather than wrap.
    headline.minFontSize = theme::font::kButton;
    // The headline blinks between two golds after a win (three times faster) and between two
    // reds after a crash.
    ColorSwitch& blink = headline.owner().AddComponent<ColorSwitch>();
    blink.colors = {look::C(theme::kWinTextOnCard), look::C(theme::kWinTextOnCardDeep)};
    blink.text = engine::Ref<engine::Text>(&headline);
    headline.owner().SetShown(false);
    auto& tint = headline.owner().AddComponent<LevelEndHeadline>();
    tint.winColours = {look::C(theme::kWinTextOnCard), look::C(theme::kWinTextOnCardDeep)};
    tint.loseColours = {look::C(theme::kLoseText), look::C(theme::Hex(0xC4162E))};
    subline.owner().SetShown(false);
    screens.switchPanelAwsmText = &headline;
    screens.switchPanelStreak2 = &subline;

    // The star account.
    const engine::Vec2 pill = look::V(theme::ui::kPill);
    engine::Image& total =
        Icon(scene, "StarTotal", &panel, Anchor::Top, {0, 0}, {pill.x + 80, pill.y + 20}, sprites::kPill);
    Icon(scene, "starIcon", &total.owner(), Anchor::Left, {20, 0}, {96, 96}, sprites::kIconStar);
    screens.totalStarCountText = &Label(scene, "totalStarCountText", &total.owner(), Anchor::Right, {-30, 0},
                                        {260, pill.y}, "0", look::Count(theme::font::kLarge, look::kText));

    // Keep the level's stars by watching an ad (after a DEFAULTER level with a police escape).
    engine::Button& ad =
        MakeButton(scene, "rewardedAdButton", &panel, Anchor::Top, {0, 0}, {640, 150}, look::kWhite,
                   Sprite(sprites::ButtonWide(ButtonColor::Purple)), "", look::Body(), nullptr);
    // Icon, caption, star and the stars at stake side by side, left to right; the words and the
    // count in the palette's darkest colour, as gold, white and even ink are too weak on purple.
    Icon(scene, "adIcon", &ad.owner(), Anchor::Left, {36, 0}, {96, 96}, sprites::kIconAd);
    // A longer word than KEEP (other languages') shrinks to fit the caption's place.
    TextStyle keep = look::ButtonLabel(look::kCover);
    keep.minFontSize = theme::font::kSmall;
    Translate(Label(scene, "adCaption", &ad.owner(), Anchor::Left, {150, 0}, {190, 150}, N_("KEEP"), keep));
    Icon(scene, "adStar", &ad.owner(), Anchor::Left, {350, 0}, {80, 80}, sprites::kIconStar);
    screens.starsToCollect = &Label(scene, "starsToCollect", &ad.owner(), Anchor::Right, {-36, 0}, {170, 150},
                                    "0", look::Count(theme::font::kButton, look::kCover));
    screens.rewardedAdButton = &ad;
    ad.owner().SetShown(false);

    // Home and Next/Retry side by side, or the lone Home when a new level type waits.
    engine::GameObject& buttons =
        Node(scene, "buttonsRow", &panel, Anchor::Top, {0, 0}, {inner, kRoundButton.y});
    engine::Button& home = MakeButton(scene, "HomeButton", &buttons, Anchor::Center, {-170, 0}, kRoundButton,
                                      look::kWhite, Sprite(sprites::ButtonRound(ButtonColor::Grey)), "",
                                      look::Body(), [] { ActionManager::Instance()->OnPressHome(); });
    Icon(scene, "icon", &home.owner(), Anchor::Center, {0, 0}, {110, 110}, sprites::kIconHome);

    engine::Button& next =
        MakeButton(scene, "NextretryButton", &buttons, Anchor::Center, {170, 0}, kRoundButton, look::kWhite,
                   Sprite(sprites::ButtonRound(ButtonColor::Green)), "", look::Body(),
                   [] { ActionManager::Instance()->LevelChangedPressed(); });
    screens.nextRetryImg =
        &Icon(scene, "face", &next.owner(), Anchor::Center, {0, 0}, {110, 110}, sprites::kIconNext);
    screens.imgs = {Sprite(sprites::kIconNext), Sprite(sprites::kIconRetry)};

    engine::Button& secondary = MakeButton(scene, "SecondaryHomeButton", &buttons, Anchor::Center, {0, 0},
                                           look::V(theme::ui::kButtonWide), look::kWhite,
                                           Sprite(sprites::ButtonWide(ButtonColor::Orange)), "", look::Body(),
                                           [] { ActionManager::Instance()->OnPressHome(); });
    Icon(scene, "icon", &secondary.owner(), Anchor::Left, {40, 0}, {96, 96}, sprites::kIconHome);
    Translate(Label(scene, "caption", &secondary.owner(), Anchor::Center, {50, 0}, {420, 160},
                    N_("NEW TYPE!"), look::ButtonLabel()));
    // It grows in from zero width when it is offered.
    secondary.transform().SetLocalScale({0, 1, 1});

    screens.HomeButton = &home.owner();
    screens.NextretryButton = &next.owner();
    screens.SecondaryHomeButton = &secondary.owner();
    home.owner().SetShown(false);
    next.owner().SetShown(false);
    secondary.owner().SetShown(false);

    // The headline, subline and buttons show a moment after the panel: their room is kept.
    auto& stack = root.AddComponent<StackLayout>();
    stack.rows = {{&RectOf(headline.owner()), true},
                  {&RectOf(subline.owner()), true},
                  {&RectOf(total.owner()), true},
                  {&RectOf(ad.owner()), false},
                  {&RectOf(buttons), true}};
    stack.card = &RectOf(panel);
    stack.middle = &RectOf(middle.owner());
    stack.firstRow = kFirstRow;
    stack.gap = kRowGap;
    stack.margin = kLastRowMargin;
    stack.fixedTop = top;
    stack.fixedBottom = bottom;
    stack.Arrange();

    root.transform().SetLocalScale({0, 0, 1});
    root.SetShown(false);
}

}  // namespace scene::ui
