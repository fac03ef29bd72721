#include "game/scenery/PropController.h"

#include "engine/Time.h"
#include "game/core/GameplayManager.h"
#include "game/scenery/PropManager.h"

float PropController::GetDisctanceFromEnd() {
    return transform().position().y - PropManager::Instance()->DestroyPoint->transform().position().y;
}

void PropController::LateUpdate() {
    const GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay->isPlaying || gameplay->levelComplete || gameplay->levelFailed || gameplay->gamePaused) {
        return;
    }
    // A tile that joined the chain earlier in this frame has had its travel already.
    if (SlidThisFrame()) return;
    PropManager* manager = PropManager::Instance();
    Slide(manager->RoadPropSpeed() * engine::Time::deltaTime());
    if (GetDisctanceFromEnd() <= 0.0f) manager->DestroyRoadProp(gameObject(), false);
}

void PropController::Slide(float step) {
    transform().Translate(engine::Vec3{0.0f, -step, 0.0f});
    slidFrame = engine::Time::frameCount();
}

bool PropController::SlidThisFrame() const { return slidFrame == engine::Time::frameCount(); }
