// Swipe recognition from the mouse and the first finger, through the real frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/player/TouchScript.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::InputState;
using engine::Vec2;

// Every test in the suite runs once for each value, so one list of steps checks both input paths.
enum class Pointer { Mouse, Touch };

// One frame of input and the swipe flag expected after it. The default Step{} is an idle frame
// that expects no flag.
struct Step {
    enum Kind { Down, Move, Up, Idle } kind = Idle;
    // Absolute, not added up: Move(60, 0) followed by Move(140, 0) is a drag of 80 px more, not
    // 140. Positive y is up.
    Vec2 offset{};      // from the press point
    int finger = 0;     // touch only
    char expect = '-';  // the swipe seen in this frame: L, R, U, D or - for none
};

struct SwipeCase {
    std::string name;
    std::vector<Step> steps;
    bool touchOnly = false;
};

// Far enough from zero that the largest offset used, (-400, -300), still lands at (140, 660).
constexpr Vec2 kCentre{540, 960};

class TouchScriptTest : public ::testing::TestWithParam<Pointer> {
protected:
    // Must stay declared before `engine`, which is bound to a member of it during construction.
    testsupport::EngineFixture f;
    engine::Engine& engine = f.engine;
    TouchScript* touch = nullptr;

    void SetUp() override { touch = &engine.scene().CreateObject("TouchScript").AddComponent<TouchScript>(); }

    // Hands the input to the fixture, then runs exactly one frame, so the flags read afterwards
    // belong to this step. The lambda copies the step and the pointer kind, so it does not depend
    // on this call's locals.
    void Play(const Step& step) {
        const Pointer pointer = GetParam();
        f.NextInput([pointer, step](InputState& in) {
            const Vec2 at = kCentre + step.offset;
            if (pointer == Pointer::Mouse) {
                // An idle mouse frame leaves the position and button as they were, so a held
                // button stays held.
                if (step.kind == Step::Idle) return;
                in.SetMousePosition(at);
                if (step.kind == Step::Down) in.SetMouseButton(0, true);
                if (step.kind == Step::Up) in.SetMouseButton(0, false);
                return;
            }
            switch (step.kind) {
                case Step::Down:
                    in.TouchBegan(step.finger, at);
                    break;
                case Step::Move:
                    in.TouchMoved(step.finger, at);
                    break;
                case Step::Up:
                    in.TouchEnded(step.finger, at);
                    break;
                case Step::Idle:
                    break;
            }
        });
        engine.Frame(1.0f / 60.0f);
    }

    // Folds the four flags into one character. No step expects '!', so two flags in one frame fail
    // whatever the step.
    char Seen() const {
        std::string flags;
        if (touch->swipeLeft) flags += 'L';
        if (touch->swipeRight) flags += 'R';
        if (touch->swipeUp) flags += 'U';
        if (touch->swipeDown) flags += 'D';
        if (flags.size() > 1) return '!';  // never more than one flag in a frame
        return flags.empty() ? '-' : flags[0];
    }
};

Step Down(int finger = 0) {
    return {Step::Down, {}, finger, '-'};
}
// `expect` comes before `finger`, so a move of another finger has to spell out its '-' as well.
Step Move(float dx, float dy, char expect = '-', int finger = 0) {
    return {Step::Move, {dx, dy}, finger, expect};
}
Step Up(float dx = 0, float dy = 0) {
    return {Step::Up, {dx, dy}, 0, '-'};
}

// The distance is the length of the drag, not its larger axis: (40, 40) is about 56.6 px and
// swipes, although neither axis reaches 50, while (50, 0) does not. On a tie between the axes
// vertical wins.
const std::vector<SwipeCase> kCases = {
    {"exactly 50 px is not a swipe", {Down(), Move(50, 0), Move(0, -50), Up(0, -50)}},
    {"just over 50 px swipes before the release", {Down(), Move(50.5f, 0, 'R'), Up(50.5f, 0)}},
    {"equal parts up-right count as vertical", {Down(), Move(40, 40, 'U'), Up(40, 40)}},
    {"equal parts down-left count as vertical", {Down(), Move(-40, -40, 'D'), Up(-40, -40)}},
    {"straight up", {Down(), Move(0, 60, 'U'), Up(0, 60)}},
    {"straight right", {Down(), Move(60, 0, 'R'), Up(60, 0)}},
    {"straight left", {Down(), Move(-60, 0, 'L'), Up(-60, 0)}},
    {"mostly down", {Down(), Move(30, -55, 'D'), Up(30, -55)}},
    {"a short press is no swipe", {Down(), Move(20, 10), Up(20, 10)}},
    {"one swipe per press, the next press swipes again",
     {Down(), Move(60, 0, 'R'), Move(140, 0), Move(300, 40), Up(300, 40), Down(), Move(0, -70, 'D'),
      Up(0, -70)}},
    {"a second finger is ignored while the first is down",
     {Down(0), {Step::Down, {-300, -300}, 1, '-'}, Move(-400, -300, '-', 1), Move(60, 0, 'R', 0)},
     true},
};

// All cases share one component, so state left by one would leak into the next; the idle, release
// and idle frames at the end prevent that.
TEST_P(TouchScriptTest, SwipeFlagsFollowTheDrag) {
    for (const SwipeCase& c : kCases) {
        if (c.touchOnly && GetParam() != Pointer::Touch) continue;
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            Play(c.steps[i]);
            EXPECT_EQ(Seen(), c.steps[i].expect) << "step " << i;
        }
        // A frame later every flag is down again: each lasts exactly one frame.
        Play(Step{});
        EXPECT_EQ(Seen(), '-');
        // Let go of anything still held before the next case.
        Play(Up());
        Play(Step{});
    }
}

// The tap flags rise on the press itself, not on the release.
TEST_P(TouchScriptTest, TapSetsOnlyTheTapFlags) {
    Play(Down());
    EXPECT_TRUE(touch->tap);
    EXPECT_TRUE(touch->tap_two);
    Play(Step{});
    EXPECT_FALSE(touch->tap) << "tap lasts one frame";
    if (GetParam() == Pointer::Mouse) {
        EXPECT_TRUE(touch->tap_two) << "tap_two lasts while the mouse stays on the press point";
    }
    // The release happens on the press point, so tap_two falls because of the release and not
    // because of a drag.
    Play(Up());
    EXPECT_FALSE(touch->tap_two);
    EXPECT_EQ(Seen(), '-');
}

INSTANTIATE_TEST_SUITE_P(Pointers, TouchScriptTest, ::testing::Values(Pointer::Mouse, Pointer::Touch),
                         [](const auto& info) { return info.param == Pointer::Mouse ? "Mouse" : "Touch"; });

}  // namespace
