/*
 * Builds the traffic part of a scene by delegating to BuildTrafficObjects.
 */
#include "scene/SceneBuilders.h"
#include "scene/traffic/TrafficWiring.h"

namespace scene {

void BuildTrafficScene(engine::Scene& scene) {
    BuildTrafficObjects(scene);
}

}  // namespace scene
