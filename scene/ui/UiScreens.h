#pragma once
// The screens of the game, built once before the first frame. Each builder makes its panels
// under the given canvas and fills the matching ActionManager fields.
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Scene.h"

class ActionManager;
class ScrollRectSnap;

namespace scene::ui {

void BuildMenuScreen(engine::Scene& scene, engine::GameObject& canvas, ActionManager& screens);
void BuildGameScreen(engine::Scene& scene, engine::GameObject& canvas, ActionManager& screens);
void BuildLevelEndPanel(engine::Scene& scene, engine::GameObject& ingamePanel, ActionManager& screens);
void BuildOverlays(engine::Scene& scene, engine::GameObject& canvas, ActionManager& screens);
// The "Paused" card; its canvas is the object that runs while the game is paused.
void BuildPauseCard(engine::Scene& scene, engine::GameObject& canvas, ActionManager& screens);
void BuildTransition(engine::Scene& scene, engine::GameObject& canvas, ActionManager& screens);
// The animator states of the two hands: "Swipe_Up", "Swipe_Down", "Swipe_Left", "Swipe_Right".
void AddSwipeStates(engine::StatePlayer& animator, float distance, bool posePerMove);
void RegisterActionManagerFields();
// `get ScrollRectSnap.field` for the carousel on the menu.
void RegisterCarouselFields(ScrollRectSnap& carousel);

}  // namespace scene::ui
