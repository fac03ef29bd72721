#pragma once
// What this frame's keys and controller ask of the focus on the screens: the D-pad, the left
// stick and the arrow keys move it (the platform sets the arrow keys with the pad's directions),
// Tab and Shift+Tab walk it, A, Enter and Space press the focused control. B and Escape need
// nothing here: the platform sets the back key with B, and the screens read that.
#include "game/ui/FocusOrder.h"

struct FocusInput {
    FocusMove move = FocusMove::None;
    bool press = false;
    // A key or a controller button went down: the focus ring shows from now on.
    bool keyOrPad = false;
    // A click or a touch began: the ring hides until the next key or button.
    bool pointer = false;
};

class PadControls {
public:
    static FocusInput Read();
};
