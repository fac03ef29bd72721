/*
 * Tracks who holds the screens' input as a small state machine. Presses and switches ask for
 * moves, Go checks them against kMoves, and Mirror copies the result into three bools owned
 * elsewhere. Those bools are output only: a value written to them from outside is overwritten at
 * the next Mirror. Pausing is kept apart from the screen, so it combines with any state.
 */
#include "game/ui/ScreenState.h"

#include <array>
#include <string>

#include "engine/Log.h"

namespace {

constexpr std::size_t kScreens = 4;

// The enum value serves directly as row and column of kMoves, so the table must keep the enum's
// order.
constexpr std::size_t Index(Screen s) {
    return static_cast<std::size_t>(s);
}

// kMoves[from][to]: staying where one is counts as no move and is always allowed.
constexpr std::array<std::array<bool, kScreens>, kScreens> kMoves = {{
    //            Ready  Busy   Switching SwitchingReleased
    /* Ready */ {{true, true, true, false}},
    /* Busy */ {{true, true, false, false}},
    /* Switching */ {{true, false, true, true}},
    /* SwitchingReleased */ {{true, false, true, true}},
}};

}  // namespace

std::string_view ScreenName(Screen screen) {
    switch (screen) {
        case Screen::Ready:
            return "Ready";
        case Screen::Busy:
            return "Busy";
        case Screen::Switching:
            return "Switching";
        case Screen::SwitchingReleased:
            return "SwitchingReleased";
    }
    // Reached only by a value outside the enum.
    return "?";
}

bool ScreenState::Allowed(Screen from, Screen to) {
    return kMoves[Index(from)][Index(to)];
}

ScreenState::ScreenState(bool& buttonPressed, bool& switchSequenceRunning, bool& paused)
    : buttonPressed_(buttonPressed), switchSequenceRunning_(switchSequenceRunning), pausedField_(paused) {
    // The outside fields agree with the state from construction on.
    Mirror();
}

bool ScreenState::Go(Screen next) {
    // A refused move leaves both the state and the mirrored fields untouched.
    if (!Allowed(screen_, next)) {
        engine::Log::Warning("Screens: refused the move from " + std::string(ScreenName(screen_)) + " to " +
                             std::string(ScreenName(next)));
        return false;
    }
    screen_ = next;
    Mirror();
    return true;
}

bool ScreenState::Take() {
    if (!TakesPress()) return false;
    Hold();
    return true;
}

bool ScreenState::TakeForSwitch() {
    if (!TakesPress()) return false;
    return Go(Screen::Switching);
}

void ScreenState::Hold() {
    // At most one of these two moves happens, since Busy does not match the second test; when
    // already held, neither does.
    if (screen_ == Screen::Ready) Go(Screen::Busy);
    if (screen_ == Screen::SwitchingReleased) Go(Screen::Switching);
}

void ScreenState::LetGo() {
    if (screen_ == Screen::Busy) Go(Screen::Ready);
    if (screen_ == Screen::Switching) Go(Screen::SwitchingReleased);
}

void ScreenState::EndSwitch() {
    // Every row of kMoves allows Ready, so this is not refused from any state.
    Go(Screen::Ready);
}

void ScreenState::SetPaused(bool paused) {
    paused_ = paused;
    Mirror();
}

void ScreenState::Mirror() {
    // SwitchingReleased counts as not pressed although the switch is still under way.
    buttonPressed_ = screen_ == Screen::Busy || screen_ == Screen::Switching;
    switchSequenceRunning_ = Switching();
    pausedField_ = paused_;
}
