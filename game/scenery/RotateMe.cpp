#include "game/scenery/RotateMe.h"

#include "engine/Object.h"
#include "engine/Time.h"

void RotateMe::Update() {
    engine::Vec3 angles = transform().eulerAngles();
    angles.z += speed * engine::Time::deltaTime();
    transform().SetEulerAngles(angles);
}
