// Micro-benchmarks of the engine's per-frame work: a whole frame, the physics step, the tween
// step and a store read.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/EngineBench.h"
#include "engine/Engine.h"

using namespace engine;
using bench::BenchPlatform;
using bench::Mover;
using bench::QuietConfig;

namespace {

// Traffic-like boxes in four lanes, 12 units apart along a lane as traffic sets are, on as many
// copies of the road side by side as the count needs, and one dynamic player body.
void BuildRoad(Scene& scene, int objects, bool sprites) {
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.AddComponent<Camera>().orthographicSize = 24;
    GameObject& player = scene.CreateObject("Player");
    player.transform().SetPosition({2.5f, -14, 0});
    player.AddComponent<BoxTrigger>().size = {3, 5.6f};
    player.AddComponent<PhysicsBody>();
    for (int i = 0; i < objects; ++i) {
        GameObject& go = scene.CreateObject("Car");
        float road = float((i / 4) % 10) * 30, y = -30 + float((i / 40) % 5) * 12 + float(i % 4) * 3;
        go.transform().SetPosition({-7.5f + float(i % 4) * 5 + road, y, 0});
        go.AddComponent<Mover>().speed = 5 + float(i % 7);
        go.AddComponent<BoxTrigger>().size = {3, 5.6f};
        if (sprites) go.AddComponent<SpriteRenderer>();
    }
}

void BM_FrameStep(benchmark::State& state) {
    BenchPlatform p;
    Engine e(p, QuietConfig());
    BuildRoad(e.scene(), int(state.range(0)), true);
    for (int i = 0; i < 120; ++i) e.Frame(1.f / 60);
    for (auto _ : state) e.Frame(1.f / 60);
}
BENCHMARK(BM_FrameStep)->Arg(50)->Arg(200);

void BM_TriggerStep(benchmark::State& state) {
    BenchPlatform p;
    Engine e(p, QuietConfig());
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
    Engine e(p, QuietConfig());
    GameObject& go = e.scene().CreateObject("Panel");
    for (int i = 0; i < state.range(0); ++i) Tweens::ToScaleX(go, 2, 1).PingPong().Eased(Ease::OutBack);
    e.Frame(1.f / 60);
    uint64_t frame = e.frameCount();
    for (auto _ : state) e.tweens().Step(1.f / 60, ++frame);
}
BENCHMARK(BM_TweenStep)->Arg(50)->Arg(500);

void BM_StoreRead(benchmark::State& state) {
    std::string dir =
        (std::filesystem::temp_directory_path() / ("tl-bench-" + std::to_string(::getpid()))).string();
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
    std::string dir =
        (std::filesystem::temp_directory_path() / ("tl-bench-w-" + std::to_string(::getpid()))).string();
    PrefsStore s;
    s.Open(dir);
    int i = 0;
    // Arg 1: until the write is on disk (a full sync); arg 0: what the frame pays, the hand-over.
    const bool durable = state.range(0) == 1;
    for (auto _ : state) {
        s.SetInt("CollectedStars", ++i);
        if (durable) s.WaitForWrites();
    }
    s.Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
