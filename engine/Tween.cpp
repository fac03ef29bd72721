/*
 * Runs timed changes to objects and values from a pool of reusable slots. The static calls at the
 * end fetch the current engine's system, take a slot through Create and fill in the target value,
 * so the caller can chain options on the returned reference. Step then walks the slots once per
 * call, takes the start value on the first advance past the delay, turns elapsed time into eased
 * progress and has Apply write it. Finish gives the slot back and only then runs completions. Ids
 * pair a slot number with a generation that Free raises, so an old id does not reach the slot's
 * next tween.
 */
#include "engine/Tween.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Object.h"

namespace engine {

float Evaluate(Ease e, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;  // exact end values for every curve
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        // The mirror of OutBack: it first goes below zero, about -0.088 at 0.5, so the value backs
        // away from its target before moving to it.
        case Ease::InBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            return c3 * t * t * t - c1 * t * t;
        }
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The halves meet at t = 0.5, where both formulas give 0.5, so there is no jump.
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutSine:
            return -(std::cos(Maths::PI * t) - 1) / 2;
    }
    // Reached only by a value that is none of the cases above; it then behaves as Linear.
    return t;
}

namespace {
// Cubic Bezier in weighted form. The weights add up to 1; t = 0 leaves just p[0] and t = 1 just
// p[3], so the ends are hit exactly.
Vec3 BezierPoint(const std::array<Vec3, 4>& p, float t) {
    float u = 1 - t;
    return p[0] * (u * u * u) + p[1] * (3 * u * u * t) + p[2] * (3 * u * t * t) + p[3] * (t * t * t);
}
// Derivative of BezierPoint. It can be zero, for example at t = 0 when the first two points
// coincide, so callers must check before taking a direction from it.
Vec3 BezierTangent(const std::array<Vec3, 4>& p, float t) {
    float u = 1 - t;
    return (p[1] - p[0]) * (3 * u * u) + (p[2] - p[1]) * (6 * u * t) + (p[3] - p[2]) * (3 * t * t);
}
}  // namespace

// Step calls this once, when the delay is over, so the motion starts from wherever the object is
// by then. Value, color and curve kinds fall to the default because their start was given at
// creation.
void Tween::Capture() {
    GameObject* go = target.get();
    if (!go) return;
    Transform& tr = go->transform();
    switch (kind) {
        case TweenKind::Move:
            from = tr.position();
            break;
        case TweenKind::MoveLocal:
            from = tr.localPosition();
            break;
        case TweenKind::MoveX:
            from = {tr.position().x, 0, 0};
            break;
        case TweenKind::MoveY:
            from = {tr.position().y, 0, 0};
            break;
        case TweenKind::MoveLocalX:
            from = {tr.localPosition().x, 0, 0};
            break;
        case TweenKind::MoveLocalY:
            from = {tr.localPosition().y, 0, 0};
            break;
        case TweenKind::Scale:
            from = tr.localScale();
            break;
        case TweenKind::ScaleX:
            from = {tr.localScale().x, 0, 0};
            break;
        case TweenKind::ScaleY:
            from = {tr.localScale().y, 0, 0};
            break;
        case TweenKind::RotateZ:
            from = {tr.localRotation().z, 0, 0};
            break;
        case TweenKind::RotateAround:
            // No start rotation is stored: Apply adds only the turn made since its last call,
            // counted from zero here.
            appliedAngle = 0;
            break;
        default:
            break;
    }
}

