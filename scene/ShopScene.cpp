#include "scene/SceneBuilders.h"

namespace scene {

void BuildShopScene(engine::Scene& /*scene*/) {}

}  // namespace scene
