#include "game/scenery/RoadManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "game/core/GameplayManager.h"
#include "game/scenery/RoadController.h"
#include "game/traffic/TrafficManager.h"

using engine::GameObject;
using engine::Ref;

void RoadManager::CreatePool() {
    GameplayManager* gameplay = GameplayManager::Instance();
    gameplay->creatingPools = true;
    pooledRoads.clear();
    engine::Scene& scene = engine::Engine::Current()->scene();
    const engine::Scene::Template& tile = CurrentSelectedTrack();
    for (int i = 0; i < amountToPool; ++i) {
        GameObject& road = scene.Instantiate(tile, pooledRoad->transform().position(), pooledRoad.get());
        road.SetActive(false);
        road.transform().SetParent(&pooledRoad->transform());
        pooledRoads.push_back(Ref<GameObject>(&road));
    }
    gameplay->creatingPools = false;
}

void RoadManager::LayRoad() {
    tempSpawnPoint = SpawnPoint;
    if (!roadBg.empty()) {
        GameObject& bg = engine::Engine::Current()->scene().Instantiate(
            roadBg.front(), transform().position(), &gameObject());
        bg.transform().SetEulerAngles(engine::Vec3{});
        spawnedBg = Ref<GameObject>(&bg);
    }
    if (RoadCount >= MaxRoad || MaxRoad <= 0) return;
    for (int i = 0; i < MaxRoad; ++i) {
        GameObject* road = GetPooledRoad();
        if (road == nullptr) return;
        road->transform().SetPosition(tempSpawnPoint->transform().position());
        tempSpawnPoint = road->GetComponent<RoadController>()->SpawnPoint;
        road->transform().SetParent(&transform());
        road->SetActive(true);
        SpawnedRoad = Ref<GameObject>(road);
        ++RoadCount;
    }
}

void RoadManager::SpawnRoad() {
    GameObject* road = GetPooledRoad();
    if (road == nullptr) return;
    RoadController* joined = road->GetComponent<RoadController>();
    road->transform().SetPosition(tempSpawnPoint->transform().position());
    road->transform().SetEulerAngles(engine::Vec3{});
    // The tile below may not have had this frame's travel yet (tiles step in pool order). Give
    // the new tile the same travel now, so the two stay joined whatever the order.
    const RoadController* below = SpawnedRoad ? SpawnedRoad->GetComponent<RoadController>() : nullptr;
    if (below != nullptr && !below->SlidThisFrame()) {
        joined->Slide(RoadSpeed() * engine::Time::deltaTime());
    } else {
        joined->Slide(0.0f);
    }
    road->SetActive(true);
    tempSpawnPoint = joined->SpawnPoint;
    SpawnedRoad = Ref<GameObject>(road);
    ++RoadCount;
}

void RoadManager::DestroyRoad(GameObject& road, bool isDestroyed) {
    if (isDestroyed) return;
    --RoadCount;
    // The new tile is taken before the old one goes, so the pool of five always has one free.
    SpawnRoad();
    road.SetActive(false);
}

GameObject* RoadManager::GetPooledRoad() {
    const int n = std::min<int>(amountToPool, static_cast<int>(pooledRoads.size()));
    for (int i = 0; i < n; ++i) {
        GameObject* road = pooledRoads[i].get();
        if (road != nullptr && !road->activeInHierarchy()) return road;
    }
    return nullptr;
}

float RoadManager::RoadSpeed() {
    roadSpeed = TrafficManager::Instance()->carSpeed + 2.0f;
    return roadSpeed;
}

void RoadManager::ResetRoads() {
    if (GameObject* bg = spawnedBg.get()) engine::Destroy(*bg);
    spawnedBg = {};
    for (auto& road : pooledRoads) {
        if (GameObject* tile = road.get()) engine::Destroy(*tile);
    }
    RoadCount = 0;
    pooledRoads.clear();
}

const engine::Scene::Template& RoadManager::CurrentSelectedTrack() {
    // Every road look shares the second tile; the roads differ in their props.
    const std::size_t index = roadList.size() > 1 ? 1 : 0;
    return roadList.at(index);
}

void RoadManager::SaveSelectedTrack(int track) { engine::PlayerPrefs::SetInt(SelectedTrack, track); }

void RoadManager::ResetSelectedTrack() { engine::PlayerPrefs::SetInt(SelectedTrack, 1); }
