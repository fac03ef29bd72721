/*
 * Connects a road tile to RoadManager for its bottom mark, its speed and its replacement; false
 * tells DestroyRoad to carry the exchange out.
 */
#include "game/scenery/RoadController.h"

#include "game/scenery/RoadManager.h"

float RoadController::GetDisctanceFromEnd() {
    return transform().position().y - RoadManager::Instance()->DestroyPoint->transform().position().y;
}

float RoadController::ChainSpeed() {
    return RoadManager::Instance()->RoadSpeed();
}

void RoadController::Recycle() {
    RoadManager::Instance()->DestroyRoad(owner(), false);
}
