// Engine overhead per frame with a play-like load: 200 active objects (sprites, a few dozen
// trigger boxes and one dynamic body), 50 running tweens and 20 routines, and traffic-like sets
// built from a template and destroyed again (with emitters, a tween and a routine each). Prints microseconds
// per frame and heap allocations per frame once warm (counted by a replaced operator new).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>

#include "bench/CountingAllocator.h"
#include "bench/EngineBench.h"
#include "engine/Engine.h"

namespace {
std::atomic<long> gAllocations{0};

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}
}  // namespace

void OnHeapAllocation() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
}

using namespace engine;
using bench::BenchPlatform;
using bench::Mover;

namespace {

struct Counter : Component {
    int hits = 0;
    void OnTriggerBegin(TriggerBox&) override { ++hits; }
};

Routine Blink(GameObject* target, float period) {
    for (;;) {
        co_await WaitSeconds{period};
        target->transform().SetLocalScale({1.1f, 1.1f, 1});
        co_await WaitFrame{};
        target->transform().SetLocalScale({1, 1, 1});
    }
}

// A traffic-like set: a root and two cars with sprite, trigger box, mover and exhaust emitter.
GameObject& BuildSet(Scene& scene, GameObject* parent) {
    GameObject& root = scene.CreateObject("Set", parent);
    for (int i = 0; i < 2; ++i) {
        GameObject& car = scene.CreateObject("Car", &root);
        car.transform().SetLocalPosition({float(i) * 5, 0, 0});
        car.AddComponent<SpriteRenderer>().sprite = Sprites::Find("box");
        car.AddComponent<BoxTrigger>().size = {3, 5.6f};
        car.AddComponent<ParticleEmitter>().emissionRate = 20;
    }
    root.AddComponent<Mover>().speed = 12;
    return root;
}

// Spawns a set every half second and destroys each one four seconds later, with a tween and a
// routine on every set, like the traffic spawner does in play.
struct Spawner : Component {
    Scene::Template setTemplate = BuildSet;
    Ref<GameObject> live[8];
    int next = 0, frames = 0;
    void Update() override {
        if (++frames % 30) return;
        if (GameObject* old = live[next].get()) Destroy(*old);
        GameObject& set = owner().scene().BuildFrom(setTemplate, {-5, 40, 0});
        for (int i = 0; i < set.transform().childCount(); ++i)
            set.transform().GetChild(i)->owner().FindOwn<ParticleEmitter>()->Play();
        Tweens::ToScaleX(set, 1.1f, 0.5f).Eased(Ease::OutBack).Then([&set] { (void)set; });
        engine::StartRoutine(set, Blink(&set, 0.25f));
        live[next] = &set;
        next = (next + 1) % 8;
    }
};

}  // namespace

int main() {
    BenchPlatform platform;
    Engine engine(platform, bench::QuietConfig());
    Scene& scene = engine.scene();
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.AddComponent<Camera>().orthographicSize = 24;
    SpriteId sprite = Sprites::Register("box", Bitmap(8, 8, 0xFFFFFFFF), 8);

    GameObject& player = scene.CreateObject("Player");
    player.transform().SetPosition({2.5f, -14, 0});
    player.AddComponent<BoxTrigger>().size = {3, 5.6f};
    player.AddComponent<PhysicsBody>();
    player.AddComponent<Counter>();

    std::vector<GameObject*> objects;
    for (int i = 0; i < 200; ++i) {
        GameObject& go = scene.CreateObject("Obj");
        // Lanes of one road; along a lane, 5 units apart like traffic sets and road tiles.
        go.transform().SetPosition({-7.5f + float(i % 4) * 5, -30 + float(i / 4) * 1.2f, 0});
        go.AddComponent<SpriteRenderer>().sprite = sprite;
        go.AddComponent<Mover>().speed = 5 + float(i % 7);
        if (i % 4 == 2) go.AddComponent<BoxTrigger>().size = {3, 5.6f};
        objects.push_back(&go);
    }
    for (int i = 0; i < 50; ++i) {
        GameObject& go = *objects[size_t(i)];
        if (i % 2)
            Tweens::Blend(go, Color{1, 1, 1, 1}, Color{1, 1, 1, 0.2f}, 0.5f + float(i) * 0.01f,
                          [&go](Color c) { go.FindOwn<SpriteRenderer>()->color = c; })
                .PingPong();
        else
            Tweens::ToScaleX(go, 1.2f, 0.3f).PingPong().Eased(Ease::OutBack);
    }
    scene.CreateObject("TrafficSpawner").AddComponent<Spawner>();
    for (int i = 0; i < 20; ++i)
        StartRoutine(*objects[size_t(100 + i)], Blink(objects[size_t(100 + i)], 0.1f * float(i % 5 + 1)));

    const float dt = 1.f / 60.f;
    // Warm: pools and buffers reach their size, and the first sets have been destroyed and
    // their memory recycled.
    for (int i = 0; i < 600; ++i) engine.Frame(dt);

    const int frames = 3000;
    long before = gAllocations.load();
    double cpu0 = ThreadCpuSeconds();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
    auto t1 = std::chrono::steady_clock::now();
    double cpu1 = ThreadCpuSeconds();
    long allocs = gAllocations.load() - before;
    double us = std::chrono::duration<double, std::micro>(t1 - t0).count() / frames;
    double cpuUs = (cpu1 - cpu0) * 1e6 / frames;
    std::printf(
        "engine overhead: 200 objects, 50 tweens, 20 routines, a set spawned and destroyed every 0.5 s\n");
    // CPU time leaves out the time the thread waited for a core, so a busy machine reads closer.
    std::printf("  %.2f us per frame (%.2f us of CPU time)\n", us, cpuUs);
    std::printf("  %.3f heap allocations per frame (%ld in %d frames)\n", double(allocs) / frames, allocs,
                frames);
    std::printf("  trigger contacts seen by the player: %d, tweens %d, routines %d\n",
                player.FindOwn<Counter>()->hits, engine.tweens().activeCount(),
                engine.routines().runningCount());
    return allocs == 0 ? 0 : 1;
}
