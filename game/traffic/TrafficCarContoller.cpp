/*
 * Drives one occupant of a traffic set down the road and decides what becomes of it. `Start`
 * enters it in its `Lane`, whose `child` and `laneNames` lists it shares with the set's other
 * occupants and must keep true as it moves or is caught. From then on `AfterUpdate` drives it
 * frame by frame: `MoveCar` handles the road end, the passing of the player cars and the lane
 * change, and then the hit and push flags raised from outside are used up. Waits and tweens finish
 * later, so their callbacks go through handles.
 */
#include "game/traffic/TrafficCarContoller.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "game/core/AllLerp.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelManager.h"
#include "game/player/CarManager.h"
#include "game/traffic/CarSelect.h"
#include "game/traffic/Lane.h"
#include "game/traffic/TrafficManager.h"

bool TrafficCarContoller::IsDefaulter() {
    return owner().HasTag("Defaulter");
}

void TrafficCarContoller::Start() {
    // `lane` has to be set before this runs; without it the occupant still drives but is in no
    // list of the set.
    AddToLane();
    ++LevelManager::Instance()->totalVehicleSpawned;
    LaneChangeDistanceSet();
    isCarPassed = false;
    // `SelectedTraffic` marks the set as last after its occupants have been spawned, so this copy
    // counts on `Start` running later than that call.
    if (Lane* set = lane.get()) lastSet = set->lastSet;
    if (engine::ParticleEmitter* s = smoke.get())
        useLocal = s->simulationSpace == engine::ParticleEmitter::Space::Local;
}

void TrafficCarContoller::AddToLane() {
    Lane* set = lane.get();
    if (set == nullptr) return;
    if (GameplayManager::Instance()->IsLearning()) {
        // A second call in a learning level would list the same license twice, and one catch would
        // then leave an entry behind.
        if (addedToLane) return;
        set->child.push_back(&owner());
        set->laneNames.push_back(currentLane);
        addedToLane = true;
    } else {
        set->child.push_back(&owner());
        set->laneNames.push_back(currentLane);
        StartRoutine(ShifterWait());
    }
}

engine::Routine TrafficCarContoller::ShifterWait() {
    // The half second gives the other occupants of the set time to enter their lanes before
    // `SetTrackShifter` looks at the set.
    co_await engine::WaitSeconds{0.5f};
    if (Lane* set = lane.get()) set->SetTrackShifter();
}

void TrafficCarContoller::LaneChangeDistanceSet() {
    // Faster traffic starts its change further away and signals for less time. At speed 24 the
    // change begins 29 units from the player cars and the 0.5 s wait uses up 12 of them, leaving
    // 17. The speed is read once, at `Start`.
    const float s = TrafficManager::Instance()->carSpeed;
    if (s <= 20) {
        laneChangeDistance = 25;
        laneChangeWait = 0.7f;
    } else if (s <= 28) {
        laneChangeDistance = 29;
        laneChangeWait = 0.5f;
    } else {
        laneChangeDistance = 33;
        laneChangeWait = 0.3f;
    }
}

void TrafficCarContoller::AfterUpdate() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (gameplay->isPlaying && !gameplay->gamePaused) MoveCar();

    // Both flags are raised elsewhere and cleared here, so one hit or push throws the car once.
    // The slot that throws it is its parent object; a car without a parent or a `CarSelect` there
    // is not thrown.
    if (hitByCar) {
        hitByCar = false;
        // The smoke stays where the crash happened instead of flying off with the car.
        if (engine::ParticleEmitter* s = smoke.get())
            s->simulationSpace = engine::ParticleEmitter::Space::World;
        if (CarSelect* slot =
                transform().parent() ? transform().parent()->owner().FindOwn<CarSelect>() : nullptr) {
            slot->ThrowCar(transform(), AfterHitRotation());
        }
        // A lane change still waiting behind its blinker must not start on a car that is already
        // flying. A push leaves the routines running.
        StopAllRoutines();
    } else if (defaulterPushed) {
        defaulterPushed = false;
        if (CarSelect* slot =
                transform().parent() ? transform().parent()->owner().FindOwn<CarSelect>() : nullptr) {
            slot->ThrowCar(transform(), AfterHitRotation());
        }
    }
}

