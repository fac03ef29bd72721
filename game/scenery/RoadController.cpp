#include "game/scenery/RoadController.h"

#include "engine/Time.h"
#include "game/core/GameplayManager.h"
#include "game/scenery/RoadManager.h"

float RoadController::GetDisctanceFromEnd() {
    return transform().position().y - RoadManager::Instance()->DestroyPoint->transform().position().y;
}

void RoadController::LateUpdate() {
    const GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay->isPlaying || gameplay->levelComplete || gameplay->levelFailed || gameplay->gamePaused) {
        return;
    }
    RoadManager* manager = RoadManager::Instance();
    transform().Translate(engine::Vec3{0.0f, -manager->RoadSpeed() * engine::Time::deltaTime(), 0.0f});
    if (GetDisctanceFromEnd() <= 0.0f) manager->DestroyRoad(gameObject(), false);
}
