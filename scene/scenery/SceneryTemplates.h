#pragma once
#include "engine/Scene.h"
#include "scene/art/Theme.h"

namespace scene {

// Tiles are laid bottom edge first: a tile's origin is its bottom edge and its "SpawnPoint"
// child its top edge, kTileLength above. Three tiles of 24 cover the 48 visible units.
inline constexpr float kTileLength = theme::world::kRoadTileLength;

engine::Scene::Template RoadBackgroundTemplate();
engine::Scene::Template RoadTileTemplate(int look);
engine::Scene::Template PropTileTemplate(int road);  // road 1..4, as sold in the road shop
engine::Scene::Template CarBangEffectTemplate();

}  // namespace scene
