#include "scene/SceneBuilders.h"

namespace scene {

void BuildLevelsScene(engine::Scene& /*scene*/) {}

}  // namespace scene
