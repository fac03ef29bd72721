#pragma once
// Behaviour of every occupant of a traffic set (traffic car, police vehicle, license): drives
// down, counts as passed and reached, changes lanes once with its blinker, is thrown off the
// road when hit or pushed, and makes licenses vanish.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

class Lane;

class TrafficCarContoller : public engine::Component {
public:
    engine::Ref<Lane> lane;
    bool addedToLane = false;
    engine::Vec3 newPos;
    float rotation = 0;
    bool canChangeLane = false;
    bool changeInitated = false;
    float laneChangeDistance = 25;
    float carSpeed = 0;
    bool isCarPassed = false;
    float distanceOffset = 3.5f;
    bool collected = false;
    bool changeLane = false;
    std::string currentLane;
    std::string newLane;
    engine::Ref<engine::GameObject> indicatorLeft;
    engine::Ref<engine::GameObject> indicatorRight;
    bool hitByCar = false;
    bool defaulterPushed = false;
    bool lastSet = false;
    engine::Ref<engine::SpriteRenderer> sr;
    engine::Scene::Template destroyEffect;
    engine::Ref<engine::ParticleEmitter> smoke;
    bool useLocal = true;
    float laneChangeWait = 0;

    bool IsDefaulter();

    void Start() override;
    void AfterUpdate() override;

    void GiveStreakAndRemove();
    float AfterHitRotation();
    float GetDistance(engine::Transform& obj1, engine::Transform& obj2, float offset);

    void AddToLane();
    void LaneChangeDistanceSet();
    void MoveCar();
    void ChangeLane();
    void SetNewLane();
    engine::Routine LaneChangeRoutine();
    engine::Routine ShifterWait();
    engine::Routine RemoveLicense();
    void InactiveLicense();

private:
    bool removalStarted = false;
};
