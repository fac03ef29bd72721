// Panels over the menu: the shop (its pages are added by the shop builder), the DEFAULTER guide,
// the low-star pop-up and the quit confirmation; and the full-screen cover used for fades.
#include <string>

#include "engine/Render.h"
#include "engine/Ui.h"
#include "game/ui/ActionManager.h"
#include "game/ui/PauseKeys.h"
#include "scene/ui/Look.h"
#include "scene/ui/UiCopy.h"
#include "scene/ui/UiScreens.h"
#include "scene/ui/UiSprites.h"
#include "scene/ui/Widgets.h"

namespace scene::ui {

namespace {

using sprites::ButtonColor;

const engine::Vec2 kFull{engine::kReferenceWidth, engine::kReferenceHeight};
// A pop-up's body text wraps between the header band and the buttons: three lines of larger text.
const engine::Vec2 kPopUpBody{720, 210};

// Pop-up titles sit in the card's coloured header band.
TextStyle PopUpTitle() {
    return {theme::font::kButton, look::kOnFace, true};
}

engine::Button& CaptionedButton(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                                Anchor anchor, engine::Vec2 pos, ButtonColor colour,
                                const std::string& caption, std::function<void()> onClick) {
    return TranslateCaption(MakeButton(scene, name, parent, anchor, pos, {340, 140}, look::kWhite,
                                       Sprite(sprites::ButtonWide(colour)), caption,
                                       {theme::font::kBody, look::kOnFace, true}, std::move(onClick)));
}

// The pop-ups' buttons. A caption keeps to one line clear of the button's round ends: with
// larger text a long one comes down towards its normal size.
engine::Button& WideButton(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                           Anchor anchor, engine::Vec2 pos, ButtonColor colour, const std::string& caption,
                           std::function<void()> onClick) {
    engine::Button& button =
        CaptionedButton(scene, name, parent, anchor, pos, colour, caption, std::move(onClick));
    if (engine::Transform* t = button.owner().transform().Find("caption")) {
        if (auto* label = t->owner().FindOwn<engine::Text>()) label->minFontSize = theme::font::kBody;
        if (auto* rect = t->owner().FindOwn<engine::UiRect>()) rect->rectSize = {306, 140};
    }
    return button;
}

void BuildShopPanel(engine::Scene& scene, engine::GameObject& canvas, ActionManager& screens) {
    engine::GameObject& shop = FillNode(scene, "ShopPanel", &canvas);
    // An opaque backdrop: the menu's star total and buttons do not show round the sheet.
    Picture(scene, "backdrop", &shop, Anchor::Center, {0, 0}, kFull, look::C(theme::kMenuBgTop));
    // The dimmer takes the presses that miss the sheet, so nothing under the shop reacts.
    Picture(scene, "dimmer", &shop, Anchor::Center, {0, 0}, kFull, look::kWhite, Sprite(sprites::kDimmer));
    // Centred: the sheet reaches from the top of the safe area almost to the bottom edge.
    engine::Image& sheet = Icon(scene, "shopSheet", &shop, Anchor::Center, {0, 0},
                                look::V(theme::ui::kPanelShop), sprites::kPanelShop);
    screens.ShopPanel = &shop;

    Translate(Label(scene, "shopTitle", &sheet.owner(), Anchor::Top, {-90, -22}, {360, 110}, N_("SHOP"),
                    look::Title(look::kOnFace)));
    const engine::Vec2 pill = look::V(theme::ui::kPill);
    engine::Image& stars =
        Icon(scene, "storeStars", &sheet.owner(), Anchor::TopRight, {-40, -22}, pill, sprites::kPill);
    Icon(scene, "star", &stars.owner(), Anchor::Left, {14, 0}, {86, 86}, sprites::kIconStar);
    screens.storeCoinText = &Label(scene, "storeCoinText", &stars.owner(), Anchor::Right, {-24, 0},
                                   {200, 100}, "0", look::Count(theme::font::kLarge - 8, look::kStar));

    // The bank hides this holder while it hands out stars.
    engine::GameObject& close = Node(scene, "storeCloseButton", &sheet.owner(), Anchor::TopLeft, {40, -10},
                                     look::V(theme::ui::kButtonRound) * 0.8f);
    engine::Button& back = MakeButton(scene, "OnCloseStore", &close, Anchor::Center, {0, 0},
                                      look::V(theme::ui::kButtonRound) * 0.8f, look::kWhite,
                                      Sprite(sprites::ButtonRound(ButtonColor::Red)), "", look::Body(),
                                      [] { ActionManager::Instance()->OnCloseStore(); });
    Icon(scene, "icon", &back.owner(), Anchor::Center, {0, 0}, look::V(theme::ui::kIcon) * 0.8f,
         sprites::kIconBack);
    screens.storeCloseButton = &close;

    shop.SetShown(false);
}

// A centred pop-up over a dimmer; the whole pop-up scales in and out.
engine::GameObject& PopUp(engine::Scene& scene, engine::GameObject& canvas, const char* name,
                          theme::ui::Size size, const char* sprite) {
    engine::GameObject& root = Node(scene, name, &canvas, Anchor::Center, {0, 0}, kFull);
    Picture(scene, "dimmer", &root, Anchor::Center, {0, 0}, kFull, look::kWhite, Sprite(sprites::kDimmer));
    Icon(scene, "card", &root, Anchor::Center, {0, 0}, look::V(size), sprite);
    root.transform().SetLocalScale({0, 0, 1});
    root.SetShown(false);
    return root;
}

engine::GameObject& CardOf(engine::GameObject& popUp) {
    return popUp.transform().Find("card")->owner();
}

void BuildLowCoinPopUp(engine::Scene& scene, engine::GameObject& canvas, ActionManager& screens) {
    engine::GameObject& popUp =
        PopUp(scene, canvas, "lowCoinWarning", theme::ui::kPanelPopup, sprites::kPanelPopup);
    engine::GameObject& card = CardOf(popUp);
    Translate(Label(scene, "title", &card, Anchor::Top, {0, -35}, {780, 100}, N_("NOT ENOUGH STARS"),
                    PopUpTitle()));
    Translate(Label(scene, "body", &card, Anchor::Center, {0, 20}, kPopUpBody,
                    N_("Collect stars on the road, or get a star pack in the bank."), look::Body()));
    WideButton(scene, "CloseShowLowCoinPopUp", &card, Anchor::Bottom, {-190, 60}, ButtonColor::Grey,
               N_("LATER"), [] { ActionManager::Instance()->CloseShowLowCoinPopUp(); });
    WideButton(scene, "OnPressGetCoins", &card, Anchor::Bottom, {190, 60}, ButtonColor::Green,
               N_("GET STARS"), [] { ActionManager::Instance()->OnPressGetCoins(); });
    screens.lowCoinWarning = &popUp;
}

void BuildQuitPanel(engine::Scene& scene, engine::GameObject& canvas, ActionManager& screens) {
    engine::GameObject& quit =
        PopUp(scene, canvas, "QuitPanel", theme::ui::kPanelPopup, sprites::kPanelPopup);
    engine::GameObject& card = CardOf(quit);
    Translate(
        Label(scene, "title", &card, Anchor::Top, {0, -35}, {780, 100}, N_("LEAVE THE ROAD?"), PopUpTitle()));
    Translate(Label(scene, "body", &card, Anchor::Center, {0, 20}, kPopUpBody,
                    N_("Your stars and progress are saved."), look::Body()));
    WideButton(scene, "OnCancelQuiting", &card, Anchor::Bottom, {-190, 60}, ButtonColor::Blue, N_("STAY"),
               [] { ActionManager::Instance()->OnCancelQuiting(); });
    WideButton(scene, "OnQuitPressed", &card, Anchor::Bottom, {190, 60}, ButtonColor::Red, N_("QUIT"),
               [] { ActionManager::Instance()->OnQuitPressed(); });
    screens.QuitPanel = &quit;
}

void BuildDefaulterGuide(engine::Scene& scene, engine::GameObject& canvas, ActionManager& screens) {
    const engine::Vec2 size = look::V(theme::ui::kPanelGuide);
    engine::GameObject& guide = Node(scene, "GuideObj2", &canvas, Anchor::Center, {0, 0}, kFull);
    Picture(scene, "dimmer", &guide, Anchor::Center, {0, 0}, kFull, look::kWhite, Sprite(sprites::kDimmer));
    engine::GameObject& card =
        Icon(scene, "card", &guide, Anchor::Center, {0, 0}, size, sprites::kPanelGuide).owner();
    Icon(scene, "police", &card, Anchor::Top, {-250, -27}, look::V(theme::ui::kIcon), sprites::kIconPolice);
    Translate(
        Label(scene, "title", &card, Anchor::Top, {40, -25}, {600, 100}, N_("DEFAULTER"), PopUpTitle()));
    engine::Text& page =
        Label(scene, "typeInfoText", &card, Anchor::Center, {0, 20}, {size.x - 120, 360}, "", look::Body());
    page.transform().SetLocalScale({0, 1, 1});
    screens.typeInfoText = &page;
    screens.defaulterDescription = copy::DefaulterGuide();
    WideButton(scene, "OnPressOk", &card, Anchor::Bottom, {0, 60}, ButtonColor::Green, N_("OK"),
               [] { ActionManager::Instance()->OnPressOk(); });
    screens.GuideObj2 = &guide;
    guide.transform().SetLocalScale({0, 1, 1});
    guide.SetShown(false);
}

}  // namespace

// All four panels become children of the same canvas, and later ones lie over earlier ones. The
// quit confirmation comes last so that it can cover the others.
void BuildOverlays(engine::Scene& scene, engine::GameObject& canvas, ActionManager& screens) {
    BuildShopPanel(scene, canvas, screens);
    BuildDefaulterGuide(scene, canvas, screens);
    BuildLowCoinPopUp(scene, canvas, screens);
    BuildQuitPanel(scene, canvas, screens);
}

void BuildPauseCard(engine::Scene& scene, engine::GameObject& canvas, ActionManager& screens) {
    // The canvas keeps running while the game is paused: it reads the pause keys and runs Home.
    canvas.AddComponent<PauseKeys>();
    screens.pauseCard.keeper = &canvas;
    engine::GameObject& root = FillNode(scene, "PausePanel", &canvas);
    // A tap anywhere off the card's buttons goes on with the game.
    MakeButton(scene, "pauseDimmer", &root, Anchor::Center, {0, 0}, kFull, look::kWhite,
               Sprite(sprites::kDimmer), "", look::Body(),
               [] { ActionManager::Instance()->OnPressResume(); });
    engine::GameObject& card = Icon(scene, "card", &root, Anchor::Center, {0, 0},
                                    look::V(theme::ui::kPanelPopup), sprites::kPanelPopup)
                                   .owner();
    Translate(Label(scene, "title", &card, Anchor::Top, {0, -35}, {780, 100}, N_("Paused"), PopUpTitle()));
    Translate(
        Label(scene, "body", &card, Anchor::Center, {0, 20}, kPopUpBody, N_("Tap to go on."), look::Body()));
    engine::Button& home =
        WideButton(scene, "pauseHomeButton", &card, Anchor::Bottom, {-190, 60}, ButtonColor::Blue, N_("HOME"),
                   [] { ActionManager::Instance()->OnPressPauseHome(); });
    WideButton(scene, "ResumeButton", &card, Anchor::Bottom, {190, 60}, ButtonColor::Green, N_("RESUME"),
               [] { ActionManager::Instance()->OnPressResume(); });
    screens.pauseCard.homeButton = &home.owner();
    screens.pauseCard.panel = &root;
    root.SetShown(false);
}

// Stays active after building, unlike the panels above. The root and the image are stored
// separately, so the cover can be switched as a whole and its picture's colour changed on its own.
void BuildTransition(engine::Scene& scene, engine::GameObject& canvas, ActionManager& screens) {
    engine::GameObject& cover = FillNode(scene, "transitionPanel", &canvas);
    // Opaque when the scene loads, so the first fade-out reveals the menu; while it is up it
    // also takes every press.
    engine::Image& image =
        Picture(scene, "transitionImage", &cover, Anchor::Center, {0, 0}, kFull, look::kCover);
    screens.transitionPanel = &cover;
    screens.transitionImage = &image;
}

}  // namespace scene::ui
