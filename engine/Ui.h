#pragma once
// Screen-space UI. Coordinates are reference pixels of a 1080 x 1920 screen, y up, origin at
// the bottom-left; the platform scales the reference screen to its window (letterboxed).
//
// A Canvas is the root of a UI tree; every UI object below it has a UiRect whose anchors,
// pivot, positionInParent and rectSize place it inside its parent's rectangle.
// The object's Transform still applies on top: localPosition is an extra offset in pixels
// (0 at rest; Move/MoveLocal tweens slide UI with it), localScale scales about the pivot and
// rotation.z turns about it. Children draw after (over) their parent, in sibling order.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Function.h"
#include "engine/Math.h"
#include "engine/Render.h"

namespace engine {

inline constexpr float kReferenceWidth = 1080;
inline constexpr float kReferenceHeight = 1920;

class Canvas : public Component {
public:
    int sortingOrder = 0;

protected:
    void Attached() override;
    void Detached() override;
};

class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vec2 positionInParent{};
    Vec2 rectSize{100, 100};

    // Stretch to fill the parent (anchors 0..1, no size change).
    UiRect& Stretch();

    // The unrotated rectangle on the reference screen, with every parent's layout, offset and
    // scale applied.
    Rect ScreenRect() const;
    // The parent's rectangle on the reference screen (the whole screen under a canvas).
    Rect ParentRect() const;
    // Width and height before any scale.
    Vec2 size() const;

    // One step of the layout: this rectangle inside a parent rectangle on the screen, where the
    // parent's accumulated scale multiplies this object's pixel values; returns the scale its
    // children get.
    Rect Layout(const Rect& parent, Vec2 parentScale, Vec2* childScale) const;
};

class Image : public Component {
public:
    SpriteId sprite = 0;  // 0 = a plain rectangle of the colour
    Color color{};
    float fillFraction = 1;  // horizontal fill from the left
    bool raycastTarget = true;
    bool preserveAspect = false;
};

class Text : public Component {
public:
    enum Align {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    std::string text;
    int fontSize = 48;  // reference pixels
    // Above 0: the text is never wrapped and is drawn at the largest size from fontSize down to
    // this one at which it fits its rectangle (counts that may grow long).
    int minFontSize = 0;
    Color color{0, 0, 0, 1};
    Align align = MiddleCenter;
    bool bold = false;
    bool raycastTarget = false;
};

// Clicked by a pointer press and release both inside its rectangle, when it is the topmost
// raycast target under the pointer (its own Image or a child's), active and interactable.
class Button : public Component {
public:
    bool interactable = true;
    // Tint applied to the button's image while not interactable.
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void WhenClicked(std::function<void()> fn);
    void ClearClickActions();
    void Click();  // runs the listeners (also when called by code)
    size_t clickActionCount() const { return listeners_.size(); }

private:
    std::vector<std::function<void()>> listeners_;
};

class ScrollView;

// Field-like access to a scroll view's normalised position (0 = content's left edge at the
// view's left, 1 = content's right edge at the view's right).
class NormalizedPosition {
public:
    explicit NormalizedPosition(ScrollView* owner) : owner_(owner) {}
    NormalizedPosition(const NormalizedPosition&) = delete;
    operator float() const;  // NOLINT
    NormalizedPosition& operator=(float v);
    NormalizedPosition& operator=(const NormalizedPosition& o) { return *this = float(o); }

private:
    ScrollView* owner_;
};

// A horizontal scroll view. Its own rectangle is the viewport and clips its children; `content`
// is moved by dragging (positionInParent.x). Past the ends the drag is resisted and, released,
// the content springs back in about `elasticity` seconds; with inertia it glides on after a
// release and slows down.
class ScrollView : public Component {
public:
    NormalizedPosition normalizedX{this};
    bool horizontal = true;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept per second
    std::function<void(Vec2 delta)> onDrag;
    std::function<void()> onEndDrag;
    std::function<void()> onBeginDrag;
    UiRect* content = nullptr;

    float GetNormalizedPosition() const;
    void SetNormalizedPosition(float v);
    bool dragging() const { return dragging_; }
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    // Driven by the UI system.
    void BeginDrag();
    void Drag(Vec2 delta, float dt);
    void EndDrag();
    void AfterUpdate() override;

private:
    // How far the content, moved by dx, would be past the allowed range (signed, 0 inside).
    float ContentOverflow(float dx) const;
    float ViewWidth() const;
    bool dragging_ = false;
    float dragStartX_ = 0, dragTotal_ = 0;
    Vec2 velocity_{};
    float springVelocity_ = 0;
};

class Input;

// Owned by the Engine: turns pointer input into button clicks and scroll drags.
class UiSystem {
public:
    void Process(float dt);
    void Clear();

    // The topmost raycast target under a reference-screen point, or nullptr.
    GameObject* Raycast(Vec2 screen) const;

private:
    Ref<GameObject> pressed_;
    Ref<GameObject> scrollTarget_;
    Vec2 pressPos_{}, lastPos_{};
    bool pointerDown_ = false;
    bool dragging_ = false;
};

}  // namespace engine
