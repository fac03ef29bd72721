#pragma once
// Who holds the screens' input, as one state with the moves allowed from each. The screen
// controller's fields `buttonPressed`, `switchSequenceRunning` and `paused` are written here and
// nowhere else, so they always say the same as the state.
#include <string_view>

enum class Screen {
    // Nothing under way: a press is taken, a level in play may pause.
    Ready,
    // A press's sequence holds the screens: Play until the level runs, the shop or the low-star
    // pop-up scaling in or out, a purchase counting down, the guide's close.
    Busy,
    // Next, Retry or Home (also the pause card's Home) holds the screens until its sequence ends.
    Switching,
    // A Next, Retry or Home still running after a panel's tween or a level start let the lock go
    // early: a press is taken again, and the sequence still ends with the screens free.
    SwitchingReleased,
};

std::string_view ScreenName(Screen screen);

class ScreenState {
public:
    // The moves the table allows: from each screen, the screens it may go to.
    static bool Allowed(Screen from, Screen to);

    ScreenState(bool& buttonPressed, bool& switchSequenceRunning, bool& paused);
    // Bound to its owner's fields: a copy would write another controller's.
    ScreenState(const ScreenState&) = delete;
    ScreenState& operator=(const ScreenState&) = delete;

    Screen screen() const { return screen_; }
    bool TakesPress() const { return screen_ == Screen::Ready || screen_ == Screen::SwitchingReleased; }
    bool Switching() const { return screen_ == Screen::Switching || screen_ == Screen::SwitchingReleased; }
    bool Paused() const { return paused_; }

    // A press takes the screens if they are free; false (and no change) when they are held.
    bool Take();
    // Next, Retry or Home takes the screens for its whole sequence; false when they are held.
    bool TakeForSwitch();
    // Held from here on, whether or not something held them already.
    void Hold();
    // The holder lets go; a Next, Retry or Home under way goes on running.
    void LetGo();
    // A Next, Retry or Home has ended: the screens are free.
    void EndSwitch();
    void SetPaused(bool paused);

    // The one place the screen changes: refuses (and logs) a move the table does not allow.
    bool Go(Screen next);

private:
    Screen screen_ = Screen::Ready;
    bool paused_ = false;
    bool& buttonPressed_;
    bool& switchSequenceRunning_;
    bool& pausedField_;

    void Mirror();
};
