#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

// Turns the primary mouse button or the first finger into one-frame swipe flags. Arrow keys are
// read by the car control itself; this only handles pointers.
class TouchScript : public engine::Component {
public:
    bool tap = false;      // only in the frame in which a press begins
    bool tap_two = false;  // from a press until it ends or the mouse leaves the press point
    bool swipeLeft = false;
    bool swipeRight = false;
    bool swipeUp = false;
    bool swipeDown = false;

    // A drag must be longer than this (reference pixels of the 1080 x 1920 screen) to count as a swipe.
    static constexpr float kSwipeThreshold = 50.0f;

    static TouchScript* Instance() { return instance.get(); }

    bool SwipeLeft() const { return swipeLeft; }
    bool SwipeRight() const { return swipeRight; }
    bool SwipeUp() const { return swipeUp; }
    bool SwipeDown() const { return swipeDown; }
    bool Tap() const { return tap; }
    bool TapTwo() const { return tap_two; }
    engine::Vec2 SwipeDelta() const { return swipeDelta; }

    void Reset();

    void OnCreated() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Vec2 startTouch;
    engine::Vec2 swipeDelta;
    bool isDragging = false;

    // A handle, so a TouchScript destroyed with its scene reads as gone.
    static inline engine::Ref<TouchScript> instance;
};
