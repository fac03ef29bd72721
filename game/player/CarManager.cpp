/*
 * Spawns the two player cars, slides them between lanes on swipes or arrow keys, and moves the
 * manager's own object into play and off at the end of a won level. Control turns input into one
 * of four request flags; PlayerPosition consumes it and updates the lane flags on each
 * CarController, from which UpdateLaneType derives a single lane type. Those lane flags, first set
 * at spawning, are the record of which lane a car holds. GetLanePoints has to run before a move,
 * since slides aim at the points it stores. RestartLevel empties the car handles that PlayerSpawn
 * then fills.
 */
#include "game/player/CarManager.h"

#include <string>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "game/audio/AudioManager.h"
#include "game/core/AllLerp.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelManager.h"
#include "game/player/CarController.h"
#include "game/player/PlayerHelper.h"
#include "game/player/TouchScript.h"
#include "game/ui/ActionManager.h"

using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::Ref;
using engine::Transform;
using engine::Tweens;
using engine::Vec3;

namespace {

int CurrentLevelType() {
    return LevelManager::Instance()->levelType;
}

}  // namespace

const engine::Scene::Template& CarManager::SelectedPlayer() {
    selectedCarNumber = engine::Store::GetInt(SelectedCar, 1);
    const int count = static_cast<int>(carList.size());
    if (selectedCarNumber < 1 || selectedCarNumber > count) {
        // A damaged or foreign save: drive car 1 and leave the stored value alone.
        engine::Log::Warning("CarManager: stored \"" + SelectedCar + "\" is " +
                             std::to_string(selectedCarNumber) + ", not a car 1.." + std::to_string(count) +
                             "; using car 1");
        return carList.at(0);
    }
    // The stored number counts from 1, so car 3 is entry 2 of the list.
    return carList[selectedCarNumber - 1];
}

// The choice of extreme or inner point here and in RightCarSpawnPosition has to agree with
// SetStartingLaneFlags, or a car's flags would name a lane it does not stand in.
Transform* CarManager::LeftCarSpawnPosition() {
    switch (CurrentLevelType()) {
        case LevelType::SingleLane:
        case LevelType::MixLane:
            return &extremeLeftSpawnPoint->transform();
        default:
            return &leftSpawnPoint->transform();
    }
}

Transform* CarManager::RightCarSpawnPosition() {
    switch (CurrentLevelType()) {
        case LevelType::TwoSameLane:
        case LevelType::MixLane:
            return &extremeRightSpawnPoint->transform();
        default:
            return &rightSpawnPoint->transform();
    }
}

// Builds just the cars whose handle is empty, so a second call without RestartLevel in between
// keeps the existing pair.
void CarManager::PlayerSpawn() {
    const bool hitter = CurrentLevelType() == LevelType::Defaulter;
    if (!leftCar) {
        leftCarContoller = SpawnCar(*LeftCarSpawnPosition(), *leftSpawnPoint, "Left Car", hitter, leftCar);
        leftCarContoller->RightCar = false;
        leftCarContoller->LeftCar = true;
    }
    if (!rightCar) {
        rightCarController =
            SpawnCar(*RightCarSpawnPosition(), *rightSpawnPoint, "Right Car", hitter, rightCar);
    }
    // Needs both controllers, as it dereferences them unchecked, so it comes after both spawns.
    SetStartingLaneFlags();
    SetCarsTrailActive(false);
}

Ref<CarController> CarManager::SpawnCar(Transform& at, GameObject& holder, const char* name, bool hitter,
                                        Ref<GameObject>& car) {
    // The start position and the parent can differ: in SingleLane the left car appears at the
    // extreme left point but still hangs under leftSpawnPoint.
    GameObject& copy = owner().scene().BuildFrom(SelectedPlayer(), at.position());
    copy.transform().SetEulerAngles(Vec3{});
    copy.transform().SetParent(&holder.transform(), true);
    copy.name = name;
    car = Ref<GameObject>(&copy);
    Ref<CarController> controller(copy.FindOwn<CarController>());
    controller->isHitter = hitter;
    // The car keeps a plain pointer to this manager's reports, so the manager must outlive the
    // car's use of it.
    controller->reports = &reports;
    return controller;
}

