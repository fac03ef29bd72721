// Empty until the scenery lands (left out of the build once game/scenery/RoadManager.cpp exists).
#include "game/scenery/RoadManager.h"

void RoadManager::CreatePool() {}
void RoadManager::LayRoad() {}
void RoadManager::SaveSelectedTrack(int) {}
void RoadManager::ResetSelectedTrack() {}
