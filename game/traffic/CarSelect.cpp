/*
 * Fills one slot of a traffic set with a license while the player is learning, otherwise with a
 * random car from the defaulters or the normal vehicles. The occupant is built at the slot's
 * position and told its Lane, which is found on the slot's parent. ThrowCar later sends the car
 * along the slot's path points and destroys the slot when the flight ends.
 */
#include "game/traffic/CarSelect.h"

#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "game/core/GameplayManager.h"
#include "game/traffic/Lane.h"
#include "game/traffic/TrafficCarContoller.h"
#include "game/traffic/TrafficManager.h"

namespace {

// Gives null when the slot has no parent or the parent carries no Lane, and the occupant's `lane`
// is then null too.
Lane* ParentSet(engine::Transform& slot) {
    engine::Transform* parent = slot.parent();
    return parent != nullptr ? parent->owner().FindOwn<Lane>() : nullptr;
}

}  // namespace

void CarSelect::SpawnRespectedTraffic() {
    if (GameplayManager::Instance()->IsLearning()) {
        SpawnLicense();
    } else if (isDefaulter) {
        SpawnDefaulter();
    } else {
        SpawnNormalCar();
    }
}

void CarSelect::SpawnLicense() {
    engine::Scene& scene = owner().scene();
    engine::GameObject& license =
        scene.BuildFrom(TrafficManager::Instance()->licenseObj, transform().position(), &owner());
    theLicense = &license;
    if (auto* occupant = license.FindOwn<TrafficCarContoller>()) occupant->lane = ParentSet(transform());
}

void CarSelect::SpawnNormalCar() {
    SpawnOneOf(TrafficManager::Instance()->vehicles);
}

void CarSelect::SpawnDefaulter() {
    SpawnOneOf(TrafficManager::Instance()->defaulters);
}

void CarSelect::SpawnOneOf(const std::vector<engine::Scene::Template>& cars) {
    if (cars.empty()) return;
    // Both ends can be drawn, hence the minus one: three cars give 0, 1 or 2.
    const int pick = engine::Random::IntInclusive(0, static_cast<int>(cars.size()) - 1);
    engine::GameObject& car =
        owner().scene().BuildFrom(cars[static_cast<std::size_t>(pick)], transform().position(), &owner());
    theCar = &car;
    if (auto* occupant = car.FindOwn<TrafficCarContoller>()) {
        occupant->currentLane = laneName;
        occupant->lane = ParentSet(transform());
    }
}

void CarSelect::ThrowCar(engine::Transform& pos, float finalRotation) {
    engine::GameObject* car = theCar.get();
    // SpawnLicense and an empty car list leave `theCar` unset, so there is nothing to throw.
    if (car == nullptr) return;
    // The path points ride along with the slot; the car is put back where it was so it does not
    // jump for the one frame before the path takes it.
    const engine::Vec3 carAt = car->transform().position();
    transform().SetPosition(pos.position());
    car->transform().SetPosition(carAt);

    // Read only after the slot has moved, because the points move with it. A missing point falls
    // back to the slot's new position.
    std::array<engine::Vec3, 4> curve;
    for (std::size_t i = 0; i < pathPoints.size(); ++i) {
        curve[i] = pathPoints[i] ? pathPoints[i]->transform().position() : pos.position();
    }
    // A handle, since the slot may be gone before the one-second flight is over.
    engine::Ref<engine::GameObject> slot(&owner());
    engine::Tweens::AlongCurve(*car, curve, 1.0f, true).Then([slot] {
        if (slot) engine::Destroy(*slot.get());
    });
    // Lasts as long as the curve, so the turn and the flight end together.
    engine::Tweens::TurnAbout(*car, engine::Vec3{0, 0, 1}, finalRotation, 1.0f);
}
