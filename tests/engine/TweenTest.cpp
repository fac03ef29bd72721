/*
 * Checks that tweens keep time in whole frames, finish on the exact value and clean up after
 * themselves. Tests start tweens on a scene object, run a set number of frames and compare the
 * object's transform or the values passed to a callback. A frame lasts 1/60 s, so 0.5 s is 30
 * frames, and the frame counts below follow from that. Tweens are addressed by object or by id,
 * and the pool behind them reuses its slots, which is why stale ids and pool counts are tested
 * too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineFixture;

namespace {

struct TweenFixture : ::testing::Test {
    EngineFixture f;
    GameObject& obj = f.engine.scene().CreateObject("Obj");
    // Frames until done() holds, at most `limit`; returns the frame count at that point.
    template <class F>
    uint64_t RunUntil(F done, int limit = 1000) {
        for (int i = 0; i < limit && !done(); ++i) f.Frames(1);
        return f.engine.frameCount();
    }
};

TEST_F(TweenFixture, EndsOnTheExactFrameWithTheExactEndValue) {
    struct Case {
        const char* name;
        Tween& (*make)(GameObject&);
        Vec3 (*read)(GameObject&);
        Vec3 end;
    };
    const Case cases[] = {
        {"Move",
         [](GameObject& g) -> Tween& {
             return Tweens::ToPosition(g, {3, -7, 0}, 0.5f);
         },
         [](GameObject& g) { return g.transform().position(); },
         {3, -7, 0}},
        {"MoveX",
         [](GameObject& g) -> Tween& { return Tweens::ToX(g, 2.5f, 0.5f); },
         [](GameObject& g) { return g.transform().position(); },
         {2.5f, 0, 0}},
        {"Scale OutBack",
         [](GameObject& g) -> Tween& {
             return Tweens::ToScale(g, {1.3f, 0.7f, 1}, 0.5f).Eased(Ease::OutBack);
         },
         [](GameObject& g) { return g.transform().localScale(); },
         {1.3f, 0.7f, 1}},
        {"ScaleY",
         [](GameObject& g) -> Tween& { return Tweens::ToScaleY(g, 0.1f, 0.5f); },
         [](GameObject& g) { return g.transform().localScale(); },
         {1, 0.1f, 1}},
        {"RotateZ",
         [](GameObject& g) -> Tween& { return Tweens::ToAngleZ(g, -90, 0.5f); },
         [](GameObject& g) { return g.transform().rotation(); },
         {0, 0, -90}},
        {"RotateAround y",
         [](GameObject& g) -> Tween& {
             // 810 degrees is two full turns and 90 more; the end value must read 810, not the
             // equal angle 90.
             return Tweens::TurnAbout(g, {0, 1, 0}, 810, 0.5f);
         },
         [](GameObject& g) { return g.transform().rotation(); },
         {0, 810, 0}},
    };
    for (const Case& c : cases) {
        // A new engine for each case starts the object from its default transform, with nothing
        // left from the case before.
        EngineFixture local;
        GameObject& g = local.engine.scene().CreateObject("G");
        bool done = false;
        c.make(g).Then([&done] { done = true; });
        // 29 frames are 0.483 s, just short of the 0.5 s duration; the next frame reaches it. The
        // end is then compared with exact equality, so a tween has to land on the value itself and
        // not near it.
        local.Frames(29);
        EXPECT_FALSE(done) << c.name;
        EXPECT_NE(c.read(g), c.end) << c.name << " still moving on frame 29";
        local.Frames(1);
        EXPECT_TRUE(done) << c.name << " completes on frame 30 (0.5 s)";
        EXPECT_EQ(c.read(g), c.end) << c.name;
    }
}

TEST_F(TweenFixture, OutBackOvershootsBeforeSettling) {
    float peak = 0;
    Tweens::Blend(obj, 0.f, 1.f, 1.f, [&peak](float v) { peak = std::max(peak, v); }).Eased(Ease::OutBack);
    f.Frames(60);
    EXPECT_GT(peak, 1.05f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutBack, 1), 1);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutBack, 0), 0);
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
}

TEST_F(TweenFixture, DelayAndStartValueAreTakenWhenTheTweenFirstMoves) {
    Tweens::ToX(obj, 10, 0.5f).Delayed(0.5f);
    f.Frames(10);
    // The delay is 30 frames. Had the tween read its start when created, at x 0, the value 15
    // frames after the delay would be 5; read when it first moves, it is 4 + (10 - 4) / 2 = 7.
    obj.transform().SetPosition({4, 0, 0});  // moved by someone else during the delay
    f.Frames(20);
    EXPECT_FLOAT_EQ(obj.transform().position().x, 4) << "not started yet";
    f.Frames(15);
    EXPECT_NEAR(obj.transform().position().x, 7, 1e-4) << "half-way from where it was at the start";
    f.Frames(15);
    EXPECT_FLOAT_EQ(obj.transform().position().x, 10);
}

TEST_F(TweenFixture, CancelAllRunsEveryCompletionAndLeavesTweensStartedByThem) {
    GameObject& other = f.engine.scene().CreateObject("Other");
    std::vector<std::string> done;
    Tweens::ToPosition(obj, {5, 5, 0}, 1).Then([&] {
        done.push_back("move");
        // A completion that starts the next animation (a fade after a slide).
        Tweens::Blend(obj, 0.f, 1.f, 0.2f, [](float) {}).Then([&done] { done.push_back("follow-up"); });
    });
    Tweens::CallAfter(other, 2, [&] { done.push_back("delayed"); });
    Tweens::Blend(other, Color{1, 0, 0, 1}, Color{0, 0, 1, 1}, 1, [](Color) {}).PingPong();
    f.Frames(5);
    // Five frames in, all three tweens still run. Passing true asks for the completions, so "move"
    // and "delayed" are both recorded, while the tween that "move" starts during this call must
    // not be stopped by it.
    Tweens::StopAll(true);
    EXPECT_EQ(done.size(), 2u);
    EXPECT_TRUE(Tweens::IsAnimating(obj)) << "the follow-up survives the cancel";
    EXPECT_FALSE(Tweens::IsAnimating(other));
    f.Frames(12);
    EXPECT_EQ(done.back(), "follow-up");
    EXPECT_EQ(f.engine.tweens().activeCount(), 0);
}

TEST_F(TweenFixture, CancelWithoutCompletionAndDroppedWhenTheObjectIsGone) {
    int completions = 0;
    TweenId id = Tweens::ToX(obj, 3, 1).Then([&] { ++completions; });
    Tweens::ToScaleX(obj, 2, 1).Then([&] { ++completions; });
    f.Frames(2);
    Tweens::Stop(id);
    EXPECT_FALSE(Tweens::IsAnimating(id));
    EXPECT_TRUE(Tweens::IsAnimating(obj));
    // The scale tween is still running here; destroying its object drops it without calling its
    // completion.
    Destroy(obj);
    f.Frames(2);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(f.engine.tweens().activeCount(), 0);
    EXPECT_FALSE(Tweens::Get(id).isAlive()) << "a stale id gives an inert tween";
}

TEST_F(TweenFixture, PingPongColourGoesBackAndForthEndlessly) {
    std::vector<float> red;
    Tweens::Blend(obj, Color{0, 0, 0, 1}, Color{1, 0, 0, 1}, 0.5f, [&red](Color c) {
        red.push_back(c.r);
    }).PingPong();
    f.Frames(120);
    // One callback per frame, so index n holds the value after frame n + 1: 29 ends the first
    // 30-frame leg and 44 is half-way back.
    ASSERT_EQ(red.size(), 120u);
    EXPECT_FLOAT_EQ(red[29], 1);  // end of the first leg
    EXPECT_FLOAT_EQ(red[59], 0);  // back at the start
    EXPECT_FLOAT_EQ(red[89], 1);
    EXPECT_NEAR(red[44], 0.5f, 1e-4);
    EXPECT_TRUE(Tweens::IsAnimating(obj));
}

TEST_F(TweenFixture, BezierMovesEvenlyByArcLengthAndFacesAlongThePath) {
    // A curve whose parameter speed is very uneven: controls bunched at the start.
    std::array<Vec3, 4> pts = {Vec3{0, 0}, Vec3{0, 0}, Vec3{0, 0},
                               Vec3{10, 0}};  // start, c-end, c-start, end
    // With both controls at the start, x is 10 t^3, so moving by the plain parameter would give
    // 1.25 after half the time instead of 5.
    Tweens::AlongCurve(obj, pts, 1, true);
    f.Frames(30);
    EXPECT_NEAR(obj.transform().position().x, 5, 0.1) << "half the time, half the length";
    f.Frames(30);
    EXPECT_EQ(obj.transform().position(), Vec3(10, 0, 0));
    // The direction of a quarter circle-like curve: heading up first, right at the end.
    EngineFixture g;
    GameObject& car = g.engine.scene().CreateObject("Car");
    // The second point shapes the end and the third the start. The curve leaves towards (0, 5),
    // which is 90 degrees, and arrives from (0, 10), which is 0; with the two swapped it would
    // arrive at about 27 degrees.
    std::array<Vec3, 4> arc = {Vec3{0, 0}, Vec3{0, 10}, Vec3{0, 5}, Vec3{10, 10}};
    Tweens::AlongCurve(car, arc, 1, true);
    g.Frames(1);
    EXPECT_NEAR(car.transform().rotationZ(), 90, 5);
    g.Frames(59);
    EXPECT_NEAR(car.transform().rotationZ(), 0, 5);
}

TEST_F(TweenFixture, SlotsAreReusedSoWarmPlayDoesNotGrowThePool) {
    const std::array<Vec3, 4> pts = {Vec3{0, 0}, Vec3{0, 10}, Vec3{0, 5}, Vec3{10, 10}};
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 50; ++i) Tweens::ToX(obj, float(i), 0.1f);
        for (int i = 0; i < 10; ++i) Tweens::AlongCurve(obj, pts, 0.1f, false);
        // 0.1 s is 6 frames, so all 60 tweens of a round are over after 7 and the next round can
        // take their slots. Without reuse the five rounds would need 300.
        f.Frames(7);
    }
    EXPECT_EQ(f.engine.tweens().activeCount(), 0);
    EXPECT_EQ(f.engine.tweens().slotCount(), 64u) << "one chunk served every round";
    EXPECT_EQ(f.engine.tweens().pathCount(), 10u) << "only path tweens take a curve, and give it back";
}

TEST_F(TweenFixture, ATweenInAReusedSlotKeepsNothingOfTheOneBefore) {
    bool firstDone = false, secondDone = false;
    TweenId first =
        Tweens::ToX(obj, 5, 1).Delayed(2).Eased(Ease::OutBack).PingPong().Then([&] { firstDone = true; });
    Tweens::Stop(first);
    // Takes the slot just freed. With the earlier 2 s delay kept, x would still be 0 after 15
    // frames; without it, linear motion gives 3 * 0.5 = 1.5.
    TweenId second = Tweens::ToX(obj, 3, 0.5f).Then([&] { secondDone = true; });
    EXPECT_NE(first, second);
    EXPECT_FALSE(Tweens::IsAnimating(first)) << "the old id stays dead in its reused slot";
    f.Frames(15);
    EXPECT_FLOAT_EQ(obj.transform().position().x, 1.5f) << "no delay, no easing left over";
    f.Frames(15);
    EXPECT_TRUE(secondDone) << "ends once, no ping-pong left over";
    EXPECT_FALSE(firstDone);
    EXPECT_EQ(obj.transform().position().x, 3);
}

}  // namespace
