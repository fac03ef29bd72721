/*
 * Tints the sprite on each activation, or leaves it alone without colours or renderer.
 */
#include "game/scenery/IdleBoxes.h"

void IdleBoxes::OnShown() {
    RandomColor();
}

void IdleBoxes::RandomColor() {
    if (colors.empty() || !sr) return;
    const int pick = engine::Random::IntHalfOpen(0, static_cast<int>(colors.size()));
    sr->color = colors[pick];
}