void CarManager::SetStartingLaneFlags() {
    CarController& left = *leftCarContoller;
    CarController& right = *rightCarController;
    // Sets both flags of each pair as opposites, so each car is in exactly one of its two lanes.
    auto place = [&](bool leftAtExtreme, bool rightAtExtreme) {
        left.atExtremeLeft = leftAtExtreme;
        left.atLeft = !leftAtExtreme;
        right.atExtremeRight = rightAtExtreme;
        right.atRight = !rightAtExtreme;
    };
    switch (CurrentLevelType()) {
        case LevelType::TwoSameLane:
            place(false, true);
            break;
        case LevelType::TwoOppositeLane:
            place(false, false);
            break;
        case LevelType::SingleLane:
            place(true, false);
            break;
        case LevelType::MixLane:
            place(true, true);
            break;
        case LevelType::Defaulter:
            place(false, false);
            break;
        default:
            break;
    }
}

void CarManager::SetCarsTrailActive(bool setActive) {
    for (CarController* car : {leftCarContoller.get(), rightCarController.get()}) {
        if (car == nullptr) continue;
        if (GameObject* trail = car->carTrail.get()) trail->SetShown(setActive);
    }
}

void CarManager::GetLanePoints() {
    GameplayManager* gameplay = gameplayManager.get();
    if (gameplay == nullptr) {
        engine::Log::Error("Gameplay manager is null in " + owner().name);
        return;
    }
    // Lane points take x from the gameplay markers and y from each car as it stands now, or from
    // the manager while that car is missing. They are copies and do not follow a car that later
    // changes height.
    const float leftY = leftCar ? leftCar->transform().position().y : transform().position().y;
    const float rightY = rightCar ? rightCar->transform().position().y : transform().position().y;
    extremeRightPos = Vec3{gameplay->ExtremeRight()->position().x, rightY, 0.0f};
    extremeLeftPos = Vec3{gameplay->ExtremeLeft()->position().x, leftY, 0.0f};
    rightPos = Vec3{gameplay->Right()->position().x, rightY, 0.0f};
    leftPos = Vec3{gameplay->Left()->position().x, leftY, 0.0f};
}

void CarManager::CarInPosition() {
    // Input is accepted from the start of the one-second drive in; the trails and the playing
    // state wait for its end.
    canControlCar = true;
    Tweens::ToPosition(owner(), EndToEndPos->transform().position(), 1.0f).Then([this] {
        SetCarsTrailActive(true);
        gameplayManager->IsPlaying(true);
    });
}

void CarManager::Control() {
    GameplayManager* gameplay = gameplayManager.get();
    if (canControlCar) {
        const TouchScript* touch = touchScript.get();
        const int levelType = CurrentLevelType();
        // The clearing must come before the assignment, because wanted refers to one of the four
        // flags. A move the level type forbids therefore also cancels a request still pending.
        auto request = [this](bool& wanted, bool allowed) {
            moveRight = moveLeft = closer = spread = false;
            wanted = allowed;
        };
        if (Input::KeyPressed(KeyCode::RightArrow) || (touch && touch->swipeRight)) {
            request(moveRight, levelType != LevelType::TwoOppositeLane);
        } else if (Input::KeyPressed(KeyCode::LeftArrow) || (touch && touch->swipeLeft)) {
            request(moveLeft, levelType != LevelType::TwoOppositeLane);
        } else if (Input::KeyPressed(KeyCode::DownArrow) || (touch && touch->swipeDown)) {
            request(closer, levelType != LevelType::TwoSameLane);
        } else if (Input::KeyPressed(KeyCode::UpArrow) || (touch && touch->swipeUp)) {
            request(spread, levelType != LevelType::TwoSameLane);
        }
        ActionManager::Instance()->ShowTutHand();
    }

    // Sits between reading input and moving the cars, so the requested move can be judged before
    // PlayerPosition consumes it.
    if (gameplay->ShowTutorial() && gameplay->activateHelper) {
        playerHelper->CheckMove();
        // The hint waits for its move; anything else stays pending and nothing moves.
        if (!correctMove) return;
        gameplay->activateHelper = false;
        gameplay->gamePaused = false;
    }

    PlayerPosition();
    UpdateLaneType();
}

