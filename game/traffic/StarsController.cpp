/*
 * Carries a pooled star down at the road speed read when it was shown, then hides it past the end
 * of the road, which makes it free for `GetPooledStar` again.
 */
#include "game/traffic/StarsController.h"

#include "engine/Object.h"
#include "engine/Time.h"
#include "game/core/GameplayManager.h"
#include "game/scenery/RoadManager.h"
#include "game/traffic/TrafficManager.h"

void StarsController::OnShown() {
    // Road speed, so the star lies still on the road.
    starSpeed = RoadManager::Instance()->RoadSpeed();
}

void StarsController::AfterUpdate() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (!gameplay->isPlaying || gameplay->gamePaused) return;
    // The offset is subtracted, so -0.5 lets the star sink half a unit below the end point first.
    if (TrafficManager::Instance()->GetDistance(transform(), *gameplay->TrafficEndPoint(), -0.5f) <= 0) {
        owner().SetShown(false);
        return;
    }
    transform().Translate(engine::Vec3{0, -starSpeed * engine::Time::frameTime(), 0});
}
