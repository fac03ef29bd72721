// The screens' input state: every operation from every screen, the fields it keeps in step, the
// moves the table refuses, and a round of the real screens that never asks for a refused move.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/Log.h"
#include "game/ui/ScreenState.h"
#include "tests/ui/ScreenTestSupport.h"

namespace {

constexpr std::array kAll = {Screen::Ready, Screen::Busy, Screen::Switching, Screen::SwitchingReleased};

// The fields the screen controller had set by hand, for each screen.
struct Fields {
    bool buttonPressed;
    bool switchSequenceRunning;
};

Fields FieldsOf(Screen s) {
    switch (s) {
        case Screen::Ready:
            return {false, false};
        case Screen::Busy:
            return {true, false};
        case Screen::Switching:
            return {true, true};
        case Screen::SwitchingReleased:
            return {false, true};
    }
    return {};
}

struct Machine {
    bool buttonPressed = true;  // wrong on purpose: the state sets them at once
    bool switchSequenceRunning = true;
    bool paused = true;
    ScreenState state{buttonPressed, switchSequenceRunning, paused};

    // Reaches `s` through the operations the screens use.
    void Reach(Screen s) {
        switch (s) {
            case Screen::Ready:
                break;
            case Screen::Busy:
                state.Take();
                break;
            case Screen::Switching:
                state.TakeForSwitch();
                break;
            case Screen::SwitchingReleased:
                state.TakeForSwitch();
                state.LetGo();
                break;
        }
        ASSERT_EQ(state.screen(), s);
    }
    void ExpectFieldsFollow() const {
        const Fields f = FieldsOf(state.screen());
        EXPECT_EQ(buttonPressed, f.buttonPressed) << ScreenName(state.screen());
        EXPECT_EQ(switchSequenceRunning, f.switchSequenceRunning) << ScreenName(state.screen());
        EXPECT_EQ(paused, state.Paused());
    }
};

enum class Op { Take, TakeForSwitch, Hold, LetGo, EndSwitch };

struct Case {
    Screen from;
    Op op;
    Screen to;
    bool taken;  // what Take and TakeForSwitch answer
};

// What each press, lock and release of the screens does from each screen: a press is refused
// while the lock is held; a switch let go early goes on until it ends.
constexpr Case kCases[] = {
    {Screen::Ready, Op::Take, Screen::Busy, true},
    {Screen::Busy, Op::Take, Screen::Busy, false},
    {Screen::Switching, Op::Take, Screen::Switching, false},
    {Screen::SwitchingReleased, Op::Take, Screen::Switching, true},

    {Screen::Ready, Op::TakeForSwitch, Screen::Switching, true},
    {Screen::Busy, Op::TakeForSwitch, Screen::Busy, false},
    {Screen::Switching, Op::TakeForSwitch, Screen::Switching, false},
    {Screen::SwitchingReleased, Op::TakeForSwitch, Screen::Switching, true},

    {Screen::Ready, Op::Hold, Screen::Busy, true},
    {Screen::Busy, Op::Hold, Screen::Busy, true},
    {Screen::Switching, Op::Hold, Screen::Switching, true},
    {Screen::SwitchingReleased, Op::Hold, Screen::Switching, true},

    {Screen::Ready, Op::LetGo, Screen::Ready, true},
    {Screen::Busy, Op::LetGo, Screen::Ready, true},
    {Screen::Switching, Op::LetGo, Screen::SwitchingReleased, true},
    {Screen::SwitchingReleased, Op::LetGo, Screen::SwitchingReleased, true},

    {Screen::Ready, Op::EndSwitch, Screen::Ready, true},
    {Screen::Busy, Op::EndSwitch, Screen::Ready, true},
    {Screen::Switching, Op::EndSwitch, Screen::Ready, true},
    {Screen::SwitchingReleased, Op::EndSwitch, Screen::Ready, true},
};

TEST(ScreenState, EachOperationMovesAsTheLockDidAndTheFieldsFollow) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(ScreenName(c.from)) + " op " + std::to_string(static_cast<int>(c.op)));
        Machine m;
        m.ExpectFieldsFollow();
        m.Reach(c.from);
        bool taken = true;
        switch (c.op) {
            case Op::Take:
                taken = m.state.Take();
                break;
            case Op::TakeForSwitch:
                taken = m.state.TakeForSwitch();
                break;
            case Op::Hold:
                m.state.Hold();
                break;
            case Op::LetGo:
                m.state.LetGo();
                break;
            case Op::EndSwitch:
                m.state.EndSwitch();
                break;
        }
        EXPECT_EQ(m.state.screen(), c.to);
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(m.state.TakesPress(), !FieldsOf(c.to).buttonPressed);
        m.ExpectFieldsFollow();
    }
}

