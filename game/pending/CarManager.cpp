// Empty until the player cars land (left out of the build once game/player/CarManager.cpp exists).
#include "game/player/CarManager.h"

void CarManager::PlayerSpawn() {}
void CarManager::GetLanePoints() {}
void CarManager::Control() {}
void CarManager::CarOnWin() {}
engine::Routine CarManager::RestartLevel() {
    co_return;
}
