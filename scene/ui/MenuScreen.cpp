// The main menu: shop and star total at the top, the logo, the level-type carousel, Play, and
// the music, sound and rate-us buttons along the bottom.
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <utility>

#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "game/audio/AudioManager.h"
#include "game/scenery/SetMenuAnimation.h"
#include "game/ui/ActionManager.h"
#include "game/ui/CarouselLook.h"
#include "game/ui/PlayGate.h"
#include "game/ui/ScrollRectSnap.h"
#include "scene/ui/Look.h"
#include "scene/ui/UiCopy.h"
#include "scene/ui/UiScreens.h"
#include "scene/ui/UiSprites.h"
#include "scene/ui/Widgets.h"

namespace scene::ui {

namespace {

using sprites::ButtonColor;

constexpr int kCards = 5;
constexpr float kPageWidth = engine::kReferenceWidth;
constexpr float kCarouselHeight = 880;
constexpr engine::Vec2 kCardSize{620, 846};  // the card art's proportions
constexpr engine::Vec2 kCardButton{460, 132};
constexpr float kCarouselY = -45;  // from the screen's centre

// ---- The demo on each card: the player's two cars make the type's moves on the card's road.

// Where the two cars stand at one step of a demo: their lanes (0 to 3, left to right) and how far
// up the road they have pushed (card-art pixels).
struct DemoStep {
    int laneA, laneB;
    float up = 0;
};
constexpr DemoStep kSameLane[] = {{0, 2}, {1, 3}};
constexpr DemoStep kOppositeLane[] = {{1, 2}, {0, 3}};
constexpr DemoStep kSingleLane[] = {{1, 3}, {0, 2}, {0, 3}, {1, 2}};
constexpr DemoStep kMixLane[] = {{0, 3}, {1, 2}};
constexpr DemoStep kPolice[] = {{1, 2}, {1, 2, 14}};
constexpr std::array<std::span<const DemoStep>, kCards> kDemos = {kSameLane, kOppositeLane, kSingleLane,
                                                                  kMixLane, kPolice};
// A step every 2.4 s, the cars gliding for 0.3 s of it. In between the menu is still, so the
// window draws nothing new, and every card keeps the same beat. The demo plays for about 15 s
// each time the menu opens, then rests, so a menu left open costs no drawing at all.
constexpr float kDemoStep = 2.4f;
constexpr float kDemoGlide = 0.3f;
constexpr int kDemoSteps = 6;

// The card art's size in its own pixels, its pixels to the card's reference pixels, and its
// pixels per world unit of the little road.
constexpr engine::Vec2 kCardArt{theme::ui::kCard.w * theme::ui::kCardArtScale,
                                theme::ui::kCard.h* theme::ui::kCardArtScale};
constexpr engine::Vec2 kArtToCard{kCardSize.x / kCardArt.x, kCardSize.y / kCardArt.y};
constexpr float kCardRoadUnit = theme::ui::kCardRoadWidth / theme::world::kRoadTileWidth;

// Where a demo car stands on the card, in the card's reference pixels from its centre (y up).
engine::Vec2 DemoCarAt(int lane, float up) {
    namespace ui = theme::ui;
    const float artX = kCardArt.x * 0.5f + (float(lane) - 1.5f) * ui::kCardRoadWidth / 4;
    const float artY =
        kCardArt.y * ui::kCardRoadTop + ui::kCardRoadLength * kCardRoadUnit * ui::kCardCarY - up;
    return {(artX - kCardArt.x * 0.5f) * kArtToCard.x, (kCardArt.y * 0.5f - artY) * kArtToCard.y};
}

// Follows the clock rather than the time since it started, so a demo restarted by the menu
// coming back looks the same as one that ran on.
engine::Routine DemoLoop(engine::Ref<engine::GameObject> carA, engine::Ref<engine::GameObject> carB,
                         std::span<const DemoStep> steps) {
    const auto last = size_t(std::floor(engine::Time::time() / kDemoStep)) + kDemoSteps;
    for (;;) {
        const float t = engine::Time::time();
        auto step = size_t(std::floor(t / kDemoStep));
        float glide = std::min(std::fmod(t, kDemoStep) / kDemoGlide, 1.0f);
        const bool done = step > last || (step == last && glide >= 1);
        if (done) {
            step = last;
            glide = 1;
        }
        const DemoStep& from = steps[(step + steps.size() - 1) % steps.size()];
        const DemoStep& to = steps[step % steps.size()];
        const float u = 1 - (1 - glide) * (1 - glide);
        auto place = [u](engine::GameObject* car, int fromLane, int toLane, float fromUp, float toUp) {
            if (car == nullptr) return;
            const engine::Vec2 a = DemoCarAt(fromLane, fromUp), b = DemoCarAt(toLane, toUp);
            car->transform().SetLocalPosition(engine::Vec3(a + (b - a) * u));
        };
        place(carA.get(), from.laneA, to.laneA, from.up, to.up);
        place(carB.get(), from.laneB, to.laneB, from.up, to.up);
        if (done) co_return;
        co_await engine::WaitFrame{};
    }
}

void BuildCardDemo(engine::Scene& scene, engine::GameObject& card, int type) {
    const engine::Vec2 carSize{theme::world::kCarWidth * kCardRoadUnit * kArtToCard.x,
                               theme::world::kCarLength * kCardRoadUnit * kArtToCard.y};
    // Placed at the card's centre; the demo moves them by their local offset from there.
    engine::Ref<engine::GameObject> carA(
        &Icon(scene, "demoCarA", &card, Anchor::Center, {0, 0}, carSize, sprites::PlayerCar(1)).owner());
    engine::Ref<engine::GameObject> carB(
        &Icon(scene, "demoCarB", &card, Anchor::Center, {0, 0}, carSize, sprites::PlayerCar(1)).owner());
    auto& animator = card.AddComponent<engine::StatePlayer>();
    const char* states[kCards] = {"Type1", "Type2", "Type3", "Type4", "Type5"};
    for (int i = 0; i < kCards; ++i) {
        const std::span<const DemoStep> steps = kDemos[size_t(i)];
        animator.AddState(states[i],
                          [carA, carB, steps](engine::GameObject&) { return DemoLoop(carA, carB, steps); });
    }
    auto& demo = card.AddComponent<SetMenuAnimation>();
    demo.menuAnim = engine::Ref<engine::StatePlayer>(&animator);
    demo.animName = SetMenuAnimation::AnimName(type - 1);
    // The card was active before the demo was set up: start it as its activation would have.
    demo.SetAniamtion();
}

// One card per level type, each a page of the carousel's content.
void BuildCard(engine::Scene& scene, engine::GameObject& content, int index) {
    const copy::LevelTypeCopy& words = copy::kLevelTypes[index];
    const int type = index + 1;
    const float left = kPageWidth * float(index) + (kPageWidth - kCardSize.x) * 0.5f;
    engine::Image& card = Picture(scene, "LevelTypeCard" + std::to_string(type), &content, Anchor::Left,
                                  {left, 0}, kCardSize, look::kWhite, Sprite(sprites::LevelCard(type)));
    engine::GameObject& root = card.owner();
    BuildCardDemo(scene, root, type);
    // Drawn over the picture and under the words and buttons while the type is for sale.
    engine::Image& cover =
        Icon(scene, "lockCover", &root, Anchor::Center, {0, 0}, kCardSize, sprites::kCardLocked);

    // The card art keeps its top fifth for words; the picture and the button band follow.
    Translate(Label(scene, "title", &root, Anchor::Top, {0, -22}, {580, 72}, words.title,
                    {theme::font::kButton, look::kText, true}));
    Translate(Label(scene, "description", &root, Anchor::Top, {0, -94}, {560, 76}, words.description,
                    {theme::font::kTiny, look::kText, false}));

    // The shop's level-type item arms these: the buy button with its price while the type is
    // locked, the play button once it is unlocked. Level type 1 is free and always plays.
    const bool free = type == 1;
    engine::Button& buy =
        MakeButton(scene, "button", &root, Anchor::Bottom, {0, 50}, kCardButton, look::kWhite,
                   Sprite(sprites::ButtonWide(ButtonColor::Orange)), "", look::ButtonLabel(), nullptr);
    Icon(scene, "star", &buy.owner(), Anchor::Left, {40, 0}, {86, 86}, sprites::kIconStar);
    buy.owner().SetShown(!free);
    engine::Text& price = Label(scene, "priceText", &root, Anchor::Bottom, {40, 50}, {300, kCardButton.y}, "",
                                look::ButtonLabel());
    price.owner().SetShown(!free);

    engine::Button& play =
        TranslateCaption(MakeButton(scene, "playButton", &root, Anchor::Bottom, {0, 50}, kCardButton,
                                    look::kWhite, Sprite(sprites::ButtonWide(ButtonColor::Green)), N_("PLAY"),
                                    look::ButtonLabel(), [] { ActionManager::Instance()->PressPlay(true); }));
    play.owner().SetShown(free);

    auto& look = root.AddComponent<LockedCardCover>();
    look.buyButton = &buy.owner();
    look.cover = &cover.owner();
    cover.owner().SetShown(!free);
}

// One dot per card under the carousel; the chosen level type's dot is lit.
void BuildPageDots(engine::Scene& scene, engine::GameObject& menu, float y) {
    constexpr float kDot = 28, kStep = 56;
    engine::GameObject& row =
        Node(scene, "pageDots", &menu, Anchor::Center, {0, y}, {kStep * kCards, kDot * 2});
    auto& dots = row.AddComponent<CarouselDots>();
    for (int i = 0; i < kCards; ++i) {
        const float x = (float(i) - float(kCards - 1) * 0.5f) * kStep;
        dots.dots.emplace_back(&Icon(scene, "dot" + std::to_string(i + 1), &row, Anchor::Center, {x, 0},
                                     {kDot, kDot}, sprites::kCarouselDot));
    }
    dots.lit = look::kStar;
    dots.unlit = {1, 1, 1, 0.35f};
}

void BuildCarousel(engine::Scene& scene, engine::GameObject& menu) {
    // The view is a clear picture so that a drag anywhere on it scrolls.
    engine::Image& view = Picture(scene, "LevelTypeCarousel", &menu, Anchor::Center, {0, kCarouselY},
                                  {kPageWidth, kCarouselHeight}, {1, 1, 1, 0});
    engine::GameObject& viewObj = view.owner();
    engine::GameObject& content =
        Node(scene, "Content", &viewObj, Anchor::Left, {0, 0}, {kPageWidth * kCards, kCarouselHeight});
    for (int i = 0; i < kCards; ++i) BuildCard(scene, content, i);

    auto& scroll = viewObj.AddComponent<engine::ScrollView>();
    scroll.content = content.FindOwn<engine::UiRect>();
    scroll.horizontal = true;
    scroll.elasticity = 0.1f;
    auto& snap = viewObj.AddComponent<ScrollRectSnap>();
    snap.screens = kCards;
    snap.snapInH = true;
    snap.snapInV = false;
    RegisterCarouselFields(snap);
    engine::Ref<ScrollRectSnap> handle(&snap);
    scroll.onDrag = [handle](engine::Vec2) {
        if (ScrollRectSnap* s = handle.get()) s->OnDrag();
    };
    scroll.onEndDrag = [handle] {
        if (ScrollRectSnap* s = handle.get()) s->DragEnd();
    };
    BuildPageDots(scene, menu, kCarouselY - kCardSize.y * 0.5f - 40);
}

// A round switch button: on, a blue face with the glyph; off, a grey face over it with the
// crossed glyph and a red "OFF" tag, so the two states read apart at a glance.
void BuildSwitch(engine::Scene& scene, engine::GameObject& menu, const char* name, float x,
                 const char* onName, const char* offName, const char* onIcon, const char* offIcon,
                 std::function<void()> onClick) {
    const engine::Vec2 size = look::V(theme::ui::kButtonRound);
    engine::Button& button =
        MakeButton(scene, name, &menu, Anchor::Bottom, {x, look::kSafeBottom}, size, look::kWhite,
                   Sprite(sprites::ButtonRound(ButtonColor::Blue)), "", look::Body(), std::move(onClick));
    Icon(scene, onName, &button.owner(), Anchor::Center, {0, 0}, look::V(theme::ui::kIcon), onIcon);
    engine::GameObject& off = Node(scene, offName, &button.owner(), Anchor::Center, {0, 0}, size);
    Icon(scene, "offFace", &off, Anchor::Center, {0, 0}, size, sprites::ButtonRound(ButtonColor::Grey));
    Icon(scene, "offIcon", &off, Anchor::Center, {0, 0}, look::V(theme::ui::kIcon), offIcon,
         look::C(theme::kGreyDark));
    engine::Image& tag = Icon(scene, "offTag", &off, Anchor::Bottom, {0, -18}, {120, 56},
                              sprites::ButtonWide(ButtonColor::Red));
    Translate(Label(scene, "offText", &tag.owner(), Anchor::Center, {0, 2}, {120, 56}, N_("OFF"),
                    {theme::font::kTiny, look::kOnFace, true}));
    off.SetShown(false);
}

}  // namespace

void BuildMenuScreen(engine::Scene& scene, engine::GameObject& canvas, ActionManager& screens) {
    engine::GameObject& menu = FillNode(scene, "MenuPanel", &canvas);
    screens.MenuPanel = &menu;
    engine::Image& backdrop = menu.AddComponent<engine::Image>();
    backdrop.color = look::kMenuBackdrop;
    backdrop.raycastTarget = false;
    Icon(scene, "vignette", &menu, Anchor::Center, {0, 0},
         {engine::kReferenceWidth, engine::kReferenceHeight}, sprites::kVignette);

    // Top row: the shop on the left, the star total on the right (built last, below).
    engine::Button& shop = MakeButton(scene, "OnPressStore", &menu, Anchor::TopLeft,
                                      {look::kSafeSide, -look::kSafeTop}, look::V(theme::ui::kButtonRound),
                                      look::kWhite, Sprite(sprites::ButtonRound(ButtonColor::Orange)), "",
                                      look::Body(), [] { ActionManager::Instance()->OnPressStore(); });
    Icon(scene, "icon", &shop.owner(), Anchor::Center, {0, 0}, look::V(theme::ui::kIcon), sprites::kIconShop);

    // Small enough to leave a row between it and the carousel for the new-level-type banner.
    Icon(scene, "logo", &menu, Anchor::Top, {0, -250}, {500, 237}, sprites::kLogo);

    BuildCarousel(scene, menu);

    // New level type affordable: a banner and a hand that swipes towards the new card.
    // Between the logo and the cards; the hand drags across the shown card towards the next one.
    engine::GameObject& guide = Node(scene, "GuideObj", &menu, Anchor::Center, {0, 425}, {880, 90});
    Picture(scene, "banner", &guide, Anchor::Center, {0, 0}, {880, 90}, look::kWhite,
            Sprite(sprites::kPanelGuide))
        .raycastTarget = false;
    Translate(Label(scene, "hint", &guide, Anchor::Center, {0, 0}, {840, 90},
                    N_("NEW LEVEL TYPE! SWIPE TO SEE IT"), look::Small()));
    engine::Image& hand = Icon(scene, "menuHand", &guide, Anchor::Center, {150, -480},
                               look::V(theme::ui::kHand), sprites::kHandMenu);
    auto& handAnimator = hand.owner().AddComponent<engine::StatePlayer>();
    AddSwipeStates(handAnimator, 300, false);
    screens.menuHand = &handAnimator;
    screens.GuideObj = &guide;
    guide.SetShown(false);

    engine::Button& play = TranslateCaption(MakeButton(
        scene, "PressPlay", &menu, Anchor::Bottom, {0, look::kSafeBottom + 185},
        look::V(theme::ui::kButtonWide), look::kWhite, Sprite(sprites::ButtonWide(ButtonColor::Green)),
        N_("PLAY"), {theme::font::kHeadline, look::kOnFace, true},
        [] { ActionManager::Instance()->PressPlay(true); }));
    play.owner().AddComponent<PlayGate>().button = &play;

    BuildSwitch(scene, menu, "ToggleMusic", -260, "musicOnText", "musicOffText", sprites::kIconMusicOn,
                sprites::kIconMusicOff, [] { AudioManager::Instance()->ToggleMusic(); });
    BuildSwitch(scene, menu, "ToggleSound", 0, "sfxOnText", "sfxOffText", sprites::kIconSoundOn,
                sprites::kIconSoundOff, [] { AudioManager::Instance()->ToggleSound(); });
    engine::Button& rate = MakeButton(scene, "RateUs", &menu, Anchor::Bottom, {260, look::kSafeBottom},
                                      look::V(theme::ui::kButtonRound), look::kWhite,
                                      Sprite(sprites::ButtonRound(ButtonColor::Purple)), "", look::Body(),
                                      [] { ActionManager::Instance()->RateUs(); });
    Icon(scene, "icon", &rate.owner(), Anchor::Center, {0, 0}, look::V(theme::ui::kIcon), sprites::kIconRate);
    // For a moment after the heart is pressed: the browser is on its way. It lies over the
    // carousel's dots, between the card and Play, and lets taps through.
    engine::Image& note = Picture(scene, "rateUsNote", &menu, Anchor::Bottom, {0, look::kSafeBottom + 331},
                                  {760, 96}, look::kWhite, Sprite(sprites::kPill));
    note.raycastTarget = false;
    screens.rateUsNoteText = &Label(scene, "rateUsNoteText", &note.owner(), Anchor::Center, {0, 0}, {700, 96},
                                    "Opening the store page...", look::Body(look::kText));
    screens.rateUsNote = &note.owner();
    note.owner().SetShown(false);

    // Drawn after everything else on the menu: the stars a purchase sends from this star to a
    // card are its children and must fly over the logo and land on top of the card.
    engine::Image& pill =
        Picture(scene, "starPill", &menu, Anchor::TopRight, {-look::kSafeSide, -look::kSafeTop - 29},
                look::V(theme::ui::kPill), look::kWhite, Sprite(sprites::kPill));
    pill.raycastTarget = false;
    screens.menuStarImg =
        &Icon(scene, "menuStarImg", &pill.owner(), Anchor::Left, {14, 0}, {86, 86}, sprites::kIconStar);
    screens.totalStarText = &Label(scene, "totalStarText", &pill.owner(), Anchor::Right, {-24, 0}, {200, 100},
                                   "0", look::Count(theme::font::kLarge - 8, look::kStar));
}

}  // namespace scene::ui
