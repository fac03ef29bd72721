// Empty until the screens land (left out of the build once game/ui/ActionManager.cpp exists).
#include "game/ui/ActionManager.h"

void ActionManager::Start() {}
void ActionManager::OnPressHome() {}
void ActionManager::PopIn(bool) {}
void ActionManager::IngameTopIn() {}
void ActionManager::IngameTopOut() {}
void ActionManager::QuitPanelStatus() {}
void ActionManager::CreateStarPool() {}
void ActionManager::ResetLearning() {}
engine::Routine ActionManager::ShowObjective() {
    co_return;
}
