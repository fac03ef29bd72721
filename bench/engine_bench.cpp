// Micro-benchmarks of the engine's per-frame work: a whole frame, the physics step, the tween
// step and a store read.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Engine.h"

using namespace engine;

namespace {

class NullAudio : public AudioDevice {
public:
    void Play(uint32_t, ClipId, bool, float) override {}
    void Stop(uint32_t) override {}
    void SetVolume(uint32_t, float) override {}
    bool IsPlaying(uint32_t) override { return false; }
    void PlayOneShot(uint32_t, ClipId, float) override {}
};

class BenchPlatform : public Platform {
public:
    NullAudio device;
    void PollInput(InputState&) override {}
    void Render(Scene&) override {}
    AudioDevice& audio() override { return device; }
    bool OpenURL(const std::string&) override { return false; }
    bool SaveScreenshot(Scene&, const std::string&) override { return false; }
    std::string DefaultDataDir() override { return {}; }
    double NowSeconds() override { return 0; }
};

EngineConfig Quiet() {
    EngineConfig c;
    c.memoryStore = true;
    c.echoLog = false;
    return c;
}

struct Mover : Component {
    float speed = 8;
    void Update() override {
        Vec3 p = transform().position();
        p.y -= speed * Time::deltaTime();
        if (p.y < -30) p.y += 60;
        transform().SetPosition(p);
    }
};

// Traffic-like boxes in four lanes, 12 units apart along a lane as traffic sets are, on as many
// copies of the road side by side as the count needs, and one dynamic player body.
void BuildRoad(Scene& scene, int objects, bool sprites) {
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.AddComponent<Camera>().orthographicSize = 24;
    GameObject& player = scene.CreateObject("Player");
    player.transform().SetPosition({2.5f, -14, 0});
    player.AddComponent<BoxCollider2D>().size = {3, 5.6f};
    player.AddComponent<Rigidbody2D>();
    for (int i = 0; i < objects; ++i) {
        GameObject& go = scene.CreateObject("Car");
        float road = float((i / 4) % 10) * 30, y = -30 + float((i / 40) % 5) * 12 + float(i % 4) * 3;
        go.transform().SetPosition({-7.5f + float(i % 4) * 5 + road, y, 0});
        go.AddComponent<Mover>().speed = 5 + float(i % 7);
        go.AddComponent<BoxCollider2D>().size = {3, 5.6f};
        if (sprites) go.AddComponent<SpriteRenderer>();
    }
}

void BM_FrameStep(benchmark::State& state) {
    BenchPlatform p;
    Engine e(p, Quiet());
    BuildRoad(e.scene(), int(state.range(0)), true);
    for (int i = 0; i < 120; ++i) e.Frame(1.f / 60);
    for (auto _ : state) e.Frame(1.f / 60);
}
BENCHMARK(BM_FrameStep)->Arg(50)->Arg(200);

void BM_TriggerStep(benchmark::State& state) {
    BenchPlatform p;
    Engine e(p, Quiet());
    BuildRoad(e.scene(), int(state.range(0)), false);
    for (int i = 0; i < 120; ++i) e.Frame(1.f / 60);
    for (auto _ : state) {
        e.scene().RunStartAndUpdate(e.frameCount());  // move everything, then step physics
        e.physics().Step(1.f / 60);
    }
}
BENCHMARK(BM_TriggerStep)->Arg(50)->Arg(200);

void BM_TweenStep(benchmark::State& state) {
    BenchPlatform p;
    Engine e(p, Quiet());
    GameObject& go = e.scene().CreateObject("Panel");
    for (int i = 0; i < state.range(0); ++i) Tweens::ScaleX(go, 2, 1).SetLoopPingPong().SetEase(Ease::OutBack);
    e.Frame(1.f / 60);
    uint64_t frame = e.frameCount();
    for (auto _ : state) e.tweens().Step(1.f / 60, ++frame);
}
BENCHMARK(BM_TweenStep)->Arg(50)->Arg(500);

void BM_StoreRead(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / ("tl-bench-" + std::to_string(::getpid()))).string();
    {
        PrefsStore s;
        s.Open(dir);
        for (int i = 0; i < 60; ++i) s.SetInt("Car_" + std::to_string(i), i);
        s.SetInt("CollectedStars", 1234);
    }
    PrefsStore s;
    s.Open(dir);
    int sum = 0;
    for (auto _ : state) {
        sum += s.GetInt("CollectedStars", 0);
        benchmark::DoNotOptimize(sum);
    }
    s.Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreRead);

void BM_StoreWrite(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / ("tl-bench-w-" + std::to_string(::getpid()))).string();
    PrefsStore s;
    s.Open(dir);
    int i = 0;
    for (auto _ : state) s.SetInt("CollectedStars", ++i);
    s.Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
