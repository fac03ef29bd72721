#pragma once
// Input as per-frame snapshots. The platform writes the state of this frame into InputState
// (through the Set*/Add* calls) during the poll; "down" and "up" are edges of this frame, kept
// even when a press and its release both arrive within one poll.
// Positions are reference pixels (1080 x 1920) with y pointing up, origin at the bottom-left.
#include <array>
#include <bitset>
#include <cstdint>

#include "engine/Math.h"

namespace engine {

enum class KeyCode {
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Escape,
    Space,
    Return,
    F11,
    Backspace,
    Tab,
    A,
    D,
    S,
    W,
    M,
    P,
    R,
    Q,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    Vec2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    static constexpr int kMaxTouches = 10;
    static constexpr int kMouseButtons = 3;

    // Start of a poll: this frame's edges are cleared, held state carries over. Touches that
    // ended last frame are removed, the rest become Stationary until the platform says more.
    void BeginFrame();

    // Platform side.
    void SetKey(KeyCode k, bool down);
    void SetMouseButton(int button, bool down);
    void SetMousePosition(Vec2 referencePixelsYUp);
    // Touches: Began / Moved / Ended for finger ids; deltas are worked out here.
    void TouchBegan(int fingerId, Vec2 pos);
    void TouchMoved(int fingerId, Vec2 pos);
    void TouchEnded(int fingerId, Vec2 pos, bool canceled = false);
    void ReleaseAll();  // focus lost: everything held goes up
    // The window lost focus or went to the background since the last frame (the game pauses).
    void SetFocusLost() { focusLost_ = true; }

    // Game side.
    bool KeyHeld(KeyCode k) const { return held_[Index(k)]; }
    bool KeyPressed(KeyCode k) const { return down_[Index(k)]; }
    bool KeyReleased(KeyCode k) const { return up_[Index(k)]; }
    bool MouseHeld(int b) const { return Valid(b) && mouseHeld_[size_t(b)]; }
    bool MousePressed(int b) const { return Valid(b) && mouseDown_[size_t(b)]; }
    bool MouseReleased(int b) const { return Valid(b) && mouseUp_[size_t(b)]; }
    Vec2 mousePosition() const { return mousePos_; }
    int TouchCount() const { return touchCount_; }
    Touch TouchAt(int i) const { return (i >= 0 && i < touchCount_) ? touches_[size_t(i)] : Touch{}; }
    bool AnyPressed() const { return down_.any() || mouseDown_[0] || mouseDown_[1] || mouseDown_[2]; }
    bool FocusLost() const { return focusLost_; }

    void Clear() { *this = InputState{}; }

private:
    static size_t Index(KeyCode k) { return size_t(k); }
    static bool Valid(int b) { return b >= 0 && b < kMouseButtons; }
    Touch* FindTouch(int fingerId);

    static constexpr size_t kKeys = size_t(KeyCode::Count);
    std::bitset<kKeys> held_, down_, up_;
    std::array<bool, kMouseButtons> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    Vec2 mousePos_{};
    std::array<Touch, kMaxTouches> touches_{};
    int touchCount_ = 0;
    bool focusLost_ = false;
};

// Static entry points to the current engine's input snapshot of this frame.
class Input {
public:
    static bool MousePressed(int b);
    static bool MouseHeld(int b);
    static bool MouseReleased(int b);
    static Vec2 mousePosition();
    static int TouchCount();
    static Touch TouchAt(int i);
    static bool KeyPressed(KeyCode k);
    static bool KeyHeld(KeyCode k);
    static bool KeyReleased(KeyCode k);
    static bool AnyPressed();
    static bool FocusLost();
};

}  // namespace engine
