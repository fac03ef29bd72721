#pragma once
// The game scene is assembled by one builder per subsystem, called in this order by
// BuildGameScene. Each builder creates its managers' objects, the templates and the designer
// values of its subsystem, and registers its managers' public fields for the driver.
namespace engine {
class Scene;
}

namespace scene {

// Art and sound come first so every later builder can look sprites and clips up by name.
void BuildArtAndSound(engine::Scene& scene);
void BuildCoreScene(engine::Scene& scene);
void BuildLevelsScene(engine::Scene& scene);
void BuildPlayerScene(engine::Scene& scene);
void BuildTrafficScene(engine::Scene& scene);
void BuildSceneryScene(engine::Scene& scene);
void BuildUiScene(engine::Scene& scene);
void BuildAudioScene(engine::Scene& scene);
void BuildShopScene(engine::Scene& scene);
void BuildServicesScene(engine::Scene& scene);

// Builds the whole scene. Every builder runs before the first frame.
void BuildGameScene(engine::Scene& scene);

}  // namespace scene