// Here e is eased progress and may lie below 0 or above 1 with the Back curves, so the
// interpolation must not assume 0..1.
void Tween::Apply(float e, const TweenPath* curve) {
    GameObject* go = target.get();
    if (!go) return;
    Transform& tr = go->transform();
    // At the end the target value itself, not a + (b - a) * 1, which can be off by an ulp.
    auto lerp = [e](float a, float b) { return e == 1 ? b : a + (b - a) * e; };
    auto lerp3 = [e](Vec3 a, Vec3 b) { return e == 1 ? b : Vec3::Lerp(a, b, e); };
    // One-axis kinds keep their start and target in from.x and to.x and leave the other axes be.
    auto oneAxis = [&](Vec3 v, float Vec3::*component) {
        // v is a copy of the object's current vector, so the other two axes are written back as
        // they are now. That lets a MoveX and a MoveY tween run on one object together. A MoveY
        // from 3 to 5 at e = 0.5 writes y = 4.
        v.*component = lerp(from.x, to.x);
        return v;
    };
    switch (kind) {
        case TweenKind::Move:
            tr.SetPosition(lerp3(from, to));
            break;
        case TweenKind::MoveLocal:
            tr.SetLocalPosition(lerp3(from, to));
            break;
        case TweenKind::MoveX:
            tr.SetPosition(oneAxis(tr.position(), &Vec3::x));
            break;
        case TweenKind::MoveY:
            tr.SetPosition(oneAxis(tr.position(), &Vec3::y));
            break;
        case TweenKind::MoveLocalX:
            tr.SetLocalPosition(oneAxis(tr.localPosition(), &Vec3::x));
            break;
        case TweenKind::MoveLocalY:
            tr.SetLocalPosition(oneAxis(tr.localPosition(), &Vec3::y));
            break;
        case TweenKind::Scale:
            tr.SetLocalScale(lerp3(from, to));
            break;
        case TweenKind::ScaleX:
            tr.SetLocalScale(oneAxis(tr.localScale(), &Vec3::x));
            break;
        case TweenKind::ScaleY:
            tr.SetLocalScale(oneAxis(tr.localScale(), &Vec3::y));
            break;
        case TweenKind::RotateZ:
            tr.SetLocalRotation(oneAxis(tr.localRotation(), &Vec3::z));
            break;
        case TweenKind::RotateAround: {
            // Incremental, so it composes with whatever else turns the object.
            float now = angle * e, d = now - appliedAngle;
            // With angle 90, going from e = 0.5 to 0.75 adds 67.5 - 45 = 22.5 degrees. On a
            // returning ping-pong leg e falls, so d is negative and the turn is undone.
            appliedAngle = now;
            tr.SetLocalRotation(tr.localRotation() + axis * d);
            break;
        }
        case TweenKind::ValueFloat:
            if (onUpdateFloat) onUpdateFloat(lerp(valueFrom, valueTo));
            break;
        case TweenKind::ValueColor:
            if (onUpdateColor) onUpdateColor(e == 1 ? colorTo : Color::Lerp(colorFrom, colorTo, e));
            break;
        case TweenKind::Bezier: {
            if (curve == nullptr) break;
            const std::array<float, 33>& arcLength = curve->arcLength;
            // e is the fraction of the arc length; find the curve parameter for it.
            float total = arcLength.back();
            // Equal steps of the curve parameter cover unequal distances, so the table is searched
            // for the wanted length. If the curve has no length, e itself serves as the parameter.
            float want = e * total, t = e;
            if (total > 0) {
                size_t i = 1;
                while (i < arcLength.size() - 1 && arcLength[i] < want) ++i;
                // i stays between 1 and the last entry, so both reads are in range. A wanted
                // length below zero extrapolates from the first segment, which lets InBack start
                // behind the curve's first point.
                float a = arcLength[i - 1], b = arcLength[i];
                // Two equal entries mean a segment without length, and dividing by it must be
                // avoided.
                float f = b > a ? (want - a) / (b - a) : 0;
                // For example, halfway between entries 8 and 9 gives i = 9, f = 0.5 and t = 8.5 /
                // 32 = 0.265625.
                t = (float(i - 1) + f) / float(arcLength.size() - 1);
            }
            // Pins the end to the last point exactly, whatever the table's rounding gave; progress
            // past 1 also stays there.
            if (e >= 1) t = 1;
            tr.SetPosition(BezierPoint(curve->points, t));
            if (orientToPath) {
                Vec3 d = BezierTangent(curve->points, t);
                // A zero tangent has no direction, so the rotation is left as it was. A tangent of
                // (0, 1) gives 90 degrees.
                if (d.x != 0 || d.y != 0) tr.SetRotationZ(std::atan2(d.y, d.x) * Maths::kDegreesPerRadian);
            }
            break;
        }
        // Nothing to write while time runs; a CallAfter function is run by Finish.
        case TweenKind::CallAfter:
        case TweenKind::None:
            break;
    }
}

TweenSystem::TweenSystem() {
    free_.reserve(kChunk);
    cancelScratch_.reserve(kChunk);
    paths_.reserve(16);
    freePaths_.reserve(16);
}

TweenSystem::~TweenSystem() = default;

