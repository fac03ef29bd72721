/*
 * Adds speed times the frame time to the z angle on each update, so the turn rate does not depend
 * on the frame rate.
 */
#include "game/scenery/RotateMe.h"

#include "engine/Object.h"
#include "engine/Time.h"

void RotateMe::Update() {
    engine::Vec3 angles = transform().rotation();
    angles.z += speed * engine::Time::frameTime();
    transform().SetEulerAngles(angles);
}
