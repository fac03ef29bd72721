#pragma once
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "game/core/Singleton.h"

// The endless road: a pool of five tiles, a chain of three laid end to end at level start,
// moved down every frame and recycled onto the top of the chain when one slides past the
// bottom mark. One background sits behind them.
class RoadManager : public Singleton<RoadManager> {
public:
    std::vector<engine::Scene::Template> roadBg;    // the first is placed at level start
    std::vector<engine::Scene::Template> roadList;  // the pool is made from entry 1
    engine::Ref<engine::GameObject> spawnedBg;
    engine::Ref<engine::GameObject> pooledRoad;  // parent of the pooled tiles
    int MaxRoad = 3;
    int RoadCount = 0;
    float roadSpeed = 0.0f;
    engine::Ref<engine::GameObject> SpawnedRoad;
    engine::Ref<engine::GameObject> SpawnPoint;
    engine::Ref<engine::GameObject> tempSpawnPoint;  // top joint of the tile placed last
    engine::Ref<engine::GameObject> DestroyPoint;
    const std::string SelectedTrack = "SelectedTrack";
    int totaTrackNumber = 4;
    std::vector<engine::Ref<engine::GameObject>> pooledRoads;
    int amountToPool = 5;

    void CreatePool();
    void LayRoad();
    void ResetRoads();
    float RoadSpeed();
    void SpawnRoad();
    void DestroyRoad(engine::GameObject& road, bool isDestroyed);
    engine::GameObject* GetPooledRoad();
    const engine::Scene::Template& CurrentSelectedTrack();
    void SaveSelectedTrack(int track);
    void ResetSelectedTrack();
};
