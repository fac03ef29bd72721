/*
 * Runs timed changes of position, scale and alpha as coroutines. The public methods turn the
 * caller's reference into a Ref and pass it to one of three routines, which wait and then hand
 * StepTimedProgress a step wrapped by WhileAlive. Each step looks the target up again; when it is
 * gone the step answers false, and in the move and scale routines reached then stays false and the
 * completion is skipped.
 */
#include "game/core/AllLerp.h"

#include <limits>

namespace {

// Progress per second. A zero time means "at once": the end value lands in the first step.
float Rate(float time, float speed) {
    if (time <= 0) return std::numeric_limits<float>::infinity();
    // Time 2 with speed 1 gives 0.5, two seconds in all; speed 4 gives 2, half a second.
    return (1.0f / time) * speed;
}

// A step that applies to the target while it lives; once it is gone the routine ends, with no
// completion.
template <class T, class Apply>
auto WhileAlive(engine::Ref<T> target, Apply apply) {
    return [target, apply](float t) {
        T* live = target.get();
        if (live == nullptr) return false;
        apply(*live, t);
        return true;
    };
}

// Parameters are taken by value so that the coroutine's frame keeps its own copies; a reference to
// a caller's temporary would dangle after the first wait.
engine::Routine MoveRoutine(float waitTime, engine::Ref<engine::GameObject> obj, engine::Vec3 start,
                            engine::Vec3 end, float time, float speed, bool withCallback,
                            float waitOnCallback, std::function<void(bool)> callback) {
    co_await engine::WaitSeconds{waitTime};
    bool reached = false;
    // start and end are captured by reference, which holds because they live in this routine's
    // frame, and that frame stays suspended while the steps run.
    const auto place = [&](engine::GameObject& target, float t) {
        target.transform().SetPosition(start + (end - start) * t);
    };
    co_await StepTimedProgress(Rate(time, speed), WhileAlive(obj, place), &reached);
    // reached is false when the object went away during the move. Without a callback the routine
    // also ends here and skips the second wait.
    if (!reached || !withCallback) co_return;
    co_await engine::WaitSeconds{waitOnCallback};
    if (callback) callback(true);
}

engine::Routine ScaleRoutine(float waitTime, engine::Ref<engine::GameObject> obj, engine::Vec2 startScale,
                             engine::Vec2 endScale, float time, float speed,
                             std::function<void()> onComplete) {
    co_await engine::WaitSeconds{waitTime};
    bool reached = false;
    const auto scale = [&](engine::GameObject& target, float t) {
        // From scale 1 to 2, t = 0.25 gives 1.25.
        const engine::Vec2 s = startScale + (endScale - startScale) * t;
        target.transform().SetLocalScale(engine::Vec3{s.x, s.y, 0});
    };
    co_await StepTimedProgress(Rate(time, speed), WhileAlive(obj, scale), &reached);
    if (reached && onComplete) onComplete();
}

engine::Routine ColorRoutine(float waitTime, engine::Ref<engine::Image> image, float start, float end,
                             float time, float speed) {
    // The colour is read when the routine starts, before the wait, so a change during the wait
    // does not leak in.
    if (image.get() == nullptr) co_return;
    // Each step writes these three channels back, so a tint set by other code during the fade is
    // overwritten; only alpha moves.
    const engine::Color kept = image.get()->color;
    co_await engine::WaitSeconds{waitTime};
    const auto tint = [&](engine::Image& target, float t) {
        target.color = engine::Color{kept.r, kept.g, kept.b, start + (end - start) * t};
    };
    co_await StepTimedProgress(Rate(time, speed), WhileAlive(image, tint));
}

}  // namespace

engine::Routine AllLerp::MoveLerp(float waitTime, engine::GameObject& obj, engine::Vec3 start,
                                  engine::Vec3 end, float time, float speed) {
    // The last two arguments have no effect, since withCallback is false.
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
    // Wrapped only when set: a lambda around an empty function would itself count as non-empty,
    // pass the check in ScaleRoutine and throw when called.
    if (onComplete) done = [onComplete = std::move(onComplete)] { onComplete(true); };
    return ScaleRoutine(waitTime, engine::Ref<engine::GameObject>(&obj), startScale, endScale, time, speed,
                        std::move(done));
}

engine::Routine AllLerp::ColorLerp(float waitTime, engine::Image& image, float start, float end, float time,
                                   float speed) {
    return ColorRoutine(waitTime, engine::Ref<engine::Image>(&image), start, end, time, speed);
}
