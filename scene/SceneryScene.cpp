#include "scene/SceneBuilders.h"

namespace scene {

void BuildSceneryScene(engine::Scene& /*scene*/) {}

}  // namespace scene
