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
    // A tile that joined the chain earlier in this frame has had its travel already.
    if (SlidThisFrame()) return;
    RoadManager* manager = RoadManager::Instance();
    Slide(manager->RoadSpeed() * engine::Time::deltaTime());
    if (GetDisctanceFromEnd() <= 0.0f) manager->DestroyRoad(gameObject(), false);
}

void RoadController::Slide(float step) {
    transform().Translate(engine::Vec3{0.0f, -step, 0.0f});
    slidFrame = engine::Time::frameCount();
}

bool RoadController::SlidThisFrame() const { return slidFrame == engine::Time::frameCount(); }