void CarManager::MoveCar(GameObject& car, const Vec3& target, float tilt) {
    AudioManager* audio = AudioManager::Instance();
    audio->RandomClip(static_cast<int>(audio->carSwitchLane.size()), audio->carSwitchLane);

    // Tilts the car, then levels it, taking rotateTime each way. The handle is captured instead of
    // the reference because RestartLevel may destroy the car before the second half.
    Tweens::ToAngleZ(car, tilt, rotateTime).Then([this, carRef = Ref<GameObject>(&car)] {
        if (GameObject* tilted = carRef.get()) Tweens::ToAngleZ(*tilted, 0.0f, rotateTime);
    });
    StartRoutine(
        AllLerp::Instance()->MoveLerp(0.0f, car, car.transform().position(), target, shiftTime, shiftSpeed));
}

void CarManager::PlayerPosition() {
    CarController* right = rightCarController.get();
    CarController* left = leftCarContoller.get();
    if (right == nullptr || left == nullptr) {
        // Drops the request, so it cannot fire later on freshly spawned cars.
        moveRight = moveLeft = closer = spread = false;
        return;
    }
    // The lane flags change as the slide starts, not when it ends.
    auto rightTo = [&](bool extreme, float tilt) {
        // A car already in the wanted lane is skipped, with no sound or tilt. From both extremes
        // in MixLane, a right swipe moves just the left car, giving Type1.
        if (extreme ? right->atExtremeRight : right->atRight) return;
        MoveCar(*rightCar, extreme ? extremeRightPos : rightPos, tilt);
        right->atExtremeRight = extreme;
        right->atRight = !extreme;
    };
    auto leftTo = [&](bool extreme, float tilt) {
        if (extreme ? left->atExtremeLeft : left->atLeft) return;
        MoveCar(*leftCar, extreme ? extremeLeftPos : leftPos, tilt);
        left->atExtremeLeft = extreme;
        left->atLeft = !extreme;
    };

    // Tilt follows the direction of travel: clockRotateAngle for a car going right,
    // antiClockRotateAngle for one going left. Closer and spread thus give the two cars opposite
    // tilts.
    if (moveRight) {
        moveRight = false;
        rightTo(true, clockRotateAngle);
        leftTo(false, clockRotateAngle);
    } else if (moveLeft) {
        moveLeft = false;
        rightTo(false, antiClockRotateAngle);
        leftTo(true, antiClockRotateAngle);
    } else if (closer) {
        closer = false;
        rightTo(false, antiClockRotateAngle);
        leftTo(false, clockRotateAngle);
    } else if (spread) {
        spread = false;
        rightTo(true, clockRotateAngle);
        leftTo(true, antiClockRotateAngle);
    }
}

// Runs after PlayerPosition in Control, so the type names the lanes the cars are heading for while
// they still slide. If no pair of flags matches, the previous type stays.
void CarManager::UpdateLaneType() {
    const CarController* right = rightCarController.get();
    const CarController* left = leftCarContoller.get();
    if (right == nullptr || left == nullptr) return;
    if (left->atLeft && right->atExtremeRight) {
        carLaneType = CarLaneType::Type1;
    } else if (left->atExtremeLeft && right->atRight) {
        carLaneType = CarLaneType::Type2;
    } else if (left->atExtremeLeft && right->atExtremeRight) {
        carLaneType = CarLaneType::Type3;
    } else if (left->atLeft && right->atRight) {
        carLaneType = CarLaneType::Type4;
    }
}

void CarManager::CarOnWin() {
    // Control goes off first, so no new swipe is taken while the cars drive away; the win panel
    // waits the 0.9 s until they are gone.
    canControlCar = false;
    Tweens::ToPosition(owner(), CarsFarEnd->transform().position(), 0.9f).Then([] {
        ActionManager::Instance()->PopIn(true);
    });
    AudioManager* audio = AudioManager::Instance();
    audio->SFXOneShotSound(audio->winSFX);
}

engine::Routine CarManager::RestartLevel() {
    // With just one car present neither is destroyed, and the next PlayerSpawn adds the missing
    // one.
    if (leftCar && rightCar) {
        engine::Destroy(*leftCar);
        engine::Destroy(*rightCar);
        // Missing from now on, so the next spawn makes fresh cars.
        leftCar = {};
        rightCar = {};
        leftCarContoller = {};
        rightCarController = {};
    }
    co_await engine::WaitSeconds{0.2f};
    ResetPayerPosition();
    defaulterMissed = false;
}

void CarManager::ResetPayerPosition() {
    transform().SetPosition(StartFromStartPos->transform().position());
    // Clears requests left from the previous run, which the next Control call would otherwise
    // carry out.
    moveRight = moveLeft = spread = closer = false;
}