// Takes the most recently freed slot, or else a new one at the end. The reference stays valid as
// chunks are added, but after the tween ends the same slot may hold another one, so keep the id
// for later use.
Tween& TweenSystem::Create(TweenKind kind, GameObject& target, float time) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = count_++;
        // Slot 64 is the first to need a second chunk. Both lists hold at most one entry per slot
        // in use here, so reserving for all slots now keeps Free and the outermost Stop from
        // allocating later.
        if (index / kChunk >= chunks_.size()) {
            chunks_.push_back(std::make_unique<Tween[]>(kChunk));
            free_.reserve(chunks_.size() * kChunk);
            cancelScratch_.reserve(chunks_.size() * kChunk);
        }
    }
    Tween& t = *Slot(index);
    // Every field back to its default; only the slot's generation carries over, so ids of the
    // slot's earlier tweens stay dead.
    const uint32_t generation = t.generation;
    t = Tween{};
    t.generation = generation;
    t.index = index;
    t.kind = kind;
    t.target = Ref<GameObject>(&target);
    t.duration = time;
    Engine* e = Engine::Current();
    // Step skips a tween until the frame number has passed this one: made in frame 10, it first
    // advances in frame 11.
    t.createdFrame = e ? e->frameCount() : 0;
    t.alive = true;
    ++activeCount_;
    return t;
}

// The low half of an id is the slot, the high half its generation: 0x0000000200000005 is slot 5,
// generation 2. A dead id yields the shared inert tween, reset on each miss, so chained setters
// have somewhere harmless to write and its own id() is 0.
Tween& TweenSystem::Get(TweenId id) {
    uint32_t index = uint32_t(id & 0xFFFFFFFFu), gen = uint32_t(id >> 32);
    if (id && index < count_) {
        Tween* t = Slot(index);
        if (t->alive && t->generation == gen) return *t;
    }
    inert_ = Tween{};
    return inert_;
}

bool TweenSystem::IsAlive(TweenId id) const {
    uint32_t index = uint32_t(id & 0xFFFFFFFFu), gen = uint32_t(id >> 32);
    if (!id || index >= count_) return false;
    Tween* t = Slot(index);
    return t->alive && t->generation == gen;
}

// Call once for each live tween, since each call puts the slot on the free list. Raising the
// generation is what makes ids already handed out stop matching.
void TweenSystem::Free(Tween& t) {
    t.alive = false;
    ++t.generation;
    t.target.reset();
    t.onUpdateFloat = nullptr;
    t.onUpdateColor = nullptr;
    if (t.path != Tween::kNoPath) {
        freePaths_.push_back(t.path);
        t.path = Tween::kNoPath;
    }
    free_.push_back(t.index);
    --activeCount_;
}

// A tween that already has a curve overwrites it in place. Adding to paths_ may move every curve
// in memory, which is why a tween holds an index and not a pointer.
void TweenSystem::SetPath(Tween& t, const std::array<Vec3, 4>& points) {
    if (t.path == Tween::kNoPath) {
        if (!freePaths_.empty()) {
            t.path = freePaths_.back();
            freePaths_.pop_back();
        } else {
            t.path = uint32_t(paths_.size());
            paths_.emplace_back();
            // Every path can come back to the free list without it growing in play.
            freePaths_.reserve(paths_.capacity());
        }
    }
    TweenPath& curve = paths_[t.path];
    curve.points = points;
    curve.arcLength[0] = 0;
    Vec3 prev = BezierPoint(points, 0);
    const size_t n = curve.arcLength.size() - 1;
    // Sums straight chords between 33 points. The entries never decrease, which the search in
    // Apply relies on.
    for (size_t i = 1; i <= n; ++i) {
        Vec3 p = BezierPoint(points, float(i) / float(n));
        curve.arcLength[i] = curve.arcLength[i - 1] + Vec3::Distance(prev, p);
        prev = p;
    }
}

// Both functions are moved to locals because Free makes the slot available again; t must not be
// used after that. The CallAfter function runs before the Then function, and without
// callOnComplete both are dropped unrun.
void TweenSystem::Finish(Tween& t, bool callOnComplete) {
    // Free the slot before the completion runs: the completion may start tweens on the object.
    SmallFunction<void()> done = std::move(t.onComplete);
    SmallFunction<void()> call = std::move(t.call);
    Free(t);
    if (callOnComplete) {
        if (call) call();
        if (done) done();
    }
}

