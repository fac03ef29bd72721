#pragma once
// Gives the level-end headline the colours of the outcome it announces when the panel shows it:
// the win pair after a completed level, the lose pair after a crash. The headline's blink
// (ColorSwitch) alternates between the two.
#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

class LevelEndHeadline : public engine::Component {
public:
    std::array<engine::Color, 2> winColours{};
    std::array<engine::Color, 2> loseColours{};

    void OnShown() override;
};
