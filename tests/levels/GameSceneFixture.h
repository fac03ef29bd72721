#pragma once
// The whole game scene on a headless engine with an in-memory store and the shipped assets (or
// a folder of the test's own).
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scene/SceneBuilders.h"

namespace levelstest {

struct GameScene {
    // `beforeStart` runs on the built scene before its first frame (scene start), e.g. to set
    // the designer's test switches.
    explicit GameScene(std::string assetsDir = TWINLANE_SOURCE_ASSETS,
                       const std::function<void()>& beforeStart = {})
        : engine(platform, Config(assetsDir)) {
        scene::BuildGameScene(engine.scene());
        if (beforeStart) beforeStart();
        Frames(1);  // scene start: the tables are read
    }
    static engine::EngineConfig Config(const std::string& assetsDir) {
        engine::EngineConfig config;
        config.memoryStore = true;
        config.echoLog = false;
        config.seed = 11;
        config.assetsDir = assetsDir;
        return config;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(platform::HeadlessPlatform::kFrameTime);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.999f)); }

    platform::HeadlessPlatform platform;
    engine::Engine engine;
};

}  // namespace levelstest
