/*
 * Builds the moving scenery: the road tiles, the roadside props and the crash effect, each under
 * its own manager. BuildSceneryScene gives the road and prop managers the same start and recycle
 * heights, so both chains of tiles begin and end at the same lines. Unused pool copies are parked
 * under separate objects far below the screen. The road manager is made first, because the props
 * take their track count from it.
 */
#include "engine/Engine.h"
#include "game/scenery/EffectManager.h"
#include "game/scenery/PropManager.h"
#include "game/scenery/RoadManager.h"
#include "scene/SceneBuilders.h"
#include "scene/WorldLayout.h"
#include "scene/scenery/SceneryTemplates.h"

namespace scene {

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Scene;
using engine::Vec3;
namespace L = layout;

// The first tile's bottom edge sits on the bottom of the screen; a tile is recycled once its
// whole length has left the screen, so the other two always reach the top.
constexpr float kChainStartY = -L::kCameraOrthographicSize;
// A tile whose bottom edge is here has its top edge on the bottom of the screen. With a
// half-height of 10 and a tile length of 30, for example, the chain starts at -10 and a tile is
// recycled at -40.
constexpr float kRecycleY = kChainStartY - kTileLength;
constexpr float kPoolParkY = -200.0f;  // inactive pool copies wait far off screen

// A null parent leaves the point at the top level of the scene.
GameObject& Marker(Scene& scene, const char* name, Vec3 at, GameObject* parent) {
    GameObject& point = scene.CreateObject(name, parent);
    point.transform().SetPosition(at);
    return point;
}

void RegisterRoadManager(RoadManager& road) {
    const Ref<RoadManager> m(&road);
    const char* cls = "RoadManager";
    ExposeField(m, cls, "MaxRoad", &RoadManager::MaxRoad);
    ExposeField(m, cls, "RoadCount", &RoadManager::RoadCount);
    ExposeField(m, cls, "roadSpeed", &RoadManager::roadSpeed);
    ExposeField(m, cls, "SelectedTrack", &RoadManager::SelectedTrack);
    ExposeField(m, cls, "totaTrackNumber", &RoadManager::totaTrackNumber);
    ExposeField(m, cls, "amountToPool", &RoadManager::amountToPool);
}

void RegisterPropManager(PropManager& props) {
    const Ref<PropManager> m(&props);
    const char* cls = "PropManager";
    ExposeField(m, cls, "MaxRoadProp", &PropManager::MaxRoadProp);
    ExposeField(m, cls, "RoadPropCount", &PropManager::RoadPropCount);
    ExposeField(m, cls, "roadPropSpeed", &PropManager::roadPropSpeed);
    ExposeField(m, cls, "SelectedTrackProp", &PropManager::SelectedTrackProp);
    ExposeField(m, cls, "selectedTrackPropNumber", &PropManager::selectedTrackPropNumber);
    ExposeField(m, cls, "amountToPool", &PropManager::amountToPool);
}

}  // namespace

void BuildSceneryScene(Scene& scene) {
    GameObject& roadObject = scene.CreateObject("RoadManager");
    RoadManager& road = roadObject.AddComponent<RoadManager>();
    road.roadBg.push_back(RoadBackgroundTemplate());
    road.roadList.push_back(RoadTileTemplate(1));
    road.roadList.push_back(RoadTileTemplate(2));
    // Has no parent, so parked copies do not depend on the manager object's place or active state.
    road.pooledRoad = Ref<GameObject>(&Marker(scene, "pooledRoad", Vec3{0.0f, kPoolParkY, 0.0f}, nullptr));
    road.SpawnPoint =
        Ref<GameObject>(&Marker(scene, "SpawnPoint", Vec3{0.0f, kChainStartY, 0.0f}, &roadObject));
    road.DestroyPoint =
        Ref<GameObject>(&Marker(scene, "DestroyPoint", Vec3{0.0f, kRecycleY, 0.0f}, &roadObject));
    RegisterRoadManager(road);

    GameObject& propObject = scene.CreateObject("PropManager");
    PropManager& props = propObject.AddComponent<PropManager>();
    // One prop template for each track number from 1, so track n is at index n - 1.
    for (int n = 1; n <= road.totaTrackNumber; ++n) props.roadPropList.push_back(PropTileTemplate(n));
    props.pooledPropParent =
        Ref<GameObject>(&Marker(scene, "pooledPropParent", Vec3{0.0f, kPoolParkY, 0.0f}, nullptr));
    // Both managers own children named SpawnPoint and DestroyPoint. The handles tell them apart; a
    // search by name alone could find the road's.
    props.SpawnPoint =
        Ref<GameObject>(&Marker(scene, "SpawnPoint", Vec3{0.0f, kChainStartY, 0.0f}, &propObject));
    props.DestroyPoint =
        Ref<GameObject>(&Marker(scene, "DestroyPoint", Vec3{0.0f, kRecycleY, 0.0f}, &propObject));
    RegisterPropManager(props);

    GameObject& effectObject = scene.CreateObject("EffectManager");
    EffectManager& effects = effectObject.AddComponent<EffectManager>();
    // Must be set before the warm-up, which is passed this template.
    effects.carBangEffect = CarBangEffectTemplate();
    // Both cars may crash in the same frame.
    effects.Warm(effects.carBangEffect, 2);
}

}  // namespace scene
