#pragma once
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "game/core/Singleton.h"

// The roadside props: the same conveyor as the road, with the tile chosen in the road shop
// and a faster speed so the verges seem nearer.
class PropManager : public Singleton<PropManager> {
public:
    std::vector<engine::Scene::Template> roadPropList;  // entry (selection - 1) fills the pool
    engine::Ref<engine::GameObject> pooledPropParent;
    int MaxRoadProp = 3;
    int RoadPropCount = 0;
    float roadPropSpeed = 0.0f;
    engine::Ref<engine::GameObject> SpawnedRoadProp;
    engine::Ref<engine::GameObject> SpawnPoint;
    engine::Ref<engine::GameObject> tempSpawnPoint;
    engine::Ref<engine::GameObject> DestroyPoint;
    const std::string SelectedTrackProp = "SelectedTrackProp";
    int selectedTrackPropNumber = 1;
    std::vector<engine::Ref<engine::GameObject>> pooledRoadProps;
    int amountToPool = 5;

    void CreatePool();
    void LayRoadProp();
    void ResetRoadProps();
    float RoadPropSpeed();
    void SpawnRoadProp();
    void DestroyRoadProp(engine::GameObject& prop, bool isDestroyed);
    engine::GameObject* GetPooledRoadProp();
    const engine::Scene::Template& CurrentSelectedTrackProp();
};
