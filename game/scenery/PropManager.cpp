#include "game/scenery/PropManager.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "game/core/GameplayManager.h"
#include "game/scenery/PropController.h"
#include "game/traffic/TrafficManager.h"

using engine::GameObject;
using engine::Ref;

void PropManager::CreatePool() {
    GameplayManager* gameplay = GameplayManager::Instance();
    gameplay->creatingPools = true;
    pooledRoadProps.clear();
    engine::Scene& scene = engine::Engine::Current()->scene();
    const engine::Scene::Template& tile = CurrentSelectedTrackProp();
    for (int i = 0; i < amountToPool; ++i) {
        GameObject& prop =
            scene.Instantiate(tile, pooledPropParent->transform().position(), pooledPropParent.get());
        prop.SetActive(false);
        prop.transform().SetParent(&pooledPropParent->transform());
        pooledRoadProps.push_back(Ref<GameObject>(&prop));
    }
    gameplay->creatingPools = false;
}

void PropManager::LayRoadProp() {
    tempSpawnPoint = SpawnPoint;
    if (RoadPropCount >= MaxRoadProp || MaxRoadProp <= 0) return;
    for (int i = 0; i < MaxRoadProp; ++i) {
        GameObject* prop = GetPooledRoadProp();
        if (prop == nullptr) return;
        prop->transform().SetPosition(tempSpawnPoint->transform().position());
        tempSpawnPoint = prop->GetComponent<PropController>()->SpawnPoint;
        prop->transform().SetParent(&transform());
        prop->SetActive(true);
        SpawnedRoadProp = Ref<GameObject>(prop);
        ++RoadPropCount;
    }
}

void PropManager::SpawnRoadProp() {
    GameObject* prop = GetPooledRoadProp();
    if (prop == nullptr) return;
    PropController* joined = prop->GetComponent<PropController>();
    prop->transform().SetPosition(tempSpawnPoint->transform().position());
    prop->transform().SetEulerAngles(engine::Vec3{});
    // The tile below may not have had this frame's travel yet (tiles step in pool order). Give
    // the new tile the same travel now, so the two stay joined whatever the order.
    const PropController* below = SpawnedRoadProp ? SpawnedRoadProp->GetComponent<PropController>() : nullptr;
    if (below != nullptr && !below->SlidThisFrame()) {
        joined->Slide(RoadPropSpeed() * engine::Time::deltaTime());
    } else {
        joined->Slide(0.0f);
    }
    prop->SetActive(true);
    tempSpawnPoint = joined->SpawnPoint;
    SpawnedRoadProp = Ref<GameObject>(prop);
    ++RoadPropCount;
}

void PropManager::DestroyRoadProp(GameObject& prop, bool isDestroyed) {
    if (isDestroyed) return;
    --RoadPropCount;
    SpawnRoadProp();
    prop.SetActive(false);
}

GameObject* PropManager::GetPooledRoadProp() {
    const int n = std::min<int>(amountToPool, static_cast<int>(pooledRoadProps.size()));
    for (int i = 0; i < n; ++i) {
        GameObject* prop = pooledRoadProps[i].get();
        if (prop != nullptr && !prop->activeInHierarchy()) return prop;
    }
    return nullptr;
}

float PropManager::RoadPropSpeed() {
    roadPropSpeed = TrafficManager::Instance()->carSpeed + 6.0f;
    return roadPropSpeed;
}

void PropManager::ResetRoadProps() {
    for (auto& prop : pooledRoadProps) {
        if (GameObject* tile = prop.get()) engine::Destroy(*tile);
    }
    RoadPropCount = 0;
    pooledRoadProps.clear();
}

const engine::Scene::Template& PropManager::CurrentSelectedTrackProp() {
    selectedTrackPropNumber = engine::PlayerPrefs::GetInt(SelectedTrackProp, 1);
    const int count = static_cast<int>(roadPropList.size());
    if (selectedTrackPropNumber < 1 || selectedTrackPropNumber > count) {
        // A save from another build or a damaged one: drive on the first road, keep the value.
        engine::Log::Warning("PropManager: stored \"" + SelectedTrackProp + "\" is " +
                             std::to_string(selectedTrackPropNumber) + ", not a road 1.." +
                             std::to_string(count) + "; using road 1");
        return roadPropList.at(0);
    }
    return roadPropList[selectedTrackPropNumber - 1];
}
