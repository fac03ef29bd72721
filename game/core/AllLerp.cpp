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

engine::Routine MoveRoutine(float waitTime, engine::Ref<engine::GameObject> obj, engine::Vec3 start,
                            engine::Vec3 end, float time, float speed, bool withCallback, float waitOnCallback,
                            std::function<void(bool)> callback) {
    co_await engine::WaitSeconds{waitTime};
    float i = 0;
    const float rate = Rate(time, speed);
    while (true) {
        i += engine::Time::deltaTime() * rate;
        engine::GameObject* target = obj.get();
        if (target == nullptr) co_return;
        const float t = std::min(i, 1.0f);
        target->transform().SetPosition(start + (end - start) * t);
        co_await engine::WaitFrame{};
        if (i >= 1) break;
    }
    if (!withCallback) co_return;
    co_await engine::WaitSeconds{waitOnCallback};
    if (callback) callback(true);
}

engine::Routine ScaleRoutine(float waitTime, engine::Ref<engine::GameObject> obj, engine::Vec2 startScale,
                             engine::Vec2 endScale, float time, float speed, std::function<void()> onComplete) {
    co_await engine::WaitSeconds{waitTime};
    float i = 0;
    const float rate = Rate(time, speed);
    while (true) {
        i += engine::Time::deltaTime() * rate;
        engine::GameObject* target = obj.get();
        if (target == nullptr) co_return;
        const float t = std::min(i, 1.0f);
        const engine::Vec2 s = startScale + (endScale - startScale) * t;
        target->transform().SetLocalScale(engine::Vec3{s.x, s.y, 0});
        co_await engine::WaitFrame{};
        if (i >= 1) break;
    }
    if (onComplete) onComplete();
}

engine::Routine ColorRoutine(float waitTime, engine::Ref<engine::Image> image, float start, float end, float time,
                             float speed) {
    // The colour is read when the routine starts, before the wait, so a change during the wait
    // does not leak in.
    if (image.get() == nullptr) co_return;
    const engine::Color kept = image.get()->color;
    co_await engine::WaitSeconds{waitTime};
    float i = 0;
    const float rate = Rate(time, speed);
    while (true) {
        i += engine::Time::deltaTime() * rate;
        engine::Image* target = image.get();
        if (target == nullptr) co_return;
        const float t = std::min(i, 1.0f);
        target->color = engine::Color{kept.r, kept.g, kept.b, start + (end - start) * t};
        co_await engine::WaitFrame{};
        if (i >= 1) break;
    }
}

}  // namespace

engine::Routine AllLerp::MoveLerp(float waitTime, engine::GameObject& obj, engine::Vec3 start, engine::Vec3 end,
                                  float time, float speed) {
    return MoveRoutine(waitTime, engine::Ref<engine::GameObject>(&obj), start, end, time, speed, false, 0, {});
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

engine::Routine AllLerp::ScaleLerpWithCallback(float waitTime, engine::GameObject& obj, engine::Vec2 startScale,
                                               engine::Vec2 endScale, float time, float speed,
                                               std::function<void(bool)> onComplete) {
    std::function<void()> done;
    if (onComplete) done = [onComplete = std::move(onComplete)] { onComplete(true); };
    return ScaleRoutine(waitTime, engine::Ref<engine::GameObject>(&obj), startScale, endScale, time, speed,
                        std::move(done));
}

engine::Routine AllLerp::ColorLerp(float waitTime, engine::Image& image, float start, float end, float time,
                                   float speed) {
    return ColorRoutine(waitTime, engine::Ref<engine::Image>(&image), start, end, time, speed);
}
