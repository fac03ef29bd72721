/*
 * Reacts to what a player car touches on the road and passes the result on to the managers.
 * OnTriggerBegin picks a handler by the tag of the touched object; the handler plays the sound,
 * shows the effect and marks the object or counts it. A traffic hit ends in LevelManager's
 * OnLevelFail, while stars and pushed police vehicles only raise its counters. CarManager sets
 * isHitter when it spawns the car and uses the lane flags to decide where the car may slide.
 */
#include "game/player/CarController.h"

#include <algorithm>

#include "engine/Engine.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelManager.h"
#include "game/scenery/EffectManager.h"
#include "game/scenery/MoveMe.h"
#include "game/traffic/TrafficCarContoller.h"
#include "game/ui/ActionManager.h"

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

// The first matching tag wins, and an object with none of the four tags is ignored. A "Defaulter"
// counts only when this car is a hitter; for other cars the touch has no effect.
void CarController::OnTriggerBegin(engine::TriggerBox& other) {
    GameObject& hit = other.gameObject();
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
    AudioManager* audio = AudioManager::Instance();
    audio->SFXOneShotSound(audio->licenseCollected);
    ActionManager::Instance()->LicenseCollectEffectCanvas(true);
    if (TrafficCarContoller* occupant = license.GetComponent<TrafficCarContoller>()) {
        occupant->GiveStreakAndRemove();
        occupant->collected = true;
    }
}

void CarController::OnTraffic(engine::TriggerBox& traffic) {
    if (TrafficCarContoller* occupant = traffic.gameObject().GetComponent<TrafficCarContoller>()) {
        occupant->hitByCar = true;
    }
    ActionManager::Instance()->ShowAlertCanvas(true);
    // The light is optional: a car without one still goes through the rest of the crash.
    if (GameObject* light = carLight_1.get()) light->SetActive(false);
    AudioManager* audio = AudioManager::Instance();
    audio->SFXOneShotSound(audio->trafficHit);
    StartRoutine(GameplayManager::Instance()->Shake(0.3f, 0.15f));

    // The burst goes where the two cars met: the point of the traffic box nearest to this car.
    const engine::Rect box = traffic.bounds();
    const engine::Vec3 self = transform().position();
    // Clamping each axis gives the nearest point. With a box from x 2 to x 4, a car at x 5 gives
    // 4, and a car at x 3 keeps 3. The box must not have a negative size, as std::clamp needs its
    // low bound at or below its high one.
    const engine::Vec2 point{std::clamp(self.x, box.x, box.x + box.w),
                             std::clamp(self.y, box.y, box.y + box.h)};
    EffectManager* effects = EffectManager::Instance();
    effects->Effect(effects->carBangEffect, point);

    LevelManager::Instance()->OnLevelFail();
}

void CarController::OnStar(GameObject& star) {
    AudioManager* audio = AudioManager::Instance();
    audio->RandomClip(static_cast<int>(audio->starCollect.size()), audio->starCollect);
    LevelManager::Instance()->IncreaseStar();

    ActionManager* actions = ActionManager::Instance();
    // An empty pool only means no star flies; the star still counts.
    if (GameObject* flying = actions->GetPooledStar()) {
        // Start and target are set before the star is switched on, so it is never active with
        // values from an earlier flight.
        flying->transform().SetPosition(star.transform().position());
        if (MoveMe* mover = flying->GetComponent<MoveMe>()) mover->targetPosition = actions->starPosition;
        flying->SetActive(true);
    }
    star.SetActive(false);
}

void CarController::OnDefaulter(GameObject& police) {
    // A pushed police vehicle never reaches the end, so count it here as done.
    LevelManager* levels = LevelManager::Instance();
    levels->vehicleReached += 1;
    levels->carPassed += 1;
    AudioManager* audio = AudioManager::Instance();
    audio->SFXOneShotSound(audio->policeHit);
    StartRoutine(GameplayManager::Instance()->Shake(0.2f, 0.15f));
    if (TrafficCarContoller* occupant = police.GetComponent<TrafficCarContoller>()) {
        occupant->defaulterPushed = true;
    }
}
