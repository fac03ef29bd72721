#pragma once
// What the player cars report when their trigger boxes meet something on the road. A car only
// says what happened; the screens, the sound, the camera and the level listen (the scene builder
// adds them, in the order the game needs) and do their part within the same contact.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Signal.h"

class CarController;

struct CarReports {
    // A license of a learning level was picked up (before the license goes).
    engine::Signal<CarController&, engine::GameObject&> licenseCollected;
    // The car ran into traffic, at `point` where the two met (the level fails last).
    engine::Signal<CarController&, engine::Vec2> crashed;
    // A star was picked up (before the star on the road is hidden).
    engine::Signal<CarController&, engine::GameObject&> starPicked;
    // A hitter pushed a police vehicle off the road.
    engine::Signal<CarController&, engine::GameObject&> policePushed;
};
