#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"

// A pickup that flies to a target (the HUD star counter) each time it is activated.
class MoveMe : public engine::Component {
public:
    engine::Ref<engine::GameObject> targetPosition;

    void MoveMeToTarget();
    void OnJourneyEnd();
    void OnShown() override;

    static constexpr float kFlightTime = 0.5f;

private:
    engine::Vec3 journeyStart;  // kept here so the tween's step captures only this
    void StepJourney(float t);
};
