#include "scene/scenery/SceneryTemplates.h"

#include <string>

#include "game/scenery/PropController.h"
#include "game/scenery/RoadController.h"
#include "game/scenery/RotateMe.h"
#include "game/scenery/SelfDestroy.h"
#include "scene/Picture.h"
#include "scene/WorldLayout.h"
#include "scene/art/SpriteNames.h"

namespace scene {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;
namespace L = layout;
namespace W = theme::world;

// Sorting orders of the scenery, all below traffic and the player cars.
constexpr int kBackgroundOrder = -40;
constexpr int kRoadOrder = -30;
constexpr int kPropOrder = -20;
constexpr int kEffectOrder = 40;

// Chained tiles meet exactly; drawing each a hair longer than the chain step keeps rounding
// from ever showing a line of background between them.
constexpr float kSeamCover = 0.05f;

GameObject& TopJoint(Scene& scene, GameObject& tile) {
    GameObject& joint = scene.CreateObject("SpawnPoint", &tile);
    joint.transform().SetLocalPosition(Vec3{0.0f, kTileLength, 0.0f});
    return joint;
}

// The tile pictures have their pivot at the bottom edge, like the tiles themselves.
GameObject& BuildRoadTile(Scene& scene, GameObject* parent, int look) {
    GameObject& tile = scene.CreateObject("RoadTile" + std::to_string(look), parent);
    Picture(tile, sprites::kRoadTile, Vec2{W::kRoadTileWidth, kTileLength + kSeamCover}, kRoadOrder);
    tile.AddComponent<RoadController>().SpawnPoint = Ref<GameObject>(&TopJoint(scene, tile));
    return tile;
}

GameObject& BuildPropTile(Scene& scene, GameObject* parent, int road) {
    GameObject& tile = scene.CreateObject("PropTile" + std::to_string(road), parent);
    Picture(tile, sprites::PropTile(road), Vec2{W::kPropTileWidth, kTileLength + kSeamCover}, kPropOrder);
    tile.AddComponent<PropController>().SpawnPoint = Ref<GameObject>(&TopJoint(scene, tile));
    return tile;
}

GameObject& BuildBackground(Scene& scene, GameObject* parent) {
    GameObject& bg = scene.CreateObject("roadBg", parent);
    Picture(bg, sprites::kRoadBackground, Vec2{L::kVisibleWidth, L::kCameraOrthographicSize * 2.0f},
            kBackgroundOrder);
    return bg;
}

GameObject& BuildCarBang(Scene& scene, GameObject* parent) {
    GameObject& effect = scene.CreateObject("carBangEffect", parent);
    GameObject& burst = scene.CreateObject("burst", &effect);
    Picture(burst, sprites::kCrashBurst, Vec2{6.0f, 6.0f}, kEffectOrder);
    burst.AddComponent<RotateMe>().speed = 240.0f;
    GameObject& spark = scene.CreateObject("spark", &effect);
    Picture(spark, sprites::kSpark, Vec2{2.0f, 2.0f}, kEffectOrder + 1);
    spark.AddComponent<RotateMe>().speed = -480.0f;
    // Deactivated rather than destroyed, so the next crash reuses it.
    SelfDestroy& remover = effect.AddComponent<SelfDestroy>();
    remover.destroyType = SelfDestroy::DestroyType::Deactivate;
    remover.waitTime = 1.0f;
    return effect;
}

}  // namespace

Scene::Template RoadBackgroundTemplate() {
    return BuildBackground;
}

Scene::Template RoadTileTemplate(int look) {
    return [look](Scene& scene, GameObject* parent) -> GameObject& {
        return BuildRoadTile(scene, parent, look);
    };
}

Scene::Template PropTileTemplate(int road) {
    return [road](Scene& scene, GameObject* parent) -> GameObject& {
        return BuildPropTile(scene, parent, road);
    };
}

Scene::Template CarBangEffectTemplate() {
    return BuildCarBang;
}

}  // namespace scene
