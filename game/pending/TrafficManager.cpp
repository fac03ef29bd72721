// Empty until the traffic lands (left out of the build once game/traffic/TrafficManager.cpp exists).
#include "game/traffic/TrafficManager.h"

bool TrafficManager::TrafficYetToSpawn() {
    return false;
}
void TrafficManager::ResetSpawnTime() {}
void TrafficManager::TrafficControl() {}
void TrafficManager::MakeRandomSetList() {}
void TrafficManager::OnReset() {}
void TrafficManager::SpawnStarList() {}
