// Replays: the replay manager and the button of the level-end panel that shows the crash again.
#include "engine/Object.h"
#include "engine/Scene.h"
#include "game/replay/ReplayManager.h"
#include "game/ui/ActionManager.h"
#include "game/ui/GameText.h"
#include "game/ui/StackLayout.h"
#include "scene/SceneBuilders.h"
#include "scene/art/Theme.h"
#include "scene/ui/Look.h"
#include "scene/ui/UiSprites.h"
#include "scene/ui/Widgets.h"

namespace scene {

namespace {

// "REPLAY" at the top, under the HUD's bar, and how to leave at the bottom: over everything, so a
// replay is never taken for the level going on.
void BuildReplayBadge(engine::Scene& scene, ReplayManager& replays) {
    engine::GameObject& canvas = ui::MakeCanvas(scene, "ReplayBadge", 120);
    engine::Image& badge =
        ui::Picture(scene, "replayBadgePill", &canvas, ui::Anchor::Top, {0, -(ui::look::kSafeTop + 150)},
                    {440, 110}, ui::look::kWhite, ui::Sprite(sprites::kPill));
    badge.raycastTarget = false;
    ui::Icon(scene, "replayDot", &badge.owner(), ui::Anchor::Left, {40, 0}, {44, 44}, sprites::kCarouselDot,
             ui::look::kAlertRed);
    ::ui::Translate(ui::Label(
        scene, "replayBadgeText", &badge.owner(), ui::Anchor::Right, {-40, 0}, {320, 110}, N_("REPLAY"),
        {theme::font::kButton, ui::look::kText, true, engine::Text::MiddleRight, theme::font::kSmall}));
    engine::Image& hint =
        ui::Picture(scene, "replayHintPill", &canvas, ui::Anchor::Bottom, {0, ui::look::kSafeBottom + 20},
                    {940, 100}, ui::look::kWhite, ui::Sprite(sprites::kPill));
    hint.raycastTarget = false;
    replays.replayHint = &::ui::Translate(
        ui::Label(scene, "replayHint", &hint.owner(), ui::Anchor::Center, {0, 0}, {880, 100},
                  N_("Tap, Escape or B: back to the panel"), ui::look::Small(ui::look::kText)));
    replays.replayBadge = &canvas;
    canvas.SetShown(false);
    // The pause button cannot be used in the crash replay: its pictures leave it out.
    if (ActionManager* screens = ActionManager::Instance())
        if (engine::GameObject* pause = screens->pauseCard.button.get()) {
            replays.hiddenInFilm.push_back(pause->id());
            for (int i = 0; i < pause->transform().childCount(); ++i)
                replays.hiddenInFilm.push_back(pause->transform().GetChild(i)->owner().id());
        }
}

}  // namespace

void BuildReplayScene(engine::Scene& scene) {
    ReplayManager& replays = scene.CreateObject("ReplayManager").AddComponent<ReplayManager>();
    BuildReplayBadge(scene, replays);
    const engine::Ref<ReplayManager> ref(&replays);
    ExposeField(ref, "ReplayManager", "playing", &ReplayManager::playing);
    Expose(ref, "ReplayManager", "HasCrashReplay", [](ReplayManager& m) { return m.HasCrashReplay(); });

    // A row of the panel's card, above Home and Retry: the card grows by it when it is offered
    // (after a crash; the rewarded-ad row it shares the place with only shows after a win).
    ActionManager* screens = ActionManager::Instance();
    engine::GameObject* panel = screens ? screens->SwitchLevelPanel.get() : nullptr;
    engine::Transform* cardAt = panel ? panel->transform().Find("card") : nullptr;
    engine::GameObject* card = cardAt ? &cardAt->owner() : nullptr;
    auto* stack = panel ? panel->FindOwn<StackLayout>() : nullptr;
    if (card == nullptr || stack == nullptr) return;
    engine::Button& watch = ::ui::TranslateCaption(ui::MakeButton(
        scene, "WatchReplayButton", card, ui::Anchor::Top, {0, 0}, {560, 140}, ui::look::kWhite,
        ui::Sprite(sprites::ButtonWide(sprites::ButtonColor::Blue)), N_("REPLAY"), ui::look::ButtonLabel(),
        [] { ReplayManager::Instance()->WatchReplay(); }));
    // Just before the last row (Home and Next/Retry).
    auto* rect = watch.owner().FindOwn<engine::UiRect>();
    stack->rows.insert(stack->rows.end() - (stack->rows.empty() ? 0 : 1), StackLayout::Row{rect, false});
    watch.owner().SetShown(false);
    replays.watchReplayButton = &watch.owner();
}

}  // namespace scene
