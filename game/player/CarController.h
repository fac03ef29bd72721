#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "game/player/CarReports.h"

// Sits on each player car: tells what the car touches on the road (its manager's reports) and
// carries the lane flags and trail that CarManager keeps.
class CarController : public engine::Component {
public:
    engine::Ref<engine::GameObject> carLight_1;  // switched off on a crash
    engine::Ref<engine::GameObject> carTrail;    // shown only once the cars are in place
    bool RightCar = false;
    bool LeftCar = false;
    bool isHitter = false;  // pushes police vehicles off the road
    bool atRight = false;
    bool atLeft = false;
    bool atExtremeLeft = false;
    bool atExtremeRight = false;
    const CarReports* reports = nullptr;  // its manager's: where this car says what it met

    void SetCarProp(bool isRight);
    void CarPosition(bool right, bool left, bool extremeLeft, bool extremeRight);

    void OnTriggerBegin(engine::TriggerBox& other) override;

private:
    void OnLicense(engine::GameObject& license);
    void OnTraffic(engine::TriggerBox& traffic);
    void OnStar(engine::GameObject& star);
    void OnDefaulter(engine::GameObject& police);
};
