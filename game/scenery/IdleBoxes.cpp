/*
 * Picks a palette index from 0 to size - 1 on each activation; an empty palette or missing sprite
 * changes nothing.
 */
#include "game/scenery/IdleBoxes.h"

void IdleBoxes::OnEnable() {
    RandomColor();
}

void IdleBoxes::RandomColor() {
    if (colors.empty() || !sr) return;
    const int pick = engine::Random::RangeExclusive(0, static_cast<int>(colors.size()));
    sr->color = colors[pick];
}
