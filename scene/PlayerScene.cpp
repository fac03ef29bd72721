#include "scene/SceneBuilders.h"

namespace scene {

void BuildPlayerScene(engine::Scene& /*scene*/) {}

}  // namespace scene
