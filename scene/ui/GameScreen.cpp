// The in-game screen: the sliding top bar with the streak and the star counter, the edge alerts,
// the missed-streak flash, the swipe instruction with the tutorial hand and the objective card.
#include <string>

#include "engine/Render.h"
#include "engine/Ui.h"
#include "game/scenery/MoveMe.h"
#include "game/ui/ActionManager.h"
#include "game/ui/FollowShown.h"
#include "game/ui/StarFlightStart.h"
#include "scene/ui/Look.h"
#include "scene/ui/UiCopy.h"
#include "scene/ui/UiScreens.h"
#include "scene/ui/UiSprites.h"
#include "scene/ui/Widgets.h"

namespace scene::ui {

namespace {

using sprites::ButtonColor;

constexpr float kTopBarHeight = 260;

void BuildTopBar(engine::Scene& scene, engine::GameObject& ingame, ActionManager& screens) {
    // Anchored to the top edge; (0, 400) puts it out of sight, (0, 0) slides it in.
    engine::Image& bar = Icon(scene, "inGameTopPanel", &ingame, Anchor::Top, {0, 400},
                              {engine::kReferenceWidth, kTopBarHeight}, sprites::kTopBar);
    engine::GameObject& top = bar.owner();
    screens.inGameTopPanel = top.FindOwn<engine::UiRect>();
    const engine::Vec2 pill = look::V(theme::ui::kPill);

    // Streak of a learning level: "3 / 7", the counts kept a little clear of the slash.
    engine::GameObject& streak =
        Node(scene, "streakObj", &top, Anchor::Bottom, {0, 30}, {pill.x + 80, pill.y});
    Icon(scene, "pill", &streak, Anchor::Center, {0, 0}, {pill.x + 80, pill.y}, sprites::kPill);
    Icon(scene, "licenseIcon", &streak, Anchor::Left, {16, 0}, {86, 86}, sprites::kIconLicense);
    engine::GameObject& counter =
        Node(scene, "StreakCounter", &streak, Anchor::Center, {40, 0}, {300, pill.y});
    screens.streakTxt = &Label(scene, "streakTxt", &counter, Anchor::Center, {-86, 0}, {130, pill.y}, "0",
                               look::Count(theme::font::kLarge, look::kText));
    Label(scene, "streakSlash", &counter, Anchor::Center, {0, 0}, {40, pill.y}, "/",
          {theme::font::kLarge, look::C(theme::kGrey), true});
    screens.streakForLevelTxt =
        &Label(scene, "streakForLevelTxt", &counter, Anchor::Center, {86, 0}, {130, pill.y}, "0",
               look::Count(theme::font::kLarge, look::kWin, engine::Text::MiddleLeft));
    screens.streakObj = &streak;

    // Stars of a normal level.
    engine::GameObject& stars = Node(scene, "starCounterObj", &top, Anchor::Bottom, {0, 30}, pill);
    Icon(scene, "pill", &stars, Anchor::Center, {0, 0}, pill, sprites::kPill);
    engine::Image& icon =
        Icon(scene, "starPosition", &stars, Anchor::Left, {14, 0}, {86, 86}, sprites::kIconStar);
    screens.starPosition = &icon.owner();
    screens.starCountShow = &Label(scene, "starCountShow", &stars, Anchor::Right, {-30, 0}, {190, pill.y},
                                   "0", look::Count(theme::font::kLarge, look::kStar));
    screens.starCounterObj = &stars;
    stars.SetShown(false);

    // Pause, at the bar's left end beside the counter; shown only while a level plays.
    const engine::Vec2 round = look::V(theme::ui::kButtonRound) * 0.72f;
    engine::Button& pause = MakeButton(scene, "PauseButton", &top, Anchor::BottomLeft, {look::kSafeSide, 24},
                                       round, look::kWhite, Sprite(sprites::ButtonRound(ButtonColor::Blue)),
                                       "", look::Body(), [] { ActionManager::Instance()->OnPressPause(); });
    Icon(scene, "icon", &pause.owner(), Anchor::Center, {0, 0}, look::V(theme::ui::kIcon) * 0.8f,
         sprites::kIconPause);
    screens.pauseCard.button = &pause.owner();
    pause.owner().SetShown(false);
}

void BuildAlerts(engine::Scene& scene, engine::GameObject& ingame, ActionManager& screens) {
    engine::GameObject& alert = FillNode(scene, "alertObj", &ingame);
    const engine::Vec2 edge = look::V(theme::ui::kEdgeAlert);
    screens.l_Alert =
        &Icon(scene, "l_Alert", &alert, Anchor::Left, {0, 0}, edge, sprites::kEdgeAlert, screens.redLite);
    engine::Image& right =
        Icon(scene, "r_alert", &alert, Anchor::Right, {0, 0}, edge, sprites::kEdgeAlert, screens.redLite);
    // The strip is painted for the left edge; mirror it about its centre for the right one.
    auto* rect = right.owner().FindOwn<engine::UiRect>();
    rect->pivot = {0.5f, 0.5f};
    rect->positionInParent = {-edge.x * 0.5f, 0};
    right.transform().SetLocalScale({-1, 1, 1});
    screens.r_alert = &right;
    screens.alertObj = &alert;
    alert.SetShown(false);

    screens.streakMissed =
        &Icon(scene, "streakMissed", &ingame, Anchor::Center, {0, 320}, {220, 220}, sprites::kStreakMissed,
              {look::kAlertRed.r, look::kAlertRed.g, look::kAlertRed.b, 0});
}

void BuildTutorial(engine::Scene& scene, engine::GameObject& ingame, ActionManager& screens) {
    // A dark plate under the instruction keeps it readable over the lane dashes; drawn before
    // it, it follows the instruction's showing and size.
    engine::GameObject& plateHolder = FillNode(scene, "swipePlateHolder", &ingame);
    engine::Image& plate = Icon(scene, "swipePlate", &plateHolder, Anchor::Center, {0, -120}, {900, 150},
                                sprites::kPill, {1, 1, 1, 0.92f});
    // Over the lower road, above the cars and clear of the player's thumb; one line on the plate,
    // clear of its round ends, a long hint ("SWIPE RIGHT OR DOWN") smaller.
    engine::Text& instruction =
        Label(scene, "swipeInstructionText", &ingame, Anchor::Center, {0, -120}, {780, 130}, "",
              {theme::font::kHeadline, look::kText, true, engine::Text::MiddleCenter, theme::font::kBody});
    engine::GameObject& text = instruction.owner();
    engine::Image& hand = Icon(scene, "tutorialHand", &text, Anchor::Center, {0, -260},
                               look::V(theme::ui::kHand), sprites::kHandTutorial);
    auto& animator = hand.owner().AddComponent<engine::StatePlayer>();
    AddSwipeStates(animator, 260, true);
    screens.handAnimation = &animator;
    screens.swipeInstructionText = &instruction;
    text.transform().SetLocalScale({0, 0, 1});
    text.SetShown(false);
    auto& follow = plateHolder.AddComponent<FollowShown>();
    follow.leader = &text;
    follow.follower = &plate.owner();
    plate.owner().SetShown(false);
}

void BuildObjective(engine::Scene& scene, engine::GameObject& ingame, ActionManager& screens) {
    const engine::Vec2 size = look::V(theme::ui::kPanelObjective);
    engine::Image& card =
        Icon(scene, "ObjectivePanel", &ingame, Anchor::Center, {0, 260}, size, sprites::kPanelObjective);
    engine::GameObject& panel = card.owner();
    screens.levelNumberText = &Label(scene, "levelNumberText", &panel, Anchor::Top, {0, -22},
                                     {size.x - 80, 110}, "", look::Large(look::kOnFace));
    Translate(Label(scene, "objectiveCaption", &panel, Anchor::Center, {0, -10}, {size.x - 80, 60},
                    N_("OBJECTIVE"), look::Small(look::kMutedText)));
    // One line, however long the objective: "Kick out police vehicles" comes out a little smaller.
    TextStyle objective = look::Large();
    objective.minFontSize = theme::font::kBody;
    screens.levelObjectiveTxt = &Label(scene, "levelObjectiveTxt", &panel, Anchor::Bottom, {0, 50},
                                       {size.x - 80, 110}, "", objective);
    screens.ObjectivePanel = &panel;
    panel.transform().SetLocalScale({1, 0, 1});
    panel.SetShown(false);
}

// The flying UI star: an inactive star picture with the mover that flies it to its target.
engine::GameObject& BuildFlyingStar(engine::Scene& scene, engine::GameObject* parent) {
    engine::GameObject& star = scene.CreateObject("starUI", parent);
    // Inactive before the mover is attached: the mover acts on activation.
    star.SetShown(false);
    Place(star, Anchor::Center, {0, 0}, {86, 86});
    engine::Image& image = star.AddComponent<engine::Image>();
    image.color = look::kWhite;
    image.sprite = Sprite(sprites::kIconStar);
    image.raycastTarget = false;
    // Before the mover, which takes the star's position as the start of its flight.
    star.AddComponent<StarFlightStart>();
    star.AddComponent<MoveMe>();
    return star;
}

}  // namespace

void BuildGameScreen(engine::Scene& scene, engine::GameObject& canvas, ActionManager& screens) {
    engine::GameObject& ingame = FillNode(scene, "IngamePanel", &canvas);
    screens.IngamePanel = &ingame;

    BuildAlerts(scene, ingame, screens);
    BuildTopBar(scene, ingame, screens);
    BuildTutorial(scene, ingame, screens);
    BuildObjective(scene, ingame, screens);
    screens.starUI = [](engine::Scene& s, engine::GameObject* parent) -> engine::GameObject& {
        return BuildFlyingStar(s, parent);
    };
    BuildLevelEndPanel(scene, ingame, screens);
}

}  // namespace scene::ui
