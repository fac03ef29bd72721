#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"

// One road tile: slides itself down while the level plays and hands itself back to the
// RoadManager when it passes the bottom mark.
class RoadController : public engine::Component {
public:
    engine::Ref<engine::GameObject> SpawnPoint;  // top joint where the next tile meets this one

    float GetDisctanceFromEnd();
    void LateUpdate() override;
};
