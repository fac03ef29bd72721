#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"

// One prop tile: slides itself down while the level plays and hands itself back to the
// PropManager when it passes the bottom mark.
class PropController : public engine::Component {
public:
    engine::Ref<engine::GameObject> SpawnPoint;  // top joint where the next tile meets this one

    float GetDisctanceFromEnd();
    void LateUpdate() override;

    // Moves the tile one frame's travel down, once per frame at most.
    void Slide(float step);
    bool SlidThisFrame() const;

private:
    uint64_t slidFrame = 0;  // the frame of the last slide
};
