#include "game/ui/LevelEndHeadline.h"

#include "engine/Object.h"
#include "engine/Ui.h"
#include "game/core/GameplayManager.h"

void LevelEndHeadline::OnEnable() {
    auto* label = gameObject().GetComponent<engine::Text>();
    if (label == nullptr) return;
    label->color = GameplayManager::Instance()->levelFailed ? loseColour : winColour;
}
