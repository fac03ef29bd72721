/*
 * Lays out UI rectangles, runs button clicks and scrolling, and turns pointer input into both.
 * UiSystem::Process drives the input side: a press is hit-tested against the engine's draw list,
 * followed up the parents to a Button and a ScrollView, and ends as either a click or a drag. A
 * drag reaches the ScrollView through BeginDrag, Drag and EndDrag, in that order, and moves the
 * content's positionInParent, which UiRect::Layout reads whenever a rectangle is computed. After
 * the release, AfterUpdate carries the content on from the velocity that Drag left behind.
 */
#include "engine/Ui.h"

#include <cmath>
#include <limits>

#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Object.h"

namespace engine {

// --- Canvas ---

void Canvas::Attached() {
    Engine::Require().canvases().push_back(this);
}
void Canvas::Detached() {
    std::erase(Engine::Require().canvases(), this);
}

// --- UiRect ---

UiRect& UiRect::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    rectSize = {0, 0};
    positionInParent = {0, 0};
    return *this;
}

Rect UiRect::Layout(const Rect& parent, Vec2 parentScale, Vec2* childScale) const {
    const Transform& tr = transform();
    Vec3 off = tr.localPosition(), ls = tr.localScale();
    // The anchor span is a share of a parent rectangle already in screen pixels, so only rectSize
    // takes parentScale. With both anchors and the pivot at 0.5, rectSize 100 and a parent 1080
    // wide at scale 1, w is 100 and px is 540, so the left edge lies at 490.
    float w = (anchorMax.x - anchorMin.x) * parent.w + rectSize.x * parentScale.x;
    float h = (anchorMax.y - anchorMin.y) * parent.h + rectSize.y * parentScale.y;
    float px = parent.x + (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x) * parent.w +
               (positionInParent.x + off.x) * parentScale.x;
    float py = parent.y + (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y) * parent.h +
               (positionInParent.y + off.y) * parentScale.y;
    // The object's own scale comes after px and py are fixed, so the rectangle grows about its
    // pivot: at scale 2 the 100 above becomes 200 and the left edge 440, with the pivot still at
    // 540.
    w *= ls.x;
    h *= ls.y;
    if (childScale) *childScale = {parentScale.x * ls.x, parentScale.y * ls.y};
    return {px - pivot.x * w, py - pivot.y * h, w, h};
}

namespace {
// The chain of rect transforms from just below the canvas (or the topmost one) down to rt.
Rect ScreenRectOf(const UiRect& rt, Vec2* scaleOut) {
    const Transform* p = rt.transform().parent();
    Rect parent{0, 0, kReferenceWidth, kReferenceHeight};
    Vec2 scale{1, 1};
    // The recursion ends at a missing parent, a parent with a Canvas or one without a UiRect; the
    // full reference screen at scale 1 then stands as the parent.
    if (p && !p->owner().FindOwn<Canvas>())
        if (const auto* prt = p->owner().FindOwn<UiRect>()) parent = ScreenRectOf(*prt, &scale);
    return rt.Layout(parent, scale, scaleOut);
}
}  // namespace

Rect UiRect::ScreenRect() const {
    return ScreenRectOf(*this, nullptr);
}

Rect UiRect::ParentRect() const {
    const Transform* p = transform().parent();
    if (p && !p->owner().FindOwn<Canvas>())
        if (const auto* prt = p->owner().FindOwn<UiRect>()) return prt->ScreenRect();
    return {0, 0, kReferenceWidth, kReferenceHeight};
}

Vec2 UiRect::size() const {
    Rect p = ParentRect();
    return {(anchorMax.x - anchorMin.x) * p.w + rectSize.x, (anchorMax.y - anchorMin.y) * p.h + rectSize.y};
}

// --- Button ---

void Button::WhenClicked(std::function<void()> fn) {
    listeners_.push_back(std::move(fn));
}
void Button::ClearClickActions() {
    listeners_.clear();
}
void Button::Click() {
    // A listener may change the listeners; run the ones bound when the click happened.
    auto run = listeners_;
    // An empty function is skipped because calling one would throw.
    for (auto& fn : run)
        if (fn) fn();
}

// --- ScrollView ---

NormalizedPosition::operator float() const {
    return owner_->GetNormalizedPosition();
}
NormalizedPosition& NormalizedPosition::operator=(float v) {
    owner_->SetNormalizedPosition(v);
    return *this;
}

