/*
 * Follows one press, by mouse or first finger, and turns a long enough drag into a single swipe
 * flag. Update clears the one-frame flags, takes in the mouse, then the touch, and measures the
 * drag last, so readers must look at the flags before the next Update.
 */
#include "game/player/TouchScript.h"

#include "engine/Input.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;

void TouchScript::OnCreated() {
    instance = engine::Ref<TouchScript>(this);
}

void TouchScript::OnDestroy() {
    // Clears the handle only if it still points here, so a newer TouchScript that has taken over
    // stays registered.
    if (instance.get() == this) instance = engine::Ref<TouchScript>();
}

void TouchScript::Reset() {
    swipeDelta = Vec2{};
    startTouch = Vec2{};
    isDragging = false;
}

void TouchScript::Update() {
    tap = swipeLeft = swipeRight = swipeUp = swipeDown = false;

    const Vec2 mouse = Input::mousePosition();
    if (startTouch.x != mouse.x || startTouch.y != mouse.y) tap_two = false;

    if (Input::MousePressed(0)) {
        tap = tap_two = true;
        startTouch = mouse;
        isDragging = true;
    } else if (Input::MouseReleased(0)) {
        // Dragging stops before the distance is measured, so the frame of the release never yields
        // a swipe.
        Reset();
        tap_two = false;
    }

    // Only the first finger steers; any other finger is ignored.
    if (Input::TouchCount() > 0) {
        const engine::Touch first = Input::TouchAt(0);
        if (first.phase == TouchPhase::Began) {
            tap = tap_two = true;
            startTouch = first.position;
            isDragging = true;
        } else if (first.phase == TouchPhase::Ended || first.phase == TouchPhase::Canceled) {
            Reset();
            tap_two = false;
        }
    }

    swipeDelta = Vec2{};
    if (isDragging) {
        if (Input::TouchCount() > 0) {
            swipeDelta = Input::TouchAt(0).position - startTouch;
        } else if (Input::MouseHeld(0)) {
            swipeDelta = mouse - startTouch;
        }
    }

    // Exactly 50 is not enough. A drag of (40, -40) is about 56.6 long; its sides are equal, so it
    // falls through to the vertical test and counts as down.
    if (swipeDelta.Length() > kSwipeThreshold) {
        const float x = swipeDelta.x;
        const float y = swipeDelta.y;
        // A perfect diagonal counts as vertical.
        if ((x < 0 ? -x : x) > (y < 0 ? -y : y)) {
            if (x < 0) {
                swipeLeft = true;
            } else {
                swipeRight = true;
            }
        } else if (y < 0) {
            swipeDown = true;
        } else {
            swipeUp = true;
        }
        // One swipe per press: the finger must lift before the next one.
        Reset();
    }
}
