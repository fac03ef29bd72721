// The screens: the ActionManager object with its designer values, and the canvases holding the
// in-game screen, the menu, the overlays and the fade cover (in drawing order).
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/ui/ActionManager.h"
#include "scene/SceneBuilders.h"
#include "scene/ui/UiCopy.h"
#include "scene/ui/UiScreens.h"
#include "scene/ui/UiSettings.h"
#include "scene/ui/Widgets.h"

namespace scene {

void BuildUiScene(engine::Scene& scene) {
    engine::GameObject& holder = scene.CreateObject("ActionManager");
    ActionManager& screens = holder.AddComponent<ActionManager>();

    // A fade takes 0.4 s; the first one waits half a second so the menu is drawn before it shows.
    screens.transitionWaitTime = 0.5f;
    screens.transitionSpeed = 2.5f;
    screens.amountToPool = 10;
    screens.redLite = {1.0f, 0.25f, 0.25f, 0.15f};
    screens.redDark = {0.85f, 0.0f, 0.0f, 0.8f};
    screens.cyanLite = {0.35f, 1.0f, 1.0f, 0.1f};
    screens.cyanDark = {0.0f, 0.9f, 1.0f, 0.75f};
    screens.praise = ui::copy::Praise();
    screens.loseMessage = ui::copy::Lose();
    screens.rateUsUrl = ui::LoadRateUsUrl(engine::Engine::Require().config().dataDir);

    engine::GameObject& hud = ui::MakeCanvas(scene, "GameCanvas", 10);
    ui::BuildGameScreen(scene, hud, screens);
    engine::GameObject& menu = ui::MakeCanvas(scene, "MenuCanvas", 20);
    ui::BuildMenuScreen(scene, menu, screens);
    engine::GameObject& overlays = ui::MakeCanvas(scene, "OverlayCanvas", 30);
    ui::BuildOverlays(scene, overlays, screens);
    engine::GameObject& pause = ui::MakeCanvas(scene, "PauseCanvas", 90);
    ui::BuildPauseCard(scene, pause, screens);
    engine::GameObject& cover = ui::MakeCanvas(scene, "TransitionCanvas", 100);
    ui::BuildTransition(scene, cover, screens);

    ui::RegisterActionManagerFields();
}

}  // namespace scene
