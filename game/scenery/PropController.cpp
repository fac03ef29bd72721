/*
 * Connects a tile to PropManager, which supplies the bottom mark and the speed; Recycle passes
 * false because true would skip the replacement.
 */
#include "game/scenery/PropController.h"

#include "game/scenery/PropManager.h"

float PropController::GetDisctanceFromEnd() {
    return transform().position().y - PropManager::Instance()->DestroyPoint->transform().position().y;
}

float PropController::ChainSpeed() {
    return PropManager::Instance()->RoadPropSpeed();
}

void PropController::Recycle() {
    PropManager::Instance()->DestroyRoadProp(owner(), false);
}
