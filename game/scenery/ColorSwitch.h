#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Ui.h"

// Blinks a text label between two colours; three times faster on the win screen.
class ColorSwitch : public engine::Component {
public:
    float value = 0.0f;
    std::vector<engine::Color> colors;  // at least two
    engine::Ref<engine::Text> text;

    void Update() override;
    void SwitchColor();
};
