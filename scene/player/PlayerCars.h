#pragma once
#include "engine/Scene.h"

namespace scene {

// The template of player car `number` (1..10): picture, trigger box sized to it, a dynamic body
// without gravity (two kinematic bodies never touch), light, trail and contact handler.
engine::Scene::Template PlayerCarTemplate(int number);

}  // namespace scene
