/*
 * Builds the whole scene in a fixed order: pictures and clips are declared first, and audio
 * follows the screens because it looks up their labels.
 */
#include "scene/SceneBuilders.h"

namespace scene {

void BuildGameScene(engine::Scene& scene) {
    BuildArtAndSound(scene);
    BuildCoreScene(scene);
    BuildLevelsScene(scene);
    BuildPlayerScene(scene);
    BuildTrafficScene(scene);
    BuildSceneryScene(scene);
    BuildUiScene(scene);
    BuildAudioScene(scene);
    BuildShopScene(scene);
    BuildServicesScene(scene);
    BuildReplayScene(scene);
    BuildSettingsScene(scene);
    BuildFocusScene(scene);
    BuildSaveBanner(scene);
}

}  // namespace scene
