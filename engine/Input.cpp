/*
 * Collects platform events into the state of one frame. Held flags last until they are released,
 * while down and up flags gather the changes since BeginFrame, so BeginFrame has to run before the
 * frame's events or it wipes their edges. Touches stay packed in the first touchCount_ slots of a
 * fixed array. Save and Load carry the whole state across as plain values and bit masks.
 */
#include "engine/Input.h"

#include <algorithm>

namespace engine {

void InputState::BeginFrame() {
    down_.reset();
    up_.reset();
    padDown_.reset();
    padUp_.reset();
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    focusLost_ = false;
    // Fingers lifted last frame are gone; the rest hold still until the platform moves them.
    int n = 0;
    for (int i = 0; i < touchCount_; ++i) {
        // Compacts in place: n never passes i, so a write lands only on a slot already read. With
        // an Ended touch in slot 0 and a Moved one in slot 1, the second is copied to slot 0 and
        // the count becomes 1.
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
    // Also rejects negative enum values, which turn into huge numbers as size_t.
    if (i >= kKeys) return;
    // An edge needs a change of held_, so a repeated down event is not a second press. Press and
    // release in one poll leave both edges set and held_ false.
    if (down && !held_[i]) down_[i] = true;
    if (!down && held_[i]) up_[i] = true;
    held_[i] = down;
}

void InputState::SetPadButton(PadButton b, bool down) {
    size_t i = size_t(b);
    if (i >= kPadButtons) return;
    if (down && !padHeld_[i]) padDown_[i] = true;
    if (!down && padHeld_[i]) padUp_[i] = true;
    padHeld_[i] = down;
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
        // When the array is full a new finger is dropped; a later TouchMoved tries again, as
        // FindTouch still finds nothing.
        if (touchCount_ >= kMaxTouches) return;
        t = &touches_[size_t(touchCount_++)];
    }
    *t = Touch{fingerId, pos, {}, TouchPhase::Began};
}

void InputState::TouchMoved(int fingerId, Vec2 pos) {
    Touch* t = FindTouch(fingerId);
    if (!t) return TouchBegan(fingerId, pos);
    // Adds up over the frame: moves from x 0 to 3 and then to 5 give a delta of 5.
    t->deltaPosition += pos - t->position;
    t->position = pos;
    // Began outlasts moves in the same frame, so readers still see the start of the touch.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void InputState::TouchEnded(int fingerId, Vec2 pos, bool canceled) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    t->deltaPosition += pos - t->position;
    t->position = pos;
    // The touch stays listed with its last phase until the next BeginFrame drops it.
    t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

// Goes through the setters so that each held button also gets its up edge.
void InputState::ReleaseAll() {
    for (size_t i = 0; i < kKeys; ++i)
        if (held_[i]) SetKey(KeyCode(i), false);
    for (size_t i = 0; i < kPadButtons; ++i)
        if (padHeld_[i]) SetPadButton(PadButton(i), false);
    for (int b = 0; b < kMouseButtons; ++b) SetMouseButton(b, false);
    for (int i = 0; i < touchCount_; ++i) touches_[size_t(i)].phase = TouchPhase::Canceled;
}

namespace {

template <size_t N>
uint32_t Bits(const std::bitset<N>& b) {
    return uint32_t(b.to_ulong());
}

template <size_t N>
uint8_t Bits(const std::array<bool, N>& b) {
    uint8_t out = 0;
    // Entry i becomes bit i: {true, false, true} gives 1 + 4 = 5.
    for (size_t i = 0; i < N; ++i) out = uint8_t(out | (b[i] ? 1u << i : 0u));
    return out;
}

template <size_t N>
void Unbits(uint32_t bits, std::bitset<N>& b) {
    b = std::bitset<N>(bits);
}

template <size_t N>
void Unbits(uint8_t bits, std::array<bool, N>& b) {
    for (size_t i = 0; i < N; ++i) b[i] = (bits >> i) & 1u;
}

}  // namespace

InputFrame InputState::Save() const {
    static_assert(size_t(KeyCode::Count) <= 32 && size_t(PadButton::Count) <= 8 && kMouseButtons <= 8);
    static_assert(std::tuple_size_v<decltype(InputFrame::touches)> == kMaxTouches);
    InputFrame f;
    f.keysHeld = Bits(held_);
    f.keysDown = Bits(down_);
    f.keysUp = Bits(up_);
    f.mouseHeld = Bits(mouseHeld_);
    f.mouseDown = Bits(mouseDown_);
    f.mouseUp = Bits(mouseUp_);
    f.padHeld = uint8_t(Bits(padHeld_));
    f.padDown = uint8_t(Bits(padDown_));
    f.padUp = uint8_t(Bits(padUp_));
    f.mouse = mousePos_;
    f.touchCount = touchCount_;
    f.touches = touches_;
    f.focusLost = focusLost_;
    return f;
}

void InputState::Load(const InputFrame& f) {
    Unbits(f.keysHeld, held_);
    Unbits(f.keysDown, down_);
    Unbits(f.keysUp, up_);
    Unbits(f.mouseHeld, mouseHeld_);
    Unbits(f.mouseDown, mouseDown_);
    Unbits(f.mouseUp, mouseUp_);
    Unbits(uint32_t(f.padHeld), padHeld_);
    Unbits(uint32_t(f.padDown), padDown_);
    Unbits(uint32_t(f.padUp), padUp_);
    mousePos_ = f.mouse;
    // Keeps the loops over touches_ inside the array whatever count the frame holds.
    touchCount_ = std::clamp(f.touchCount, 0, kMaxTouches);
    touches_ = f.touches;
    focusLost_ = f.focusLost;
}

}  // namespace engine
