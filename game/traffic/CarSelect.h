#pragma once
// A slot of a traffic set: places the set's occupant in its lane and throws it off the road.
#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Scene.h"

class CarSelect : public engine::Component {
public:
    engine::Ref<engine::GameObject> theLicense;
    engine::Ref<engine::GameObject> theCar;
    std::string laneName;
    // Child points of the slot: start, control near the end, control near the start, end.
    std::array<engine::Ref<engine::GameObject>, 4> pathPoints;
    bool isDefaulter = false;

    void SpawnRespectedTraffic();
    void SpawnLicense();
    void SpawnNormalCar();
    void SpawnDefaulter();
    void ThrowCar(engine::Transform& pos, float finalRotation);

private:
    // Places a car picked at random from `cars` in the slot.
    void SpawnOneOf(const std::vector<engine::Scene::Template>& cars);
};
