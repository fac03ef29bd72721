#pragma once
#include "game/scenery/ConveyorTile.h"

// One road tile, on the RoadManager's conveyor.
class RoadController : public ConveyorTile {
public:
    float GetDisctanceFromEnd() override;

protected:
    float ChainSpeed() override;
    void Recycle() override;
};
