#pragma once
// A pooled star pickup: lies still on the road (moves at road speed) until picked up or past the end.
#include "engine/Component.h"

class StarsController : public engine::Component {
public:
    float starSpeed = 0;

    void OnShown() override;
    void AfterUpdate() override;
};
