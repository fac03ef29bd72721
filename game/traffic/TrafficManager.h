#pragma once
// Decides when the next traffic set enters the road, which set template it comes from and which
// of its occupants are police; keeps the star pool and the values every occupant reads.
#include <array>
#include <span>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "game/core/Singleton.h"
#include "game/traffic/TrafficReports.h"

class TrafficManager : public Singleton<TrafficManager> {
public:
    TrafficReports reports;  // what the sets report; the scene builder adds who listens
    // Set templates; the one at index k builds a set of type k + 1.
    std::array<engine::Scene::Template, 8> lanes;
    engine::Scene::Template licenseObj;
    engine::Scene::Template star;
    engine::Ref<engine::GameObject> spawnedStar;
    std::vector<engine::Ref<engine::GameObject>> spawnedStarList;
    float trafficSpawnInterval = 0;
    engine::Ref<engine::GameObject> SpawnedTrafficCar;
    int vehicleSpawnedNumber = 0;
    std::vector<engine::Scene::Template> vehicles;
    std::vector<engine::Scene::Template> defaulters;
    int lastSpawnedNumber = 0;
    std::array<int, 4> singleLaneList{0, 1, 2, 3};
    // Views one of the constant order lists, so building it per set costs nothing.
    std::span<const int> LaneOrder;
    int OrderNumber = 0;
    std::vector<engine::Ref<engine::GameObject>> spawnedLane;
    float time = 0;
    float carRemoveWaitTime = 1;
    bool removeLicense = false;
    float carSpeed = 0;
    bool isLearning = false;
    int totalStarToSpawn = 50;
    std::vector<int> TotalHitterSetList;
    std::vector<int> RandomHitterSetList;
    int hitterLimit = 0;

    float ExtremeLeft();
    float Left();
    float Right();
    float ExtremeRight();
    engine::Transform* TrafficStartPoint();
    bool TrafficYetToSpawn();
    int HitterLimit() const { return hitterLimit; }

    void ResetSpawnTime();
    void TrafficControl();
    void MakeRandomSetList();
    void OnReset();
    float GetDistance(engine::Transform& obj1, engine::Transform& obj2, float offset);

    void SpawnTraffic();
    engine::GameObject* SelectedTraffic(int type);
    int Order();
    std::array<int, 4> ShuffleList(const std::array<int, 4>& list);
    void SetCarHitter();
    bool Both();
    void GetHitterLimit();
    void ResetLists();

    // Star pickups.
    void SpawnStarList();
    engine::Routine SpawnStars(float trafficSpawnGap);
    engine::GameObject* GetPooledStar();
    engine::Vec2 GetRandomLanePosition();
};
