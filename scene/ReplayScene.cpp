// Replays: the replay manager and the button of the level-end panel that shows the crash again.
#include "engine/Object.h"
#include "engine/Scene.h"
#include "game/replay/ReplayManager.h"
#include "game/ui/ActionManager.h"
#include "scene/SceneBuilders.h"
#include "scene/ui/Look.h"
#include "scene/ui/UiSprites.h"
#include "scene/ui/Widgets.h"

namespace scene {

void BuildReplayScene(engine::Scene& scene) {
    ReplayManager& replays = scene.CreateObject("ReplayManager").AddComponent<ReplayManager>();
    const engine::Ref<ReplayManager> ref(&replays);
    ExposeField(ref, "ReplayManager", "playing", &ReplayManager::playing);
    Expose(ref, "ReplayManager", "HasCrashReplay", [](ReplayManager& m) { return m.HasCrashReplay(); });

    // On the panel's card, where the rewarded-ad offer sits after a won DEFAULTER level; after
    // a crash that place is free.
    ActionManager* screens = ActionManager::Instance();
    engine::GameObject* panel = screens ? screens->SwitchLevelPanel.get() : nullptr;
    engine::Transform* cardAt = panel ? panel->transform().Find("card") : nullptr;
    engine::GameObject* card = cardAt ? &cardAt->gameObject() : nullptr;
    if (card == nullptr) return;
    engine::Button& watch =
        ui::MakeButton(scene, "WatchReplayButton", card, ui::Anchor::Center, {0, -180}, {560, 140},
                       ui::look::kWhite, ui::Sprite(sprites::ButtonWide(sprites::ButtonColor::Blue)),
                       "REPLAY", ui::look::ButtonLabel(), [] { ReplayManager::Instance()->WatchReplay(); });
    watch.gameObject().SetActive(false);
    replays.watchReplayButton = &watch.gameObject();
}

}  // namespace scene
