#pragma once
// An engine on the headless platform for tests that build their own scene: fixed 1/60 s frames,
// the platform's null audio device, scripted input, and the store in memory unless the test
// gives it a data folder.
//
//   testsupport::EngineFixture f;                       // seed 1, no assets, store in memory
//   testsupport::EngineFixture g({.dataDir = dir.str()});  // the store in a folder
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "platform/headless/HeadlessPlatform.h"

namespace testsupport {

struct EngineOptions {
    std::string dataDir;  // empty: the store lives in memory
    std::string assetsDir;
    uint64_t seed = 1;
    int storeBusyTimeoutMs = 0;  // 0: the store's own; a test on a locked save gives a short one
};

inline engine::EngineConfig TestEngineConfig(const EngineOptions& o) {
    engine::EngineConfig c;
    c.dataDir = o.dataDir;
    c.assetsDir = o.assetsDir;
    c.seed = o.seed;
    c.echoLog = false;
    c.memoryStore = o.dataDir.empty();
    if (o.storeBusyTimeoutMs > 0) c.store.busyTimeoutMs = o.storeBusyTimeoutMs;
    return c;
}

class EngineFixture {
public:
    static constexpr float kFrameTime = platform::HeadlessPlatform::kFrameTime;

    explicit EngineFixture(EngineOptions o = {})
        : platform(o.dataDir), engine(platform, TestEngineConfig(o)) {}
    EngineFixture(const EngineFixture&) = delete;
    EngineFixture& operator=(const EngineFixture&) = delete;

    engine::Scene& scene() { return engine.scene(); }
    void Frames(int n, float dt = kFrameTime) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.999f)); }
    // `fn` writes the input snapshot during the input poll of the next frame.
    void NextInput(std::function<void(engine::InputState&)> fn) {
        platform.scripted().Call([this, fn = std::move(fn)] { fn(engine.input()); });
    }

    platform::HeadlessPlatform platform;
    engine::Engine engine;
};

}  // namespace testsupport
