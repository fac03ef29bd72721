#pragma once
#include "game/scenery/ConveyorTile.h"

// One prop tile, on the PropManager's conveyor.
class PropController : public ConveyorTile {
public:
    float GetDisctanceFromEnd() override;

protected:
    float ChainSpeed() override;
    void Recycle() override;
};