namespace {
struct Extent {
    float viewLeft, viewW, contentLeft, contentW;
};
// Leaves e unset when it returns false, so callers must test the result before reading it.
bool Measure(const ScrollView& s, Extent& e) {
    const auto* view = s.owner().FindOwn<UiRect>();
    if (!view || !s.content) return false;
    Rect v = view->ScreenRect(), c = s.content->ScreenRect();
    e = {v.x, v.w, c.x, c.w};
    return true;
}
}  // namespace

float ScrollView::GetNormalizedPosition() const {
    Extent e;
    // Content no wider than the view has no range to scroll; returning here also keeps the
    // division below away from zero.
    if (!Measure(*this, e) || e.contentW <= e.viewW) return 0;
    return (e.viewLeft - e.contentLeft) / (e.contentW - e.viewW);
}

void ScrollView::SetNormalizedPosition(float v) {
    Extent e;
    if (!Measure(*this, e)) return;
    float range = std::max(0.f, e.contentW - e.viewW);
    // The inverse of GetNormalizedPosition. With a view 1080 wide at 0, content 2160 wide and v
    // 0.25, the range is 1080 and the left edge is wanted at -270. v is not clamped, so a value
    // outside 0..1 places the content past an end.
    float wantLeft = e.viewLeft - v * range;
    content->positionInParent.x += wantLeft - e.contentLeft;
}

// Signed distance the content at its current position is past the allowed range (0 inside).
float ScrollView::ContentOverflow(float dx) const {
    Extent e;
    if (!Measure(*this, e)) return 0;
    float left = e.contentLeft + dx;
    float maxLeft = e.viewLeft;  // content's left edge at the view's left
    // For a view 1080 wide at 0 and content 2160 wide, left may run from -1080 to 0: 50 gives an
    // overflow of 50, -1100 gives -20. Content that fits has both limits at the view's left edge.
    float minLeft = e.viewLeft - std::max(0.f, e.contentW - e.viewW);  // right edges aligned
    if (left > maxLeft) return left - maxLeft;
    if (left < minLeft) return left - minLeft;
    return 0;
}

namespace {
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // Grows ever more slowly with the overflow and stays below viewSize: 100 past the end of a
    // 1080 view shows as about 52.
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.f : 1.f);
}

// A critically damped spring: eases current towards target without overshoot.
float SpringTowards(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime, x = omega * dt;
    float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // A step that would cross the target lands on it instead, and the velocity becomes 0. The
    // division needs dt above 0, which AfterUpdate checks before calling.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}
}  // namespace

void ScrollView::BeginDrag() {
    dragging_ = true;
    velocity_ = {};
    springVelocity_ = 0;
    if (content) dragStartX_ = content->positionInParent.x;
    dragTotal_ = 0;
    if (onBeginDrag) onBeginDrag();
}

void ScrollView::Drag(Vec2 delta, float dt) {
    if (!dragging_) return;
    if (horizontal && content) {
        float before = content->positionInParent.x;
        // The raw pointer travel is summed from the start of the drag, so resistance is worked out
        // from the full travel and not from a position already damped; moving back retraces the
        // same path.
        dragTotal_ += delta.x;
        float want = dragStartX_ + dragTotal_;
        float over = ContentOverflow(want - before);
        // Taking over off puts the content exactly at the end it passed; the damped distance is
        // then added from there.
        if (over != 0) want = want - over + RubberDelta(over, ViewWidth());
        content->positionInParent.x = want;
        if (dt > 0) {
            float v = (want - before) / dt;
            // Smooths the speed over frames: at 1/60 s a sixth of the difference is taken. The cap
            // at 1 keeps frames longer than 0.1 s from overshooting the measured speed.
            velocity_.x = velocity_.x + (v - velocity_.x) * std::min(1.f, dt * 10);
        }
    }
    if (onDrag) onDrag(delta);
}

void ScrollView::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    if (onEndDrag) onEndDrag();
}

float ScrollView::ViewWidth() const {
    Extent e;
    return Measure(*this, e) ? e.viewW : 0;
}

