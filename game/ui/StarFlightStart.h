#pragma once
// Puts a flying UI star where a world object is on screen when the star is activated, so the
// star's flight to the HUD counter starts at the pickup on the road. The caller places the star
// at the pickup's world position (world units) before activating it; on activation this turns
// that into the star's offset from its parent picture on the canvas.
#include "engine/Component.h"

class StarFlightStart : public engine::Component {
public:
    // Off for stars that are already placed on the canvas (purchase flights).
    bool fromWorld = true;

    void OnShown() override;
};