TEST(ScreenState, AMoveTheTableDoesNotAllowIsRefusedAndChangesNothing) {
    // Only a press taken from a free screen holds it: a held screen is never handed to a
    // switch, and a switch is let go only by the one holding it.
    const struct {
        Screen from, to;
    } refused[] = {
        {Screen::Ready, Screen::SwitchingReleased}, {Screen::Busy, Screen::Switching},
        {Screen::Busy, Screen::SwitchingReleased},  {Screen::Switching, Screen::Busy},
        {Screen::SwitchingReleased, Screen::Busy},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string(ScreenName(r.from)) + " to " + std::string(ScreenName(r.to)));
        EXPECT_FALSE(ScreenState::Allowed(r.from, r.to));
        Machine m;
        m.Reach(r.from);
        EXPECT_FALSE(m.state.Go(r.to));
        EXPECT_EQ(m.state.screen(), r.from);
        m.ExpectFieldsFollow();
    }
    // Staying put is no move, and every screen can end in Ready.
    for (Screen s : kAll) {
        EXPECT_TRUE(ScreenState::Allowed(s, s)) << ScreenName(s);
        EXPECT_TRUE(ScreenState::Allowed(s, Screen::Ready)) << ScreenName(s);
    }
}

TEST(ScreenState, PauseIsKeptBesideTheLockAndMirrored) {
    // The window losing focus pauses whatever holds the screens, and the pause card's Home takes
    // the switch while paused.
    for (Screen s : kAll) {
        Machine m;
        m.Reach(s);
        m.state.SetPaused(true);
        EXPECT_EQ(m.state.screen(), s);
        EXPECT_TRUE(m.paused);
        m.state.EndSwitch();
        EXPECT_TRUE(m.state.Paused());
        m.state.SetPaused(false);
        m.ExpectFieldsFollow();
    }
}

class ScreenStateRound : public screentest::ScreenFixture {};

// The shop, a crashed level, a Retry cut short by a tap, the pause card's Home: each holds the
// screens while it runs, lets them go at the end, and no step asks for a move the table refuses.
TEST_F(ScreenStateRound, EverySequenceHoldsTheScreensWhileItRunsAndNoneIsRefused) {
    const int refusedBefore = engine::Log::Count("Screens: refused");
    Run("seconds 1");
    ASSERT_EQ(Run("press OnPressStore"), "ok");
    EXPECT_EQ(Get("ActionManager.buttonPressed"), "true");
    Run("seconds 0.3");
    ASSERT_EQ(Run("press OnCloseStore"), "ok");
    EXPECT_EQ(Get("ActionManager.buttonPressed"), "true");
    Run("seconds 0.3");
    EXPECT_EQ(Get("ActionManager.buttonPressed"), "false");

    CrashANormalLevel();
    UntilLevelEndButtons();
    ASSERT_EQ(Run("press NextretryButton"), "ok");
    EXPECT_EQ(Get("ActionManager.buttonPressed"), "true");
    Run("frames 5");
    Run("key left");
    ASSERT_TRUE(FramesUntil([&] { return Is("GameplayManager.isPlaying"); }, 60 * 8));
    ASSERT_TRUE(FramesUntil([&] { return Is("PauseButton.activeInHierarchy"); }, 60 * 4));
    EXPECT_EQ(Get("ActionManager.buttonPressed"), "false");

    ASSERT_EQ(Run("press PauseButton"), "ok");
    EXPECT_EQ(Get("ActionManager.paused"), "true");
    ASSERT_EQ(Run("press pauseHomeButton"), "ok");
    EXPECT_EQ(Get("ActionManager.buttonPressed"), "true");
    ASSERT_TRUE(FramesUntil([&] { return Is("MenuPanel.active") && !Is("transitionPanel.active"); }, 60 * 4));
    Run("seconds 1");
    EXPECT_TRUE(FieldsAre({{"ActionManager.buttonPressed", "false"}, {"ActionManager.paused", "false"}}));
    EXPECT_EQ(engine::Log::Count("Screens: refused"), refusedBefore);
    // Free again: the menu's Play is taken.
    PlayUntilPlaying();
}

}  // namespace
