#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"

// Removes its object a while after each activation: destroyed for good, or only deactivated
// so that a pool can use it again.
class SelfDestroy : public engine::Component {
public:
    enum class DestroyType { Destroy = 0, Deactivate = 1 };

    DestroyType destroyType = DestroyType::Deactivate;
    float waitTime = 1.0f;

    void OnShown() override;
    engine::Routine DeactivateWithWait();
};
