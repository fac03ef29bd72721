#pragma once
// An engine with an empty scene and an in-memory store, for tests that need only a few
// managers and not the whole game scene.
#include "engine/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

namespace coretest {

inline engine::EngineConfig BareConfig() {
    engine::EngineConfig config;
    config.memoryStore = true;
    config.echoLog = false;
    config.seed = 7;
    return config;
}

struct BareEngine {
    platform::HeadlessPlatform platform;
    engine::Engine engine{platform, BareConfig()};

    engine::Scene& scene() { return engine.scene(); }
    void Frames(int n, float dt = platform::HeadlessPlatform::kFrameTime) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
};

}  // namespace coretest
