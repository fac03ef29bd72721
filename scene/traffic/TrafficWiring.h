#pragma once
namespace engine {
class Scene;
}

namespace scene {

// The spawner, its set and occupant templates, the star pickup, the hint line, the driver rows.
void BuildTrafficObjects(engine::Scene& scene);

}  // namespace scene
