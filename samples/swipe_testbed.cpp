// Swipe testbed: the game's swipe recogniser fed scripted drags, headless at 60 fps. Each drag
// is pressed at the screen centre, moved in a few steps and released; the table shows which
// swipe it gave and in which frame after the press, or that it stayed a tap.
//
//   build/debug/sample_swipe_testbed
#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "game/player/TouchScript.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace engine;
using platform::ScriptedPhase;

namespace {

struct Drag {
    const char* what;
    Vec2 by;        // reference pixels, y down as the screen reports it
    int steps = 3;  // frames of movement between press and release
    bool touch = false;
};

const char* SwipeOf(const TouchScript& t) {
    if (t.swipeLeft) return "left";
    if (t.swipeRight) return "right";
    if (t.swipeUp) return "up";
    if (t.swipeDown) return "down";
    return nullptr;
}

}  // namespace

int main() {
    // --- Init ---
    platform::HeadlessPlatform headless;
    EngineConfig cfg;
    cfg.memoryStore = true;
    cfg.echoLog = false;
    Engine engine(headless, cfg);
    TouchScript& swipes = engine.scene().CreateObject("TouchScript").AddComponent<TouchScript>();
    engine.Frame(platform::HeadlessPlatform::kFrameTime);

    const Drag drags[] = {
        {"mouse right 120", {120, 0}},
        {"mouse left 120", {-120, 0}},
        {"mouse up 120", {0, -120}},
        {"mouse down 120", {0, 120}},
        {"mouse right 40 (under the threshold)", {40, 0}},
        {"mouse diagonal 80/80 (counts as vertical)", {80, -80}},
        {"touch right 300 in one step", {300, 0}, 1, true},
        {"touch down 60 in six steps", {0, 60}, 6, true},
    };
    const Vec2 centre{540, 960};

    // --- Update: one drag at a time, frame by frame ---
    std::printf("%-44s %-8s %s\n", "drag", "swipe", "frame after the press");
    for (const Drag& d : drags) {
        auto send = [&](ScriptedPhase phase, Vec2 at) {
            if (d.touch)
                headless.scripted().Touch(phase, at);
            else
                headless.scripted().Pointer(phase, at);
        };
        const char* got = nullptr;
        int when = -1;
        for (int frame = 0; frame <= d.steps + 1; ++frame) {
            if (frame == 0) send(ScriptedPhase::Down, centre);
            if (frame > 0 && frame <= d.steps)
                send(ScriptedPhase::Move, centre + d.by * (float(frame) / float(d.steps)));
            if (frame == d.steps + 1) send(ScriptedPhase::Up, centre + d.by);
            engine.Frame(platform::HeadlessPlatform::kFrameTime);
            if (const char* s = SwipeOf(swipes); s && !got) {
                got = s;
                when = frame;
            }
        }
        // --- Draw: one line per drag ---
        std::printf("%-44s %-8s %s\n", d.what, got ? got : "(tap)",
                    when >= 0 ? std::to_string(when).c_str() : "-");
        engine.Frame(platform::HeadlessPlatform::kFrameTime);
    }
    return 0;
}
