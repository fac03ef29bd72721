#include "scene/SceneBuilders.h"

namespace scene {

void BuildServicesScene(engine::Scene& /*scene*/) {}

}  // namespace scene
