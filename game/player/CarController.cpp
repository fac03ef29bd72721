#include "game/player/CarController.h"

#include <algorithm>

#include "game/traffic/TrafficCarContoller.h"

using engine::GameObject;

void CarController::SetCarProp(bool isRight) {
    RightCar = isRight;
    LeftCar = !isRight;
}

void CarController::CarPosition(bool right, bool left, bool extremeLeft, bool extremeRight) {
    atRight = right;
    atLeft = left;
    atExtremeLeft = extremeLeft;
    atExtremeRight = extremeRight;
}

void CarController::OnTriggerBegin(engine::TriggerBox& other) {
    GameObject& hit = other.owner();
    if (hit.HasTag("License")) {
        OnLicense(hit);
    } else if (hit.HasTag("Traffic")) {
        OnTraffic(other);
    } else if (hit.HasTag("Star")) {
        OnStar(hit);
    } else if (hit.HasTag("Defaulter") && isHitter) {
        OnDefaulter(hit);
    }
}

void CarController::OnLicense(GameObject& license) {
    TrafficCarContoller* occupant = license.FindOwn<TrafficCarContoller>();
    // A caught license drives on hidden until the end of the road; a car swiping back into it,
    // or the other car meeting it, must not catch it (and raise the streak) a second time.
    if (occupant != nullptr && occupant->collected) return;
    if (reports) reports->licenseCollected.Raise(*this, license);
    if (occupant != nullptr) {
        occupant->GiveStreakAndRemove();
        occupant->collected = true;
    }
}

void CarController::OnTraffic(engine::TriggerBox& traffic) {
    if (TrafficCarContoller* occupant = traffic.owner().FindOwn<TrafficCarContoller>()) {
        occupant->hitByCar = true;
    }
    if (GameObject* light = carLight_1.get()) light->SetShown(false);
    // The burst goes where the two cars met: the point of the traffic box nearest to this car.
    const engine::Rect box = traffic.bounds();
    const engine::Vec3 self = transform().position();
    const engine::Vec2 point{std::clamp(self.x, box.x, box.x + box.w),
                             std::clamp(self.y, box.y, box.y + box.h)};
    if (reports) reports->crashed.Raise(*this, point);
}

void CarController::OnStar(GameObject& star) {
    if (reports) reports->starPicked.Raise(*this, star);
    star.SetShown(false);
}

void CarController::OnDefaulter(GameObject& police) {
    if (reports) reports->policePushed.Raise(*this, police);
    if (TrafficCarContoller* occupant = police.FindOwn<TrafficCarContoller>()) {
        occupant->defaulterPushed = true;
    }
}
