#include "scene/SceneBuilders.h"

namespace scene {

void BuildArtAndSound(engine::Scene& /*scene*/) {}

}  // namespace scene
