/*
 * Forwards each update to ActionManager, which decides between pausing and resuming.
 */
#include "game/ui/PauseKeys.h"

#include "game/ui/ActionManager.h"

void PauseKeys::Update() {
    ActionManager::Instance()->PauseStatus();
}
