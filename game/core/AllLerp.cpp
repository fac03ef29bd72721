#include "game/core/AllLerp.h"

#include <algorithm>
#include <limits>

#include "engine/Time.h"

namespace {

// Every routine here follows one stepping rule: advance the progress by frame time x rate, apply
// the value at the clamped progress, wait a frame; finish one frame after the progress reached 1.

// Progress per second. A zero time means "at once": the end value lands in the first step.
float Rate(float time, float speed) {
    if (time <= 0) return std::numeric_limits<float>::infinity();
    return (1.0f / time) * speed;
}

// Waits waitTime, then steps: apply(target, t) puts the value at t on the target. `reached` is
// set once the end value went on and its frame has passed; a target that goes away ends the
// routine without it.
template <class T, class Apply>
engine::Routine Interpolate(float waitTime, float time, float speed, engine::Ref<T> target, bool& reached,
                            Apply apply) {
    co_await engine::WaitSeconds{waitTime};
    float i = 0;
    const float rate = Rate(time, speed);
    while (true) {
        i += engine::Time::deltaTime() * rate;
        T* live = target.get();
        if (live == nullptr) co_return;
        apply(*live, std::min(i, 1.0f));
        co_await engine::WaitFrame{};
        if (i >= 1) break;
    }
    reached = true;
}

engine::Routine MoveRoutine(float waitTime, engine::Ref<engine::GameObject> obj, engine::Vec3 start,
                            engine::Vec3 end, float time, float speed, bool withCallback,
                            float waitOnCallback, std::function<void(bool)> callback) {
    bool reached = false;
    co_await Interpolate(waitTime, time, speed, obj, reached, [&](engine::GameObject& target, float t) {
        target.transform().SetPosition(start + (end - start) * t);
    });
    if (!reached || !withCallback) co_return;
    co_await engine::WaitSeconds{waitOnCallback};
    if (callback) callback(true);
}

engine::Routine ScaleRoutine(float waitTime, engine::Ref<engine::GameObject> obj, engine::Vec2 startScale,
                             engine::Vec2 endScale, float time, float speed,
                             std::function<void()> onComplete) {
    bool reached = false;
    co_await Interpolate(waitTime, time, speed, obj, reached, [&](engine::GameObject& target, float t) {
        const engine::Vec2 s = startScale + (endScale - startScale) * t;
        target.transform().SetLocalScale(engine::Vec3{s.x, s.y, 0});
    });
    if (reached && onComplete) onComplete();
}

engine::Routine ColorRoutine(float waitTime, engine::Ref<engine::Image> image, float start, float end,
                             float time, float speed) {
    // The colour is read when the routine starts, before the wait, so a change during the wait
    // does not leak in.
    if (image.get() == nullptr) co_return;
    const engine::Color kept = image.get()->color;
    bool reached = false;  // nothing follows the end value
    co_await Interpolate(waitTime, time, speed, image, reached, [&](engine::Image& target, float t) {
        target.color = engine::Color{kept.r, kept.g, kept.b, start + (end - start) * t};
    });
}

}  // namespace

engine::Routine AllLerp::MoveLerp(float waitTime, engine::GameObject& obj, engine::Vec3 start,
                                  engine::Vec3 end, float time, float speed) {
    return MoveRoutine(waitTime, engine::Ref<engine::GameObject>(&obj), start, end, time, speed, false, 0,
                       {});
}

engine::Routine AllLerp::MoveLerpWithCallback(float waitTime, engine::GameObject& obj, engine::Vec3 start,
                                              engine::Vec3 end, float time, float speed, float waitOnCallback,
                                              std::function<void(bool)> callback) {
    return MoveRoutine(waitTime, engine::Ref<engine::GameObject>(&obj), start, end, time, speed, true,
                       waitOnCallback, std::move(callback));
}

engine::Routine AllLerp::ScaleLerp(float waitTime, engine::GameObject& obj, engine::Vec2 startScale,
                                   engine::Vec2 endScale, float time, float speed,
                                   std::function<void()> onComplete) {
    return ScaleRoutine(waitTime, engine::Ref<engine::GameObject>(&obj), startScale, endScale, time, speed,
                        std::move(onComplete));
}

engine::Routine AllLerp::ScaleLerpWithCallback(float waitTime, engine::GameObject& obj,
                                               engine::Vec2 startScale, engine::Vec2 endScale, float time,
                                               float speed, std::function<void(bool)> onComplete) {
    std::function<void()> done;
    if (onComplete) done = [onComplete = std::move(onComplete)] { onComplete(true); };
    return ScaleRoutine(waitTime, engine::Ref<engine::GameObject>(&obj), startScale, endScale, time, speed,
                        std::move(done));
}

engine::Routine AllLerp::ColorLerp(float waitTime, engine::Image& image, float start, float end, float time,
                                   float speed) {
    return ColorRoutine(waitTime, engine::Ref<engine::Image>(&image), start, end, time, speed);
}