// count_ is read again on each pass and slots are reached by index, so callbacks may create tweens
// while this loop runs.
void TweenSystem::Step(float dt, uint64_t frame) {
    for (uint32_t i = 0; i < count_; ++i) {
        Tween& t = *Slot(i);
        if (!t.alive || t.createdFrame >= frame) continue;
        if (!t.target.get()) {  // the object is gone: drop silently
            Free(t);
            continue;
        }
        t.elapsed += dt;
        // Time past the delay is carried over: with a delay of 0.5 and elapsed at 0.51, the motion
        // starts 0.01 s in.
        if (t.elapsed < t.delay) continue;
        if (!t.started) {
            t.started = true;
            t.Capture();
        }
        float run = t.elapsed - t.delay;
        // A duration of zero or less completes on the first step, without a division by zero.
        float p = t.duration > 0 ? run / t.duration : 1.f;
        // Twelve frames of 1/60 s may add up to slightly less than 0.2, and the tween would then
        // end a frame late.
        if (p >= 1 - 1e-6f) p = 1;  // absorbs float drift of summed frame times
        // A ping-pong tween does not reach Finish from here; it runs until it is stopped or its
        // object is gone.
        if (t.pingPong) {
            if (p >= 1) {
                t.Apply(t.forward ? 1.f : 0.f, PathOf(t));
                t.forward = !t.forward;
                // Going back to delay rather than zero keeps the delay from repeating. Time beyond
                // the end of the leg is dropped.
                t.elapsed = t.delay;  // the next leg starts from here
                continue;
            }
            float e = Evaluate(t.ease, p);
            // The way back eases from the far end: with InQuad at p = 0.5 the outward leg is at
            // 0.25 and the return leg at 0.75.
            t.Apply(t.forward ? e : 1 - e, PathOf(t));
            continue;
        }
        t.Apply(Evaluate(t.ease, p), PathOf(t));
        // The end value is already applied, so a completion sees the object at its target.
        if (p >= 1) Finish(t, true);
    }
}

// Leaves the object where the last step put it; the end value is not applied, even when
// completions run. A dead id does nothing.
void TweenSystem::Stop(TweenId id, bool callOnComplete) {
    if (!IsAlive(id)) return;
    Finish(*Slot(uint32_t(id & 0xFFFFFFFFu)), callOnComplete);
}

void TweenSystem::Stop(GameObject& obj, bool callOnComplete) {
    // Snapshot first: completions may start new tweens (even in the freed slots), which this
    // cancel leaves running; the ids' generations tell them apart. A completion that cancels
    // again gets its own list.
    std::vector<TweenId> nested;
    std::vector<TweenId>& ids = cancelDepth_ == 0 ? cancelScratch_ : nested;
    ids.clear();
    for (uint32_t i = 0; i < count_; ++i) {
        Tween& t = *Slot(i);
        if (t.alive && t.target.get() == &obj) ids.push_back(t.id());
    }
    ++cancelDepth_;
    // Going through the id checks liveness again, so a tween that an earlier completion already
    // stopped is skipped.
    for (size_t k = 0; k < ids.size(); ++k) Stop(ids[k], callOnComplete);
    --cancelDepth_;
}

// Uses the same snapshot as stopping one object's tweens, so tweens that completions start here
// keep running.
void TweenSystem::StopAll(bool callOnComplete) {
    std::vector<TweenId> nested;
    std::vector<TweenId>& ids = cancelDepth_ == 0 ? cancelScratch_ : nested;
    ids.clear();
    for (uint32_t i = 0; i < count_; ++i)
        if (Slot(i)->alive) ids.push_back(Slot(i)->id());
    ++cancelDepth_;
    for (size_t k = 0; k < ids.size(); ++k) Stop(ids[k], callOnComplete);
    --cancelDepth_;
}

// Tweens still waiting out their delay count too.
bool TweenSystem::IsAnimating(const GameObject& obj) const {
    for (uint32_t i = 0; i < count_; ++i) {
        Tween& t = *Slot(i);
        if (t.alive && t.target.get() == &obj) return true;
    }
    return false;
}

// Drops every tween without running completions. The chunks are freed, so no Tween& from before
// may be used afterwards.
void TweenSystem::Clear() {
    for (uint32_t i = 0; i < count_; ++i) {
        Tween& t = *Slot(i);
        t.onComplete = nullptr;
        t.call = nullptr;
        t.onUpdateFloat = nullptr;
        t.onUpdateColor = nullptr;
        t.target.reset();
        t.alive = false;
    }
    chunks_.clear();
    free_.clear();
    paths_.clear();
    freePaths_.clear();
    count_ = 0;
    activeCount_ = 0;
}

// --- Tweens facade ---

namespace {
TweenSystem& Sys() {
    return Engine::Require().tweens();
}
}  // namespace

