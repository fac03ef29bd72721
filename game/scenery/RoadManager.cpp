/*
 * Runs the road chain through a short-lived TileConveyor over the manager's own fields, and adds a
 * background and the saved track number. The order is CreatePool, then LayRoad, then a SpawnRoad
 * for each tile that DestroyRoad retires. ResetRoads removes both tiles and background, and has to
 * run before the next LayRoad because spawnedBg holds only one background.
 */
#include "game/scenery/RoadManager.h"

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "game/scenery/RoadController.h"
#include "game/scenery/TileConveyor.h"
#include "game/traffic/TrafficManager.h"

using engine::GameObject;
using engine::Ref;

namespace {

// Listed in the order of TileConveyor's members, which are references into the manager.
TileConveyor<RoadController> Conveyor(RoadManager& m) {
    return {m.owner().scene(), m.pooledRoads, m.pooledRoad,  m.amountToPool,
            m.MaxRoad,         m.RoadCount,   m.SpawnedRoad, m.tempSpawnPoint};
}

}  // namespace

void RoadManager::CreatePool() {
    Conveyor(*this).CreatePool([this]() -> const engine::Scene::Template& { return CurrentSelectedTrack(); });
}

void RoadManager::LayRoad() {
    tempSpawnPoint = SpawnPoint;
    if (!roadBg.empty()) {
        GameObject& bg = owner().scene().BuildFrom(roadBg.front(), transform().position(), &owner());
        bg.transform().SetEulerAngles(engine::Vec3{});
        spawnedBg = Ref<GameObject>(&bg);
    }
    Conveyor(*this).LayChain(transform());
}

void RoadManager::SpawnRoad() {
    Conveyor(*this).Spawn([this] { return RoadSpeed(); });
}

void RoadManager::DestroyRoad(GameObject& road, bool isDestroyed) {
    Conveyor(*this).Recycle(road, isDestroyed, [this] { return RoadSpeed(); });
}

GameObject* RoadManager::GetPooledRoad() {
    return Conveyor(*this).GetPooled();
}

float RoadManager::RoadSpeed() {
    // A carSpeed of 10 gives 12 here, 4 less than the props get.
    roadSpeed = TrafficManager::Instance()->carSpeed + 2.0f;
    return roadSpeed;
}

void RoadManager::ResetRoads() {
    if (GameObject* bg = spawnedBg.get()) engine::Destroy(*bg);
    // Forget the destroyed background, so a second reset finds nothing to destroy.
    spawnedBg = {};
    Conveyor(*this).DestroyPool();
}

const engine::Scene::Template& RoadManager::CurrentSelectedTrack() {
    // Every road look shares the second tile; the roads differ in their props.
    const std::size_t index = roadList.size() > 1 ? 1 : 0;
    // With a single entry the index is 0; with none, at() throws.
    return roadList.at(index);
}

void RoadManager::SaveSelectedTrack(int track) {
    engine::Store::SetInt(SelectedTrack, track);
}

void RoadManager::ResetSelectedTrack() {
    engine::Store::SetInt(SelectedTrack, 1);
}
