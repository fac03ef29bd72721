#include "scene/SceneBuilders.h"

namespace scene {

void BuildAudioScene(engine::Scene& /*scene*/) {}

}  // namespace scene