void ScrollView::AfterUpdate() {
    if (dragging_ || !content || !horizontal) return;
    float dt = Time::frameTime();
    if (dt <= 0) return;
    float x = content->positionInParent.x;
    float over = ContentOverflow(0);
    if (over != 0) {
        float v = velocity_.x;
        // x - over is the nearest allowed position. The glide velocity feeds the spring and is
        // replaced by the spring's own.
        x = SpringTowards(x, x - over, v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
        velocity_.x = v;
    } else if (inertia) {
        // The power makes the slowdown independent of frame rate: at 0.135, a speed of 1000 falls
        // to about 967 after 1/60 s and to 135 after a full second.
        velocity_.x *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_.x) < 1) velocity_.x = 0;
        x += velocity_.x * dt;
    } else {
        velocity_ = {};
    }
    content->positionInParent.x = x;
}

// --- UiSystem ---

GameObject* UiSystem::Raycast(Vec2 p) const {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    // Topmost first: the last drawn item under the point that takes raycasts.
    const auto& items = e->drawList().items();
    // The index is tested before it is decremented, so item 0 is still visited and the unsigned
    // counter does not wrap inside the loop.
    for (size_t i = items.size(); i-- > 0;) {
        const DrawItem& it = items[i];
        if (!it.ui || !it.raycastTarget) continue;
        Rect r{it.center.x - it.size.x / 2, it.center.y - it.size.y / 2, it.size.x, it.size.y};
        if (!r.Contains(p) || (it.clipped && !it.clip.Contains(p))) continue;
        GameObject* go = e->scene().Resolve(it.object);
        // An item whose object is gone, hidden or destroyed is passed over, and the search goes on
        // with the items beneath it.
        if (go && go->shownInTree() && !go->IsDestroyed()) return go;
    }
    return nullptr;
}

namespace {
template <class T>
T* InParents(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (auto* c = t->owner().FindOwn<T>()) return c;
    return nullptr;
}
constexpr float kDragThreshold = 10;  // reference pixels before a press turns into a drag
}  // namespace

void UiSystem::Process(float dt) {
    Engine* e = Engine::Current();
    if (!e) return;
    const InputState& in = e->input();
    bool down, up;
    Vec2 pos;
    if (in.TouchCount() > 0) {
        Touch t = in.TouchAt(0);
        down = t.phase == TouchPhase::Began;
        up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        pos = t.position;
    } else {
        down = in.MousePressed(0);
        up = in.MouseReleased(0);
        pos = in.mousePosition();
    }

    if (down) {
        GameObject* hit = Raycast(pos);
        // The button and the scroll view are looked up separately, so a press on a button inside a
        // scroll view can still become either a click or a drag.
        Button* b = InParents<Button>(hit);
        ScrollView* s = InParents<ScrollView>(hit);
        pressed_ = b ? &b->owner() : nullptr;
        scrollTarget_ = s ? &s->owner() : nullptr;
        pressPos_ = lastPos_ = pos;
        pointerDown_ = true;
        dragging_ = false;
    }
    if (pointerDown_) {
        ScrollView* s = scrollTarget_ ? scrollTarget_->FindOwn<ScrollView>() : nullptr;
        if (s && !dragging_ && Vec2::Distance(pos, pressPos_) > kDragThreshold) {
            dragging_ = true;
            pressed_.reset();  // a drag is not a click
            s->BeginDrag();
            // Going back to the press position gives the first Drag the whole movement, threshold
            // included: pressed at x 100 and now at 112, it gets 12.
            lastPos_ = pressPos_;
        }
        if (s && dragging_ && pos != lastPos_) s->Drag(pos - lastPos_, dt);
        lastPos_ = pos;
    }
    if (up && pointerDown_) {
        pointerDown_ = false;
        if (dragging_) {
            if (ScrollView* s = scrollTarget_ ? scrollTarget_->FindOwn<ScrollView>() : nullptr) s->EndDrag();
        } else if (GameObject* pg = pressed_.get()) {
            Button* b = pg->FindOwn<Button>();
            // The release is hit-tested again, so sliding from one button to another clicks
            // neither.
            if (b && InParents<Button>(Raycast(pos)) == b && b->interactable && b->enabled &&
                pg->shownInTree())
                b->Click();
        }
        dragging_ = false;
        pressed_.reset();
        scrollTarget_.reset();
    }
}

void UiSystem::Clear() {
    // With pointerDown_ false as well, the release of a press still held does nothing.
    pressed_.reset();
    scrollTarget_.reset();
    pointerDown_ = dragging_ = false;
}

}  // namespace engine
