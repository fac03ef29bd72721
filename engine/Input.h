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
    Shift,  // either shift key: held with Tab, the focus goes back
    Count
};

// Buttons of a game controller as the game reads them. The directions are the D-pad or the left
// stick pushed past its threshold (the platform merges the two, so one push is one press).
enum class PadButton { Up, Down, Left, Right, A, B, Start, Count };

// The key a controller button stands for, as Android's back key stands for Escape: the
// directions are the arrow keys (the four moves), B is the back key, Start the pause key. A has
// no key: it presses the focused control of the screen (the game's Focus). The platforms
// set the key with the button, so every reader of those keys hears the controller too.
inline bool KeyForPadButton(PadButton b, KeyCode& key) {
    switch (b) {
        case PadButton::Up:
            key = KeyCode::UpArrow;
            return true;
        case PadButton::Down:
            key = KeyCode::DownArrow;
            return true;
        case PadButton::Left:
            key = KeyCode::LeftArrow;
            return true;
        case PadButton::Right:
            key = KeyCode::RightArrow;
            return true;
        case PadButton::B:
            key = KeyCode::Escape;
            return true;
        case PadButton::Start:
            key = KeyCode::P;
            return true;
        default:
            return false;
    }
}

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    Vec2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

// Everything one frame's snapshot holds, as plain values: what a replay stores and restores.
struct InputFrame {
    uint32_t keysHeld = 0, keysDown = 0, keysUp = 0;  // bit i: KeyCode(i)
    uint8_t mouseHeld = 0, mouseDown = 0, mouseUp = 0;
    uint8_t padHeld = 0, padDown = 0, padUp = 0;  // bit i: PadButton(i)
    Vec2 mouse{};
    int touchCount = 0;
    std::array<Touch, 10> touches{};
    bool focusLost = false;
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
    void SetPadButton(PadButton b, bool down);
    void ReleaseAll();  // focus lost: everything held goes up
    // The window lost focus or went to the background since the last frame (the game pauses).
    void SetFocusLost() { focusLost_ = true; }

    // The whole snapshot, for recording and replaying a frame exactly.
    InputFrame Save() const;
    void Load(const InputFrame& frame);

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
    bool PadHeld(PadButton b) const { return padHeld_[size_t(b)]; }
    bool PadPressed(PadButton b) const { return padDown_[size_t(b)]; }
    bool PadReleased(PadButton b) const { return padUp_[size_t(b)]; }
    bool AnyPressed() const {
        return down_.any() || padDown_.any() || mouseDown_[0] || mouseDown_[1] || mouseDown_[2];
    }
    bool FocusLost() const { return focusLost_; }
    // A key or a controller button went down in this frame (the pointer and fingers aside).
    bool AnyKeyOrPadPressed() const { return down_.any() || padDown_.any(); }

    void Clear() { *this = InputState{}; }

private:
    static size_t Index(KeyCode k) { return size_t(k); }
    static bool Valid(int b) { return b >= 0 && b < kMouseButtons; }
    Touch* FindTouch(int fingerId);

    static constexpr size_t kKeys = size_t(KeyCode::Count);
    static constexpr size_t kPadButtons = size_t(PadButton::Count);
    std::bitset<kKeys> held_, down_, up_;
    std::bitset<kPadButtons> padHeld_, padDown_, padUp_;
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
    static bool PadPressed(PadButton b);
    static bool PadHeld(PadButton b);
    static bool AnyPressed();
    static bool AnyKeyOrPadPressed();
    static bool FocusLost();
};

}  // namespace engine
