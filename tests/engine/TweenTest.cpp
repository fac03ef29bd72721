/*
 * Steps an engine by whole frames and checks what tweens have written to transforms, callbacks and
 * the tween pool at known moments. The frame arithmetic rests on 60 frames per second, so a 0.5 s
 * tween takes 30 frames. A tween is started through the Tweens functions, configured by chained
 * setters, and then advanced by Frames. The later tests look at lifetime: cancelling, destroyed
 * objects, and slots and curves that go back to the pool for the next tween.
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
    // Must stay above obj, whose initialiser creates the object in this engine's scene.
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
    // One row of the table: make starts a tween and returns it so the loop can attach a
    // completion, and read fetches the property it drives. Both are plain function pointers, so
    // the lambdas in the table cannot capture anything.
    struct Case {
        const char* name;
        Tween& (*make)(GameObject&);
        Vec3 (*read)(GameObject&);
        Vec3 end;
    };
    const Case cases[] = {
        {"Move",
         [](GameObject& g) -> Tween& {
             return Tweens::Move(g, {3, -7, 0}, 0.5f);
         },
         [](GameObject& g) { return g.transform().position(); },
         {3, -7, 0}},
        {"MoveX",
         [](GameObject& g) -> Tween& { return Tweens::MoveX(g, 2.5f, 0.5f); },
         [](GameObject& g) { return g.transform().position(); },
         {2.5f, 0, 0}},
        {"Scale OutBack",
         [](GameObject& g) -> Tween& {
             return Tweens::Scale(g, {1.3f, 0.7f, 1}, 0.5f).SetEase(Ease::OutBack);
         },
         [](GameObject& g) { return g.transform().localScale(); },
         {1.3f, 0.7f, 1}},
        {"ScaleY",
         [](GameObject& g) -> Tween& { return Tweens::ScaleY(g, 0.1f, 0.5f); },
         [](GameObject& g) { return g.transform().localScale(); },
         {1, 0.1f, 1}},
        {"RotateZ",
         [](GameObject& g) -> Tween& { return Tweens::RotateZ(g, -90, 0.5f); },
         [](GameObject& g) { return g.transform().rotation(); },
         {0, 0, -90}},
        {"RotateAround y",
         [](GameObject& g) -> Tween& {
             // 810 degrees is two full turns plus 90; the expected end keeps the whole angle
             // instead of wrapping it to 90.
             return Tweens::RotateAround(g, {0, 1, 0}, 810, 0.5f);
         },
         [](GameObject& g) { return g.transform().rotation(); },
         {0, 810, 0}},
    };
    for (const Case& c : cases) {
        // A fresh engine per row, so no row inherits a position, scale or running tween from the
        // one before.
        EngineFixture local;
        GameObject& g = local.engine.scene().CreateObject("G");
        bool done = false;
        c.make(g).SetOnComplete([&done] { done = true; });
        local.Frames(29);
        EXPECT_FALSE(done) << c.name;
        EXPECT_NE(c.read(g), c.end) << c.name << " still moving on frame 29";
        local.Frames(1);
        EXPECT_TRUE(done) << c.name << " completes on frame 30 (0.5 s)";
        // Compared exactly, without a tolerance: the last frame must land on the end value itself,
        // not on a rounded interpolation.
        EXPECT_EQ(c.read(g), c.end) << c.name;
    }
}

TEST_F(TweenFixture, OutBackOvershootsBeforeSettling) {
    float peak = 0;
    // The callback sees the eased value on each frame, so peak catches the overshoot above 1 that
    // the final value no longer shows.
    Tweens::Value(obj, 0.f, 1.f, 1.f, [&peak](float v) { peak = std::max(peak, v); }).SetEase(Ease::OutBack);
    f.Frames(60);
    EXPECT_GT(peak, 1.05f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutBack, 1), 1);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutBack, 0), 0);
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
}

TEST_F(TweenFixture, DelayAndStartValueAreTakenWhenTheTweenFirstMoves) {
    // The delay covers frames 1 to 30 and the move frames 31 to 60. The jump to x 4 on frame 10
    // falls within the delay, so the tween runs from 4 to 10 and stands at 7 on frame 45.
    Tweens::MoveX(obj, 10, 0.5f).SetDelay(0.5f);
    f.Frames(10);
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
    Tweens::Move(obj, {5, 5, 0}, 1).SetOnComplete([&] {
        done.push_back("move");
        // A completion that starts the next animation (a fade after a slide).
        Tweens::Value(obj, 0.f, 1.f, 0.2f, [](float) {}).SetOnComplete([&done] {
            done.push_back("follow-up");
        });
    });
    Tweens::DelayedCall(other, 2, [&] { done.push_back("delayed"); });
    // Has no completion and would never end by itself, so it adds nothing to done but still has to
    // be gone after the cancel.
    Tweens::Value(other, Color{1, 0, 0, 1}, Color{0, 0, 1, 1}, 1, [](Color) {}).SetLoopPingPong();
    f.Frames(5);
    // After 5 frames neither the 1 s move nor the 2 s call is due, so both entries in done come
    // from this cancel.
    Tweens::CancelAll(true);
    EXPECT_EQ(done.size(), 2u);
    EXPECT_TRUE(Tweens::IsTweening(obj)) << "the follow-up survives the cancel";
    EXPECT_FALSE(Tweens::IsTweening(other));
    // The follow-up lasts 0.2 s, which is 12 frames.
    f.Frames(12);
    EXPECT_EQ(done.back(), "follow-up");
    EXPECT_EQ(f.engine.tweens().activeCount(), 0);
}

TEST_F(TweenFixture, CancelWithoutCompletionAndDroppedWhenTheObjectIsGone) {
    int completions = 0;
    TweenId id = Tweens::MoveX(obj, 3, 1).SetOnComplete([&] { ++completions; });
    Tweens::ScaleX(obj, 2, 1).SetOnComplete([&] { ++completions; });
    f.Frames(2);
    // Stops just the move; the scale tween on the same object keeps running, so the object still
    // counts as tweening.
    Tweens::Cancel(id);
    EXPECT_FALSE(Tweens::IsTweening(id));
    EXPECT_TRUE(Tweens::IsTweening(obj));
    // The scale tween is dropped along with its object, and its completion is not run.
    Destroy(obj);
    f.Frames(2);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(f.engine.tweens().activeCount(), 0);
    EXPECT_FALSE(Tweens::Get(id).isAlive()) << "a stale id gives an inert tween";
}

TEST_F(TweenFixture, PingPongColourGoesBackAndForthEndlessly) {
    std::vector<float> red;
    Tweens::Value(obj, Color{0, 0, 0, 1}, Color{1, 0, 0, 1}, 0.5f, [&red](Color c) {
        red.push_back(c.r);
    }).SetLoopPingPong();
    f.Frames(120);
    ASSERT_EQ(red.size(), 120u);
    // Index n holds the value of frame n + 1, and a leg takes 30 frames, so index 29 ends the
    // first leg and index 44 is half-way through the way back.
    EXPECT_FLOAT_EQ(red[29], 1);  // end of the first leg
    EXPECT_FLOAT_EQ(red[59], 0);  // back at the start
    EXPECT_FLOAT_EQ(red[89], 1);
    EXPECT_NEAR(red[44], 0.5f, 1e-4);
    EXPECT_TRUE(Tweens::IsTweening(obj));
}

TEST_F(TweenFixture, BezierMovesEvenlyByArcLengthAndFacesAlongThePath) {
    // A curve whose parameter speed is very uneven: controls bunched at the start.
    std::array<Vec3, 4> pts = {Vec3{0, 0}, Vec3{0, 0}, Vec3{0, 0},
                               Vec3{10, 0}};  // start, c-end, c-start, end
    // With three points at the origin the curve is x = 10t³, so using time directly as t would
    // give only 1.25 at half time instead of 5.
    Tweens::MoveBezier(obj, pts, 1, true);
    f.Frames(30);
    EXPECT_NEAR(obj.transform().position().x, 5, 0.1) << "half the time, half the length";
    f.Frames(30);
    EXPECT_EQ(obj.transform().position(), Vec3(10, 0, 0));
    // The direction of a quarter circle-like curve: heading up first, right at the end.
    EngineFixture g;
    GameObject& car = g.engine.scene().CreateObject("Car");
    // In this point order the curve leaves towards (0, 5), straight up, and arrives from (0, 10),
    // heading right. A rotation of 0 faces right and 90 faces up.
    std::array<Vec3, 4> arc = {Vec3{0, 0}, Vec3{0, 10}, Vec3{0, 5}, Vec3{10, 10}};
    Tweens::MoveBezier(car, arc, 1, true);
    g.Frames(1);
    EXPECT_NEAR(car.transform().rotationZ(), 90, 5);
    g.Frames(59);
    EXPECT_NEAR(car.transform().rotationZ(), 0, 5);
}

TEST_F(TweenFixture, SlotsAreReusedSoWarmPlayDoesNotGrowThePool) {
    const std::array<Vec3, 4> pts = {Vec3{0, 0}, Vec3{0, 10}, Vec3{0, 5}, Vec3{10, 10}};
    for (int round = 0; round < 5; ++round) {
        // Each round has 50 + 10 = 60 tweens alive at once, which fits in 64 slots; without reuse
        // five rounds would need 300.
        for (int i = 0; i < 50; ++i) Tweens::MoveX(obj, float(i), 0.1f);
        for (int i = 0; i < 10; ++i) Tweens::MoveBezier(obj, pts, 0.1f, false);
        // 0.1 s is 6 frames, so after 7 every tween of the round has ended and released its slot.
        f.Frames(7);
    }
    EXPECT_EQ(f.engine.tweens().activeCount(), 0);
    EXPECT_EQ(f.engine.tweens().slotCount(), 64u) << "one chunk served every round";
    EXPECT_EQ(f.engine.tweens().pathCount(), 10u) << "only path tweens take a curve, and give it back";
}

TEST_F(TweenFixture, ATweenInAReusedSlotKeepsNothingOfTheOneBefore) {
    bool firstDone = false, secondDone = false;
    // Sets a delay, an easing, a loop and a completion, so that anything left in the slot would
    // show in the second tween.
    TweenId first =
        Tweens::MoveX(obj, 5, 1).SetDelay(2).SetEase(Ease::OutBack).SetLoopPingPong().SetOnComplete([&] {
            firstDone = true;
        });
    Tweens::Cancel(first);
    TweenId second = Tweens::MoveX(obj, 3, 0.5f).SetOnComplete([&] { secondDone = true; });
    EXPECT_NE(first, second);
    EXPECT_FALSE(Tweens::IsTweening(first)) << "the old id stays dead in its reused slot";
    f.Frames(15);
    // Half of the 30 frames gives half of 3; a leftover delay of 2 s would still hold x at 0.
    EXPECT_FLOAT_EQ(obj.transform().position().x, 1.5f) << "no delay, no easing left over";
    f.Frames(15);
    EXPECT_TRUE(secondDone) << "ends once, no ping-pong left over";
    EXPECT_FALSE(firstDone);
    EXPECT_EQ(obj.transform().position().x, 3);
}

}  // namespace
