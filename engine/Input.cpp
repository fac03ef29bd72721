#include "engine/Input.h"

#include <algorithm>

namespace engine {

void InputState::BeginFrame() {
    down_.reset();
    up_.reset();
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    focusLost_ = false;
    // Fingers lifted last frame are gone; the rest hold still until the platform moves them.
    int n = 0;
    for (int i = 0; i < touchCount_; ++i) {
        Touch t = touches_[size_t(i)];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        touches_[size_t(n++)] = t;
    }
    touchCount_ = n;
}

void InputState::SetKey(KeyCode k, bool down) {
    size_t i = Index(k);
    if (i >= kKeys) return;
    if (down && !held_[i]) down_[i] = true;
    if (!down && held_[i]) up_[i] = true;
    held_[i] = down;
}

void InputState::SetMouseButton(int b, bool down) {
    if (!Valid(b)) return;
    size_t i = size_t(b);
    if (down && !mouseHeld_[i]) mouseDown_[i] = true;
    if (!down && mouseHeld_[i]) mouseUp_[i] = true;
    mouseHeld_[i] = down;
}

void InputState::SetMousePosition(Vec2 p) {
    mousePos_ = p;
}

Touch* InputState::FindTouch(int fingerId) {
    for (int i = 0; i < touchCount_; ++i)
        if (touches_[size_t(i)].fingerId == fingerId) return &touches_[size_t(i)];
    return nullptr;
}

void InputState::TouchBegan(int fingerId, Vec2 pos) {
    Touch* t = FindTouch(fingerId);
    if (!t) {
        if (touchCount_ >= kMaxTouches) return;
        t = &touches_[size_t(touchCount_++)];
    }
    *t = Touch{fingerId, pos, {}, TouchPhase::Began};
}

void InputState::TouchMoved(int fingerId, Vec2 pos) {
    Touch* t = FindTouch(fingerId);
    if (!t) return TouchBegan(fingerId, pos);
    t->deltaPosition += pos - t->position;
    t->position = pos;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void InputState::TouchEnded(int fingerId, Vec2 pos, bool canceled) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    t->deltaPosition += pos - t->position;
    t->position = pos;
    t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

void InputState::ReleaseAll() {
    for (size_t i = 0; i < kKeys; ++i)
        if (held_[i]) SetKey(KeyCode(i), false);
    for (int b = 0; b < kMouseButtons; ++b) SetMouseButton(b, false);
    for (int i = 0; i < touchCount_; ++i) touches_[size_t(i)].phase = TouchPhase::Canceled;
}

}  // namespace engine
