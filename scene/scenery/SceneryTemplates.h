#pragma once
#include "engine/Scene.h"

namespace scene {

// Tiles are laid bottom edge first: a tile's origin is its bottom edge and its "SpawnPoint"
// child its top edge, kTileLength above.
inline constexpr float kTileLength = 26.0f;

engine::Scene::Template RoadBackgroundTemplate();
engine::Scene::Template RoadTileTemplate(int look);
engine::Scene::Template PropTileTemplate(int road);  // road 1..4, as sold in the road shop
engine::Scene::Template CarBangEffectTemplate();

}  // namespace scene
