/*
 * Pins down when coroutine routines start, resume and die by stepping a test engine through frames
 * of 1/60 second and checking frame numbers, logs or counters. Each test starts a routine on a
 * host object, advances frames, then looks at what the body wrote through pointers to the test's
 * locals, so those locals must stay alive as long as the routine can run. The timing tests record
 * frame numbers, while the stopping tests pair a tick count with a live count to tell a routine
 * that is merely not resumed from one whose coroutine frame is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineFixture;

namespace {

// Marks each step with the frame it ran in.
Routine Steps(std::vector<uint64_t>* frames, int n, double wait) {
    for (int i = 0; i < n; ++i) {
        frames->push_back(Time::frameCount());
        co_await WaitSeconds{wait};
    }
    // Records the frame of the last resume, so n waits leave n + 1 entries.
    frames->push_back(Time::frameCount());
}

TEST(Routines, StartRunsToTheFirstWaitAndZeroWaitLastsOneFrame) {
    EngineFixture f;
    std::vector<uint64_t> frames;
    GameObject& host = f.engine.scene().CreateObject("Host");
    RoutineHandle h = StartRoutine(host, Steps(&frames, 3, 0));
    EXPECT_EQ(frames, (std::vector<uint64_t>{0})) << "ran at once, before any frame";
    EXPECT_TRUE(IsRoutineRunning(h));
    // Each zero wait costs one frame. The third resume leaves the loop, pushes 3 and finishes, so
    // the handle stops running within these frames.
    f.Frames(3);
    EXPECT_EQ(frames, (std::vector<uint64_t>{0, 1, 2, 3}));
    EXPECT_FALSE(IsRoutineRunning(h));
}

TEST(Routines, WaitSecondsCountsFrameTime) {
    struct Case {
        double seconds;
        uint64_t resumeFrame;  // started before frame 1
    };
    // A wait ends on the first frame whose elapsed time covers it: 0.31 s is 18.6 frames, so it
    // resumes on 19. Exact multiples such as 0.3 s (18 frames) must not slip to the next frame
    // through rounding.
    for (Case c : {Case{1.0 / 60, 1}, Case{0.5, 30}, Case{1.0, 60}, Case{0.3, 18}, Case{0.31, 19}}) {
        EngineFixture f;
        std::vector<uint64_t> frames;
        StartRoutine(f.engine.scene().CreateObject("Host"), Steps(&frames, 1, c.seconds));
        // The two spare frames let a slightly late resume show up as a wrong frame number instead
        // of a missing entry.
        f.Frames(int(c.resumeFrame) + 2);
        ASSERT_EQ(frames.size(), 2u) << c.seconds;
        EXPECT_EQ(frames[1], c.resumeFrame) << "WaitSeconds(" << c.seconds << ")";
    }
}

TEST(Routines, ConditionsAreCheckedOncePerFrameAndHeldOnesDoNotWait) {
    EngineFixture f;
    bool gate = true;
    std::vector<std::string> log;
    auto body = [](bool* g, std::vector<std::string>* out) -> Routine {
        co_await WaitWhile{[g] { return *g; }};
        out->push_back("while@" + std::to_string(Time::frameCount()));
        co_await WaitUntil{[] { return true; }};  // already true: no wait
        out->push_back("until@" + std::to_string(Time::frameCount()));
    };
    StartRoutine(f.engine.scene().CreateObject("Host"), body(&gate, &log));
    f.Frames(3);
    EXPECT_TRUE(log.empty());
    // Changed between frames, so the check in frame 4 is the first to see it. Both log entries
    // then carry 4, because the second condition already holds.
    gate = false;
    f.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"while@4", "until@4"}));
}

TEST(Routines, NestedRoutineRunsToCompletionBeforeTheCallerGoesOn) {
    EngineFixture f;
    std::vector<std::string> log;
    auto child = [](std::vector<std::string>* out) -> Routine {
        out->push_back("child start");
        co_await WaitFrame{};
        out->push_back("child end");
    };
    // The captured child lives in this closure, not in the coroutine frame, so the closure must
    // outlive the routine.
    auto parent = [child](std::vector<std::string>* out) -> Routine {
        out->push_back("parent start");
        co_await child(out);
        out->push_back("parent end");
    };
    StartRoutine(f.engine.scene().CreateObject("Host"), parent(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    f.Frames(1);
    // The child's end resumes the parent in the same frame; awaiting a nested routine adds no
    // frame of its own.
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

struct Counted {
    int* alive;
    explicit Counted(int* a) : alive(a) { ++*alive; }
    ~Counted() { --*alive; }
};

Routine Forever(int* ticks, int* alive) {
    Counted guard(alive);  // destroyed with the frame
    for (;;) {
        co_await WaitFrame{};
        ++*ticks;
    }
}

TEST(Routines, DeactivatingOrDestroyingTheHostStopsForGood) {
    struct Case {
        const char* what;
        void (*act)(GameObject& host, GameObject& root);
    };
    const Case cases[] = {
        {"host deactivated", [](GameObject& h, GameObject&) { h.SetShown(false); }},
        {"parent deactivated", [](GameObject&, GameObject& r) { r.SetShown(false); }},
        {"host destroyed", [](GameObject& h, GameObject&) { Destroy(h); }},
    };
    for (const Case& c : cases) {
        // Declared outside the inner block so they outlive the engine, whose teardown could still
        // destroy a routine that points to them.
        int ticks = 0, alive = 0;
        {
            EngineFixture f;
            GameObject& root = f.engine.scene().CreateObject("Root");
            GameObject& host = f.engine.scene().CreateObject("Host", &root);
            StartRoutine(host, Forever(&ticks, &alive));
            // Starting only reaches the first wait, so two frames give exactly two ticks.
            f.Frames(2);
            ASSERT_EQ(ticks, 2) << c.what;
            c.act(host, root);
            EXPECT_EQ(alive, 0) << c.what << ": the frame is destroyed at once";
            // Both objects are shown again because either may have been hidden, which proves that
            // a stopped routine does not restart.
            if (!host.IsDestroyed()) {
                host.SetShown(true);
                root.SetShown(true);
            }
            f.Frames(3);
            EXPECT_EQ(ticks, 2) << c.what << ": never resumes, even when active again";
        }
    }
}

TEST(Routines, DisablingTheComponentDoesNotStopItsRoutine) {
    EngineFixture f;
    int ticks = 0, alive = 0;
    // An empty component is enough: the test needs only an enabled state separate from the host's.
    struct Owner : Component {};
    GameObject& host = f.engine.scene().CreateObject("Host");
    Owner& owner = host.AddComponent<Owner>();
    owner.StartRoutine(Forever(&ticks, &alive));
    owner.SetEnabled(false);
    f.Frames(2);
    EXPECT_EQ(ticks, 2);
    owner.StopAllRoutines();
    EXPECT_EQ(alive, 0);
}

TEST(Routines, ARoutineMayDeactivateItsOwnHost) {
    EngineFixture f;
    int after = 0;
    auto body = [](GameObject* host, int* afterStop) -> Routine {
        co_await WaitFrame{};
        host->SetShown(false);  // kills this routine once it suspends
        ++*afterStop;
        co_await WaitFrame{};
        ++*afterStop;
    };
    GameObject& host = f.engine.scene().CreateObject("Host");
    StartRoutine(host, body(&host, &after));
    f.Frames(3);
    // The body runs on past SetShown to its next wait, giving 1; the second increment is never
    // reached.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(f.engine.routines().runningCount(), 0);
}

TEST(Routines, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
    EngineFixture f;
    int ticks = 0, alive = 0;
    GameObject& host = f.engine.scene().CreateObject("Sleeper");
    host.SetShown(false);
    RoutineHandle h = StartRoutine(host, Forever(&ticks, &alive));
    EXPECT_FALSE(h.valid());
    // The guard in Forever would have raised this count, so zero shows no body is left alive.
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(Log::Contains("'Sleeper' is inactive"));
}

}  // namespace
