#include "scene/SceneBuilders.h"

namespace scene {

void BuildUiScene(engine::Scene& /*scene*/) {}

}  // namespace scene
