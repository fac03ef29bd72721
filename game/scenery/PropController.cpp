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
    PropManager* manager = PropManager::Instance();
    transform().Translate(engine::Vec3{0.0f, -manager->RoadPropSpeed() * engine::Time::deltaTime(), 0.0f});
    if (GetDisctanceFromEnd() <= 0.0f) manager->DestroyRoadProp(gameObject(), false);
}
