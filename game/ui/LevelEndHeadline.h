#pragma once
// Colours the level-end headline for the outcome it announces when the panel shows it: the win
// colour after a completed level, the lose colour after a crash.
#include "engine/Component.h"
#include "engine/Math.h"

class LevelEndHeadline : public engine::Component {
public:
    engine::Color winColour{1, 1, 1, 1};
    engine::Color loseColour{1, 1, 1, 1};

    void OnEnable() override;
};
