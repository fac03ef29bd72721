// Empty until the scenery lands (left out of the build once game/scenery/PropManager.cpp exists).
#include "game/scenery/PropManager.h"

void PropManager::CreatePool() {}
void PropManager::LayRoadProp() {}
