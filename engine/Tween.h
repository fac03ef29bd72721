#pragma once
// The tween system: timed motion of objects and values, stepped once per frame right after
// Update. Creating a tween returns a Tween& builder (it converts to a TweenId):
//
//   Tweens::ToPosition(car, {2.5f, -14}, 0.2f).Eased(Ease::OutBack).Then([&] { ... });
//
// Timing: a tween advances by the frame time from the frame after it was created, so a tween of
// t seconds ends exactly t seconds (t*60 frames at 60 fps) after the frame that made it; its
// start value is taken when it first advances (after any delay). End values are exact.
// A tween whose object is gone is dropped silently (no completion). Slots are pooled.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Function.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {

class GameObject;

using TweenId = uint64_t;  // 0 = none

enum class Ease { Linear, OutBack, InBack, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutSine };
float Evaluate(Ease e, float t);

enum class TweenKind : uint8_t {
    None,
    Move,
    MoveLocal,
    MoveX,
    MoveY,
    MoveLocalX,
    MoveLocalY,
    Scale,
    ScaleX,
    ScaleY,
    RotateZ,
    RotateAround,
    ValueFloat,
    ValueColor,
    Bezier,
    CallAfter
};

// The curve of a path tween, kept apart from the tween so the others do not carry it.
struct TweenPath {
    std::array<Vec3, 4> points{};       // start, control 1, control 2, end (standard order)
    std::array<float, 33> arcLength{};  // cumulative length at 32 even steps of the curve parameter
};

class Tween {
public:
    Tween& Eased(Ease e) {
        ease = e;
        return *this;
    }
    Tween& Delayed(float seconds) {
        delay = seconds;
        return *this;
    }
    Tween& PingPong() {  // endless back and forth
        pingPong = true;
        return *this;
    }
    Tween& Then(SmallFunction<void()> fn) {
        onComplete = std::move(fn);
        return *this;
    }
    Tween& EachStep(SmallFunction<void(float)> fn) {
        onUpdateFloat = std::move(fn);
        return *this;
    }
    Tween& EachStepColor(SmallFunction<void(Color)> fn) {
        onUpdateColor = std::move(fn);
        return *this;
    }
    Tween& FacingPath(bool on) {
        orientToPath = on;
        return *this;
    }

    TweenId id() const { return alive ? (uint64_t(generation) << 32) | index : 0; }
    operator TweenId() const {
        return id();
    }  // NOLINT: lets `TweenId id = Tweens::ToPosition(...)` read naturally
    bool isAlive() const { return alive; }

private:
    friend class TweenSystem;
    friend class Tweens;
    static constexpr uint32_t kNoPath = UINT32_MAX;

    void Apply(float e, const TweenPath* curve);  // writes the value at eased progress e
    void Capture();                               // takes the start value

    Ref<GameObject> target;
    SmallFunction<void()> onComplete;
    SmallFunction<void(float)> onUpdateFloat;
    SmallFunction<void(Color)> onUpdateColor;
    SmallFunction<void()> call;
    Vec3 from{}, to{}, axis{0, 0, 1};
    Color colorFrom{}, colorTo{};
    float valueFrom = 0, valueTo = 0;
    float angle = 0, appliedAngle = 0;
    uint32_t path = kNoPath;  // the Bezier kind's curve in the system's path pool
    float duration = 0, delay = 0, elapsed = 0;
    uint64_t createdFrame = 0;
    uint32_t index = 0, generation = 1;
    TweenKind kind = TweenKind::None;
    Ease ease = Ease::Linear;
    bool alive = false, started = false, pingPong = false, forward = true, orientToPath = false;
};

// Owned by the Engine.
class TweenSystem {
public:
    TweenSystem();
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    Tween& Create(TweenKind kind, GameObject& target, float time);
    Tween& Get(TweenId id);  // an inert tween when the id is gone
    void Step(float dt, uint64_t frame);
    void Stop(TweenId id, bool callOnComplete = false);
    void Stop(GameObject& obj, bool callOnComplete = false);
    void StopAll(bool callOnComplete);
    bool IsAnimating(const GameObject& obj) const;
    bool IsAlive(TweenId id) const;
    int activeCount() const { return activeCount_; }
    size_t slotCount() const { return chunks_.size() * kChunk; }
    size_t pathCount() const { return paths_.size(); }  // curves made for Bezier tweens, in use or free
    void Clear();
    // Gives a Bezier tween its curve (points in the standard order) from the path pool.
    void SetPath(Tween& t, const std::array<Vec3, 4>& points);

private:
    static constexpr int kChunk = 64;
    Tween* Slot(uint32_t i) const { return &chunks_[i / kChunk][i % kChunk]; }
    const TweenPath* PathOf(const Tween& t) const {
        return t.path == Tween::kNoPath ? nullptr : &paths_[t.path];
    }
    void Free(Tween& t);
    void Finish(Tween& t, bool callOnComplete);

    std::vector<std::unique_ptr<Tween[]>> chunks_;  // chunked so Tween& stays valid as it grows
    std::vector<uint32_t> free_;
    std::vector<TweenId> cancelScratch_;
    uint32_t count_ = 0;  // slots in use or freed (high-water mark)
    int activeCount_ = 0;
    int cancelDepth_ = 0;
    std::vector<TweenPath> paths_;  // indexed by Tween::path
    std::vector<uint32_t> freePaths_;
    Tween inert_;
};

// Static entry points that create and control tweens on the current engine's tween system.
class Tweens {
public:
    static Tween& ToPosition(GameObject& obj, Vec3 to, float time);  // world position
    static Tween& ToLocalPosition(GameObject& obj, Vec3 to, float time);
    static Tween& ToX(GameObject& obj, float x, float time);  // world x
    static Tween& ToY(GameObject& obj, float y, float time);  // world y
    static Tween& ToLocalX(GameObject& obj, float x, float time);
    static Tween& ToLocalY(GameObject& obj, float y, float time);
    static Tween& ToScale(GameObject& obj, Vec3 to, float time);  // local scale
    static Tween& ToScaleX(GameObject& obj, float x, float time);
    static Tween& ToScaleY(GameObject& obj, float y, float time);
    static Tween& ToAngleZ(GameObject& obj, float degrees, float time);  // to an absolute local z angle
    // Turns by `degrees` about `axis` (local): z turns in the screen plane, x/y flip the sprite.
    static Tween& TurnAbout(GameObject& obj, Vec3 axis, float degrees, float time);
    static Tween& Blend(GameObject& obj, Color from, Color to, float time,
                        SmallFunction<void(Color)> onUpdate);
    static Tween& Blend(GameObject& obj, float from, float to, float time,
                        SmallFunction<void(float)> onUpdate);
    // pts in this order: start, control point near the END, control point
    // near the START, end. Moves at an even speed by arc length; with orientToPath the object's
    // z rotation follows the curve direction measured from the x axis.
    static Tween& AlongCurve(GameObject& obj, std::array<Vec3, 4> pts, float time, bool orientToPath);
    static Tween& CallAfter(GameObject& obj, float time, SmallFunction<void()> fn);

    static Tween& Get(TweenId id);
    static void Stop(GameObject& obj, bool callOnComplete = false);
    static void Stop(TweenId id, bool callOnComplete = false);
    static void StopAll(bool callOnComplete);
    static bool IsAnimating(GameObject& obj);
    static bool IsAnimating(TweenId id);

private:
    static Tween& CreateTo(TweenKind kind, GameObject& obj, Vec3 to, float time);  // Create, then set `to`
};

}  // namespace engine
