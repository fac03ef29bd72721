#include "game/ui/PlayGate.h"

#include "game/levels/LevelManager.h"

bool PlayGate::Playable(int levelType) const {
    if (levelType == LevelType::First) return true;
    if (levelType < LevelType::First || levelType > LevelType::Last) return false;
    return LevelManager::Instance()->GetUnlockedLevelType(levelType) == 1;
}

void PlayGate::Refresh() {
    shownType = LevelManager::Instance()->levelType;
    if (engine::Button* b = button.get()) b->interactable = Playable(shownType);
}

void PlayGate::OnShown() {
    Refresh();
}

void PlayGate::Update() {
    // An unlock always starts a level, so the type changing is the only thing to watch for here.
    if (LevelManager::Instance()->levelType != shownType) Refresh();
}
