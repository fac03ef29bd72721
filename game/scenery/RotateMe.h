#pragma once
#include "engine/Component.h"

// Spins its object about the screen axis.
class RotateMe : public engine::Component {
public:
    float speed = 90.0f;  // degrees per second

    void Update() override;
};
