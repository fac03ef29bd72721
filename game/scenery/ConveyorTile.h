#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"

// One tile of a conveyor (road or props): slides itself down while the level plays and hands
// itself back to its manager when it passes the bottom mark. The subclass names the manager.
class ConveyorTile : public engine::Component {
public:
    engine::Ref<engine::GameObject> SpawnPoint;  // top joint where the next tile meets this one

    // The tile's y above its manager's bottom mark.
    virtual float GetDisctanceFromEnd() = 0;
    void AfterUpdate() override;

    // Moves the tile one frame's travel down, once per frame at most.
    void Slide(float step);
    bool SlidThisFrame() const;

protected:
    virtual float ChainSpeed() = 0;
    // Called once the tile has passed the bottom mark.
    virtual void Recycle() = 0;

private:
    uint64_t slidFrame = 0;  // the frame of the last slide
};
