/*
 * Picks the pair by levelFailed, paints the label in its first colour and gives the blink both.
 * Set levelFailed before showing the panel.
 */
#include "game/ui/LevelEndHeadline.h"

#include "engine/Object.h"
#include "engine/Ui.h"
#include "game/core/GameplayManager.h"
#include "game/scenery/ColorSwitch.h"

void LevelEndHeadline::OnShown() {
    const std::array<engine::Color, 2>& pair =
        GameplayManager::Instance()->levelFailed ? loseColours : winColours;
    if (auto* label = owner().FindOwn<engine::Text>()) label->color = pair[0];
    if (auto* blink = owner().FindOwn<ColorSwitch>()) blink->colors.assign(pair.begin(), pair.end());
}
