#pragma once
// Blinks a sprite between two looks (picture and colour): blinkers and police light bars. Steps
// its own phase each frame, so it costs nothing per frame but a field write.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Render.h"
#include "engine/Time.h"

namespace scene {

class Flasher : public engine::Component {
public:
    struct Look {
        engine::SpriteId sprite = 0;
        engine::Color color{};
    };
    engine::Ref<engine::SpriteRenderer> target;
    Look on;
    Look off;
    float halfPeriod = 0.25f;  // seconds per look
    float phase = 0;           // start offset into the cycle

    void OnShown() override {
        elapsed = phase;
        Apply();
    }
    void Update() override {
        elapsed += engine::Time::frameTime();
        while (elapsed >= 2 * halfPeriod) elapsed -= 2 * halfPeriod;
        Apply();
    }

private:
    void Apply() {
        engine::SpriteRenderer* r = target.get();
        if (r == nullptr) return;
        const Look& look = elapsed < halfPeriod ? on : off;
        r->sprite = look.sprite;
        r->color = look.color;
    }
    float elapsed = 0;
};

}  // namespace scene
