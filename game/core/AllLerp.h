#pragma once
// Timed interpolations that the caller runs on one of its own objects: the routine belongs to the
// caller and stops without completing when the caller's object goes away.
#include <algorithm>
#include <functional>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "game/core/Singleton.h"

// The timed progress rule that the game's timed routines share (these interpolations, the
// cover's fades, the music ramps): each frame the progress grows by frame time x rate and
// step(progress clamped to 1) applies the value; the routine ends one frame after the progress
// reached 1 and then sets *reached. A step that answers false ends it at once, without.
template <class Step>
engine::Routine StepTimedProgress(float rate, Step step, bool* reached = nullptr) {
    float progress = 0;
    for (;;) {
        progress += engine::Time::frameTime() * rate;
        if (!step(std::min(progress, 1.0f))) co_return;
        co_await engine::WaitFrame{};
        if (progress >= 1) break;
    }
    if (reached != nullptr) *reached = true;
}

class AllLerp : public Singleton<AllLerp> {
public:
    // World position of obj from start to end over time / speed seconds, after waitTime.
    engine::Routine MoveLerp(float waitTime, engine::GameObject& obj, engine::Vec3 start, engine::Vec3 end,
                             float time, float speed);
    // As MoveLerp; waitOnCallback seconds after the end value, callback(true).
    engine::Routine MoveLerpWithCallback(float waitTime, engine::GameObject& obj, engine::Vec3 start,
                                         engine::Vec3 end, float time, float speed, float waitOnCallback,
                                         std::function<void(bool)> callback);
    // Local scale (x, y, 0) of obj; onComplete one frame after the end value.
    engine::Routine ScaleLerp(float waitTime, engine::GameObject& obj, engine::Vec2 startScale,
                              engine::Vec2 endScale, float time, float speed,
                              std::function<void()> onComplete);
    engine::Routine ScaleLerpWithCallback(float waitTime, engine::GameObject& obj, engine::Vec2 startScale,
                                          engine::Vec2 endScale, float time, float speed,
                                          std::function<void(bool)> onComplete);
    // Alpha of the image; red, green and blue are those the image had when the routine started.
    engine::Routine ColorLerp(float waitTime, engine::Image& image, float start, float end, float time,
                              float speed);
};
