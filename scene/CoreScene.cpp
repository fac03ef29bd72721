#include "scene/SceneBuilders.h"

namespace scene {

void BuildCoreScene(engine::Scene& /*scene*/) {}

}  // namespace scene
