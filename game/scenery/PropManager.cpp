/*
 * Runs the roadside prop chain by lending the manager's fields to a TileConveyor made anew for
 * each call. CreatePool has to come before LayRoadProp, which takes its tiles from the pool; from
 * then on a tile past the bottom mark comes in through DestroyRoadProp and a free one goes on top.
 */
#include "game/scenery/PropManager.h"

#include <string>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "game/scenery/PropController.h"
#include "game/scenery/TileConveyor.h"
#include "game/traffic/TrafficManager.h"

using engine::GameObject;
using engine::Ref;

namespace {

// The values must follow the order of TileConveyor's members. They are bound by reference, so a
// count or joint changed through the view changes the manager.
TileConveyor<PropController> Conveyor(PropManager& m) {
    return {m.owner().scene(), m.pooledRoadProps, m.pooledPropParent, m.amountToPool,
            m.MaxRoadProp,     m.RoadPropCount,   m.SpawnedRoadProp,  m.tempSpawnPoint};
}

}  // namespace

void PropManager::CreatePool() {
    Conveyor(*this).CreatePool(
        [this]() -> const engine::Scene::Template& { return CurrentSelectedTrackProp(); });
}

void PropManager::LayRoadProp() {
    // Start from the fixed joint again, as an earlier chain leaves tempSpawnPoint on one of its
    // tiles.
    tempSpawnPoint = SpawnPoint;
    Conveyor(*this).LayChain(transform());
}

void PropManager::SpawnRoadProp() {
    Conveyor(*this).Spawn([this] { return RoadPropSpeed(); });
}

void PropManager::DestroyRoadProp(GameObject& prop, bool isDestroyed) {
    Conveyor(*this).Recycle(prop, isDestroyed, [this] { return RoadPropSpeed(); });
}

GameObject* PropManager::GetPooledRoadProp() {
    return Conveyor(*this).GetPooled();
}

float PropManager::RoadPropSpeed() {
    // Worked out on each call so that a change of traffic speed reaches the chain at once: a
    // carSpeed of 10 gives 16.
    roadPropSpeed = TrafficManager::Instance()->carSpeed + 6.0f;
    return roadPropSpeed;
}

void PropManager::ResetRoadProps() {
    Conveyor(*this).DestroyPool();
}

const engine::Scene::Template& PropManager::CurrentSelectedTrackProp() {
    selectedTrackPropNumber = engine::Store::GetInt(SelectedTrackProp, 1);
    const int count = static_cast<int>(roadPropList.size());
    if (selectedTrackPropNumber < 1 || selectedTrackPropNumber > count) {
        // A save from another build or a damaged one: drive on the first road, keep the value.
        engine::Log::Warning("PropManager: stored \"" + SelectedTrackProp + "\" is " +
                             std::to_string(selectedTrackPropNumber) + ", not a road 1.." +
                             std::to_string(count) + "; using road 1");
        // An empty list makes at() throw here.
        return roadPropList.at(0);
    }
    // Stored numbers count from 1, so 3 picks entry 2.
    return roadPropList[selectedTrackPropNumber - 1];
}