void TrafficCarContoller::MoveCar() {
    TrafficManager* traffic = TrafficManager::Instance();
    GameplayManager* gameplay = GameplayManager::Instance();
    LevelManager* levels = LevelManager::Instance();

    // 1. End of the road.
    const float d = GetDistance(transform(), *gameplay->TrafficEndPoint(), -0.5f);
    // The first occupant to arrive takes the whole set with it, since the object destroyed is the
    // parent of its slot.
    if (d <= 0) {
        engine::Transform* slot = transform().parent();
        engine::Transform* set = slot != nullptr ? slot->parent() : nullptr;
        if (traffic->isLearning) {
            carSpeed = 0;
            if (set != nullptr) engine::Destroy(set->owner());
        } else {
            // The count and `lastSet` are stored before `CheckPassedCar`, so the check already
            // includes this car. `carSpeed` is left alone here, which is why the last set goes on
            // moving.
            ++levels->vehicleReached;
            levels->lastSet = lastSet;
            levels->CheckPassedCar();
            // The last set keeps driving so the win test is repeated until it holds.
            if (!lastSet && set != nullptr) engine::Destroy(set->owner());
        }
    } else if (traffic->isLearning && levels->streakCompleted) {
        carSpeed = 0;
        // This branch is reached again in each later frame, so the flag keeps it to one removal
        // routine.
        if (!removalStarted) {
            removalStarted = true;
            StartRoutine(RemoveLicense());
        }
    } else {
        carSpeed = traffic->carSpeed;
    }

    // 2. Drive, along the tilt while changing lanes.
    transform().Translate(engine::Vec3{0, -carSpeed * engine::Time::frameTime(), 0});

    // 3. Past the player cars.
    const float playerY = CarManager::Instance()->transform().position().y;
    // With the default offset of 3.5 and the player cars at y -6, a car counts as passed below
    // -9.5. `isCarPassed` limits that to one time, and `collected` keeps a caught license from
    // counting as missed.
    if (transform().position().y < playerY - distanceOffset && !isCarPassed && !collected) {
        ++levels->carPassed;
        isCarPassed = true;
        if (traffic->isLearning) {
            // Raised before `ResetStreak`, so listeners act while the streak is still unbroken.
            if (TrafficManager* manager = TrafficManager::Instance())
                manager->reports.licenseMissed.Raise(*this);
            if (Lane* set = lane.get()) set->ResetStreak();
        }
        // The level-end panel reads this flag to choose between the star count and the missed
        // text.
        if (IsDefaulter()) CarManager::Instance()->defaulterMissed = true;
    }

    // 4. Lane change, once, where the player can see it coming.
    if (canChangeLane && levels->levelType != LevelType::Defaulter) {
        const float e = transform().position().y - playerY;
        // `changeInitated` is not cleared again in this class and holds the car to one change;
        // `changeLane` is the request that `ChangeLane` uses up.
        if (e <= laneChangeDistance && !changeInitated && !changeLane && !gameplay->IsLearning()) {
            changeInitated = true;
            changeLane = true;
            ChangeLane();
        }
    }
}

void TrafficCarContoller::ChangeLane() {
    if (!changeLane) return;
    changeLane = false;
    // This fills `rotation`, `newLane` and `newPos`, which the routine started next depends on.
    SetNewLane();
    StartRoutine(LaneChangeRoutine());
    if (Lane* set = lane.get()) {
        // `currentLane` still names the old lane here. Until the move ends the car is in neither
        // lane's entry; one matching name is erased, so another car in the same lane keeps its
        // own.
        auto it = std::find(set->laneNames.begin(), set->laneNames.end(), currentLane);
        if (it != set->laneNames.end()) set->laneNames.erase(it);
    }
}

