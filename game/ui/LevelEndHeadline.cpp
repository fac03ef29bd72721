/*
 * Picks a colour pair from levelFailed at activation, so that flag must be set before the panel
 * shows; the label starts on the pair's first colour.
 */
#include "game/ui/LevelEndHeadline.h"

#include "engine/Object.h"
#include "engine/Ui.h"
#include "game/core/GameplayManager.h"
#include "game/scenery/ColorSwitch.h"

void LevelEndHeadline::OnEnable() {
    const std::array<engine::Color, 2>& pair =
        GameplayManager::Instance()->levelFailed ? loseColours : winColours;
    if (auto* label = gameObject().GetComponent<engine::Text>()) label->color = pair[0];
    if (auto* blink = gameObject().GetComponent<ColorSwitch>())
        blink->colors.assign(pair.begin(), pair.end());
}
