#pragma once
// The whole game scene on a headless engine with an in-memory store and the shipped assets (or
// a folder of the test's own).
#include <functional>
#include <string>

#include "scene/SceneBuilders.h"
#include "tests/support/EngineFixture.h"

namespace levelstest {

struct GameScene : testsupport::EngineFixture {
    // `beforeStart` runs on the built scene before its first frame (scene start), e.g. to set
    // the designer's test switches.
    explicit GameScene(std::string assetsDir = TWINLANE_SOURCE_ASSETS,
                       const std::function<void()>& beforeStart = {})
        : EngineFixture({.assetsDir = std::move(assetsDir), .seed = 11}) {
        scene::BuildGameScene(engine.scene());
        if (beforeStart) beforeStart();
        Frames(1);  // scene start: the tables are read
    }
};

}  // namespace levelstest
