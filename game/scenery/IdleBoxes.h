#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Render.h"

// Gives its sprite a random tint from a palette each time it is activated.
class IdleBoxes : public engine::Component {
public:
    std::vector<engine::Color> colors;
    engine::Ref<engine::SpriteRenderer> sr;

    void OnShown() override;
    void RandomColor();
};