// One-axis kinds keep their target in to.x.
Tween& Tweens::CreateTo(TweenKind kind, GameObject& obj, Vec3 to, float time) {
    // Only the target value is set; Capture fills in the start later.
    Tween& t = Sys().Create(kind, obj, time);
    t.to = to;
    return t;
}
Tween& Tweens::ToPosition(GameObject& obj, Vec3 to, float time) {
    return CreateTo(TweenKind::Move, obj, to, time);
}
Tween& Tweens::ToLocalPosition(GameObject& obj, Vec3 to, float time) {
    return CreateTo(TweenKind::MoveLocal, obj, to, time);
}
Tween& Tweens::ToX(GameObject& obj, float x, float time) {
    return CreateTo(TweenKind::MoveX, obj, {x, 0, 0}, time);
}
Tween& Tweens::ToY(GameObject& obj, float y, float time) {
    return CreateTo(TweenKind::MoveY, obj, {y, 0, 0}, time);
}
Tween& Tweens::ToLocalX(GameObject& obj, float x, float time) {
    return CreateTo(TweenKind::MoveLocalX, obj, {x, 0, 0}, time);
}
Tween& Tweens::ToLocalY(GameObject& obj, float y, float time) {
    return CreateTo(TweenKind::MoveLocalY, obj, {y, 0, 0}, time);
}
Tween& Tweens::ToScale(GameObject& obj, Vec3 to, float time) {
    return CreateTo(TweenKind::Scale, obj, to, time);
}
Tween& Tweens::ToScaleX(GameObject& obj, float x, float time) {
    return CreateTo(TweenKind::ScaleX, obj, {x, 0, 0}, time);
}
Tween& Tweens::ToScaleY(GameObject& obj, float y, float time) {
    return CreateTo(TweenKind::ScaleY, obj, {y, 0, 0}, time);
}
// The angle is interpolated as a plain number, with no search for the shorter way: from 350 to 10
// it turns back through 180.
Tween& Tweens::ToAngleZ(GameObject& obj, float degrees, float time) {
    return CreateTo(TweenKind::RotateZ, obj, {degrees, 0, 0}, time);
}
Tween& Tweens::TurnAbout(GameObject& obj, Vec3 axis, float degrees, float time) {
    Tween& t = Sys().Create(TweenKind::RotateAround, obj, time);
    // Unit length keeps the total turn equal to degrees: an axis of (0, 0, 2) would otherwise turn
    // twice as far.
    t.axis = axis.Normalized();
    t.angle = degrees;
    return t;
}
// Both ends are fixed now, so a delay does not change the start. The object only ties the blend to
// its lifetime; the callback receives the value.
Tween& Tweens::Blend(GameObject& obj, Color from, Color to, float time, SmallFunction<void(Color)> onUpdate) {
    Tween& t = Sys().Create(TweenKind::ValueColor, obj, time);
    t.colorFrom = from;
    t.colorTo = to;
    t.onUpdateColor = std::move(onUpdate);
    return t;
}
Tween& Tweens::Blend(GameObject& obj, float from, float to, float time, SmallFunction<void(float)> onUpdate) {
    Tween& t = Sys().Create(TweenKind::ValueFloat, obj, time);
    t.valueFrom = from;
    t.valueTo = to;
    t.onUpdateFloat = std::move(onUpdate);
    return t;
}
// The two control points are swapped on the way in, since SetPath and the Bezier functions expect
// them in standard order.
Tween& Tweens::AlongCurve(GameObject& obj, std::array<Vec3, 4> pts, float time, bool orientToPath) {
    TweenSystem& system = Sys();
    Tween& t = system.Create(TweenKind::Bezier, obj, time);
    // Callers give start, control near the end, control near the start, end (see AlongCurve).
    system.SetPath(t, {pts[0], pts[2], pts[1], pts[3]});
    t.orientToPath = orientToPath;
    return t;
}
// Stopping it with callOnComplete runs fn early; stopping it without, or losing the object, means
// fn does not run.
Tween& Tweens::CallAfter(GameObject& obj, float time, SmallFunction<void()> fn) {
    Tween& t = Sys().Create(TweenKind::CallAfter, obj, time);
    t.call = std::move(fn);
    return t;
}
Tween& Tweens::Get(TweenId id) {
    return Sys().Get(id);
}
void Tweens::Stop(GameObject& obj, bool callOnComplete) {
    Sys().Stop(obj, callOnComplete);
}
void Tweens::Stop(TweenId id, bool callOnComplete) {
    Sys().Stop(id, callOnComplete);
}
void Tweens::StopAll(bool callOnComplete) {
    Sys().StopAll(callOnComplete);
}
bool Tweens::IsAnimating(GameObject& obj) {
    return Sys().IsAnimating(obj);
}
bool Tweens::IsAnimating(TweenId id) {
    return Sys().IsAlive(id);
}

}  // namespace engine
