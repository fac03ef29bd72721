#pragma once
// What the engine benchmarks share: a platform that draws, plays and reads nothing, a quiet
// in-memory engine setup, and a component that scrolls its object like road tiles and traffic.
#include <cstdint>
#include <string>

#include "engine/Engine.h"

namespace bench {

class NullAudio : public engine::AudioDevice {
public:
    void Play(uint32_t, engine::ClipId, bool, float) override {}
    void Stop(uint32_t) override {}
    void SetVolume(uint32_t, float) override {}
    bool IsPlaying(uint32_t) override { return false; }
    void PlayOnce(uint32_t, engine::ClipId, float) override {}
};

class BenchPlatform : public engine::Platform {
public:
    NullAudio device;
    void PollInput(engine::InputState&) override {}
    void Render(engine::Scene&) override {}
    engine::AudioDevice& audio() override { return device; }
    bool OpenURL(const std::string&) override { return false; }
    bool SaveScreenshot(engine::Scene&, const std::string&) override { return false; }
    std::string DefaultDataDir() override { return {}; }
    double NowSeconds() override { return 0; }
};

// No store file and no log echo, so the numbers measure the frame alone.
inline engine::EngineConfig QuietConfig() {
    engine::EngineConfig c;
    c.memoryStore = true;
    c.echoLog = false;
    return c;
}

// Scrolls down and wraps.
struct Mover : engine::Component {
    float speed = 10;
    void Update() override {
        engine::Vec3 p = transform().position();
        p.y -= speed * engine::Time::frameTime();
        if (p.y < -30) p.y += 60;
        transform().SetPosition(p);
    }
};

}  // namespace bench
