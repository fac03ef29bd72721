// Tween testbed: one object per tween kind, run headless for a second and a half at 60 fps,
// printing where each one is every 0.25 s. Shows the curves (linear, ease-out-back), delays,
// completions, a ping-pong colour loop, a Bezier path by arc length and cancel-all.
//
//   build/debug/sample_tween_testbed
#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace engine;

int main() {
    // --- Init ---
    platform::HeadlessPlatform headless;
    EngineConfig cfg;
    cfg.memoryStore = true;
    Engine engine(headless, cfg);
    Scene& scene = engine.scene();

    GameObject& linear = scene.CreateObject("Linear");
    GameObject& back = scene.CreateObject("OutBack");
    GameObject& delayed = scene.CreateObject("Delayed");
    GameObject& pulse = scene.CreateObject("Pulse");
    GameObject& path = scene.CreateObject("Path");
    GameObject& spin = scene.CreateObject("Spin");

    Tweens::ToX(linear, 10, 1).Then([] { Log::Write("Linear done"); });
    Tweens::ToX(back, 10, 1).Eased(Ease::OutBack).Then([] { Log::Write("OutBack done"); });
    Tweens::ToScale(delayed, {2, 2, 1}, 0.5f).Delayed(0.5f).Then([] { Log::Write("Delayed done"); });
    Color tint{1, 1, 1, 1};
    Tweens::Blend(pulse, Color{1, 1, 1, 1}, Color{1, 0.2f, 0.2f, 1}, 0.5f, [&tint](Color c) {
        tint = c;
    }).PingPong();
    // Start, control near the end, control near the start, end: a throw off to the right.
    Tweens::AlongCurve(path, {Vec3{0, 0}, Vec3{12, 4}, Vec3{2, 8}, Vec3{14, 10}}, 1, true);
    Tweens::TurnAbout(spin, {0, 0, 1}, 810, 1);

    // --- Update ---
    std::printf("%5s %8s %8s %7s %9s %16s %9s\n", "t", "linear", "outBack", "scale", "pulse.g",
                "path (x, y, rot)", "spin");
    for (int frame = 0; frame <= 90; ++frame) {
        if (frame % 15 == 0)
            std::printf("%5.2f %8.3f %8.3f %7.3f %9.3f %5.2f %5.2f %5.0f %9.1f\n", double(frame) / 60,
                        double(linear.transform().position().x), double(back.transform().position().x),
                        double(delayed.transform().localScale().x), double(tint.g),
                        double(path.transform().position().x), double(path.transform().position().y),
                        double(path.transform().rotationZ()), double(spin.transform().rotation().z));
        engine.Frame(platform::HeadlessPlatform::kFrameTime);
    }

    // --- Cancel all, with completions (what a screen change does) ---
    int completions = 0;
    Tweens::ToX(linear, 0, 1).Then([&completions] { ++completions; });
    Tweens::ToX(back, 0, 1).Then([&completions] { ++completions; });
    engine.Frame(platform::HeadlessPlatform::kFrameTime);
    Tweens::StopAll(true);
    std::printf("cancel-all ran %d completions; pulse still tweening: %s\n", completions,
                Tweens::IsAnimating(pulse) ? "yes" : "no");
    return 0;
}
