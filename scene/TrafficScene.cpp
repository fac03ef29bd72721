#include "scene/SceneBuilders.h"

namespace scene {

void BuildTrafficScene(engine::Scene& /*scene*/) {}

}  // namespace scene
