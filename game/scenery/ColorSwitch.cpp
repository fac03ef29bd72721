#include "game/scenery/ColorSwitch.h"

#include "game/core/GameplayManager.h"
#include "game/ui/Settings.h"

void ColorSwitch::Update() {
    SwitchColor();
}

void ColorSwitch::SwitchColor() {
    const GameplayManager* gameplay = GameplayManager::Instance();
    // Blink faster on the win screen.
    value += (gameplay != nullptr && gameplay->levelComplete) ? 0.1f : 0.03f;
    if (colors.size() < 2 || !text) return;
    // Reduced motion: the first colour, steady; a blink is a flash.
    if (Settings::ReducedMotion()) {
        text->color = colors[0];
        return;
    }
    if (value < 1.0f) {
        text->color = colors[0];
    } else if (value < 2.0f) {
        text->color = colors[1];
    } else {
        value = 0.0f;
    }
}