void TrafficCarContoller::SetNewLane() {
    // A car changes to the neighbouring lane on its own half of the road, tilting and signalling
    // towards it.
    struct Change {
        const char* from;
        const char* to;
        engine::Transform* (GameplayManager::*target)() const;
        bool toTheRight;
    };
    static constexpr Change kChanges[] = {
        {"Right", "ExtremeRight", &GameplayManager::ExtremeRight, true},
        {"ExtremeRight", "Right", &GameplayManager::Right, false},
        {"Left", "ExtremeLeft", &GameplayManager::ExtremeLeft, false},
        {"ExtremeLeft", "Left", &GameplayManager::Left, true},
    };
    GameplayManager* gameplay = GameplayManager::Instance();
    for (const Change& change : kChanges) {
        if (currentLane != change.from) continue;
        newLane = change.to;
        const engine::Transform* target = (gameplay->*change.target)();
        rotation = change.toTheRight ? -15 : 15;
        engine::GameObject* lit = (change.toTheRight ? indicatorRight : indicatorLeft).get();
        engine::GameObject* unlit = (change.toTheRight ? indicatorLeft : indicatorRight).get();
        // The sideways tween uses just the x of this; the car keeps driving in y meanwhile.
        newPos = engine::Vec3{target->position().x, transform().position().y, 0};
        if (lit != nullptr) lit->SetShown(true);
        if (unlit != nullptr) unlit->SetShown(false);
        return;
    }
}

engine::Routine TrafficCarContoller::LaneChangeRoutine() {
    // The blinker is already lit, so this wait is the player's warning before the car moves.
    co_await engine::WaitSeconds{laneChangeWait};
    const float t = engine::Random::Uniform(0.2f, 0.45f);
    engine::Tweens::ToAngleZ(owner(), rotation, 0.15f);
    // The set may be destroyed at the road end while the tween runs, so the callback asks the
    // handle whether the car still exists.
    engine::Ref<TrafficCarContoller> self(this);
    engine::Tweens::ToX(owner(), newPos.x, t).Then([self] {
        TrafficCarContoller* car = self.get();
        if (car == nullptr) return;
        engine::Tweens::ToAngleZ(car->owner(), 0, 0.15f);
        if (auto* l = car->indicatorLeft.get()) l->SetShown(false);
        if (auto* r = car->indicatorRight.get()) r->SetShown(false);
        // The lane changes hands on arrival: the new name goes into the list first, so
        // `UpdateType` judges the set by where its cars now are.
        car->currentLane = car->newLane;
        if (Lane* set = car->lane.get()) {
            set->laneNames.push_back(car->newLane);
            set->UpdateType();
        }
    });
}

float TrafficCarContoller::AfterHitRotation() {
    // Two and a quarter turns, with the sign set by the half of the road. A car hit in mid-change
    // still gets the right sign, as both its lanes lie on the same half.
    return (currentLane == "Right" || currentLane == "ExtremeRight") ? -810.0f : 810.0f;
}

float TrafficCarContoller::GetDistance(engine::Transform& obj1, engine::Transform& obj2, float offset) {
    // Zero or less means reached. With offset -0.5 and the end at y -10, a car at -10.4 gives 0.1
    // and drives on, while one at -10.5 gives 0.
    return obj1.position().y - obj2.position().y - offset;
}

void TrafficCarContoller::GiveStreakAndRemove() {
    Lane* set = lane.get();
    if (GameplayManager::Instance()->IsLearning() && addedToLane && set != nullptr) {
        // The license leaves `child` before `CheckChild` runs, so the set is checked without the
        // one just caught.
        auto it = std::find(set->child.begin(), set->child.end(), engine::Ref<engine::GameObject>(&owner()));
        if (it != set->child.end()) set->child.erase(it);
    }
    if (set != nullptr) set->CheckChild();
    if (destroyEffect) owner().scene().BuildFrom(destroyEffect, transform().position());
    // Only the picture is switched off; the object stays in its set and keeps moving with it.
    if (engine::SpriteRenderer* picture = sr.get()) picture->enabled = false;
}

engine::Routine TrafficCarContoller::RemoveLicense() {
    co_await engine::WaitSeconds{TrafficManager::Instance()->carRemoveWaitTime};
    // Read after the wait, so the shrink starts from the size the license has at that moment.
    const engine::Vec3 scale = transform().localScale();
    engine::Ref<TrafficCarContoller> self(this);
    StartRoutine(AllLerp::Instance()->ScaleLerp(0, owner(), engine::Vec2{scale.x, scale.y},
                                                engine::Vec2{0, 0}, 0.5f, 4, [self] {
                                                    if (self) self->InactiveLicense();
                                                }));
}

void TrafficCarContoller::InactiveLicense() {
    owner().SetShown(false);
}
