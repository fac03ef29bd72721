#pragma once
// The whole game scene on the test platform, without starting a level: the player and scenery
// classes are driven directly, with the real managers they call around them.
#include <algorithm>

#include "engine/Engine.h"
#include "scene/SceneBuilders.h"
#include "tests/engine/TestPlatform.h"

namespace playertest {

class PlayerSceneFixture {
public:
    PlayerSceneFixture() { scene::BuildGameScene(engine.scene()); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.999f)); }

    // One-shot sounds of the given clips played so far.
    template <class Clips>
    int OneShotsOf(const Clips& clips) const {
        return static_cast<int>(std::count_if(platform.audioDevice.oneShots.begin(),
                                              platform.audioDevice.oneShots.end(), [&](const auto& shot) {
                                                  return std::find(clips.begin(), clips.end(), shot.second) !=
                                                         clips.end();
                                              }));
    }

    enginetest::TestPlatform platform;
    engine::Engine engine{
        platform,
        engine::EngineConfig{.assetsDir = TWINLANE_SOURCE_ASSETS, .echoLog = false, .memoryStore = true}};
};

}  // namespace playertest
