/*
 * Steps an engine frame by frame to check timed changes of position, scale and colour: where they
 * end, how long they take and when completion is reported. A component on one object runs the
 * routine while another object is changed, so the runner can be hidden without touching the
 * target.
 */
#include "game/core/AllLerp.h"

#include <gtest/gtest.h>

#include "engine/Ui.h"
#include "tests/support/EngineFixture.h"

namespace {

struct AllLerpTest : ::testing::Test {
    testsupport::EngineFixture bare{{.seed = 7}};
    // The engine must be declared before these members, since they are initialised in order and
    // made in its scene.
    AllLerp& lerp = bare.scene().CreateObject("AllLerp").AddComponent<AllLerp>();
    engine::GameObject& host = bare.scene().CreateObject("Host");
    engine::GameObject& target = bare.scene().CreateObject("Target");

    float X() const { return target.transform().position().x; }
};

TEST_F(AllLerpTest, MoveLastsTimeOverSpeedAndLandsExactlyOnTheEnd) {
    int callbacks = 0;
    // time 2 at speed 2: one second.
    host.AddComponent<engine::Component>().StartRoutine(lerp.MoveLerpWithCallback(
        0, target, {0, 0, 0}, {10, 0, 0}, 2, 2, 0, [&](bool done) { callbacks += done ? 1 : 0; }));
    EXPECT_EQ(X(), 0) << "a wait of 0 still lasts until the next frame";

    float previous = 0;
    int frames = 0;
    // The limit of 200 frames ends the loop if the target never reaches 10.
    while (X() < 10 && frames < 200) {
        bare.Frames(1);
        ++frames;
        EXPECT_GE(X(), previous);
        EXPECT_LE(X(), 10);
        previous = X();
    }
    EXPECT_EQ(X(), 10);
    EXPECT_NEAR(frames, 61, 1);  // the wait frame plus 60 steps of 1/60 s
    EXPECT_EQ(callbacks, 0) << "completion comes one frame after the end value";
    // The first of these frames completes the move; the other two show that the callback is not
    // repeated.
    bare.Frames(3);
    EXPECT_EQ(X(), 10);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(AllLerpTest, ZeroTimeAppliesTheEndAtOnceAndCompletesTheNextFrame) {
    int completions = 0;
    host.AddComponent<engine::Component>().StartRoutine(
        lerp.ScaleLerp(0, target, {1, 1}, {0, 0}, 0, 4, [&] { ++completions; }));
    bare.Frames(1);  // the wait
    EXPECT_EQ(target.transform().localScale().x, 0);
    EXPECT_EQ(target.transform().localScale().y, 0);
    EXPECT_EQ(completions, 0);
    bare.Frames(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(AllLerpTest, ColorKeepsTheColourFromTheStartThroughTheWait) {
    engine::Image& image = target.AddComponent<engine::Image>();
    image.color = engine::Color{0.2f, 0.4f, 0.6f, 0.5f};
    // Half a second of waiting and 0.5 / 0.5 = 1 second of fading take about 90 frames, so 120 are
    // enough.
    host.AddComponent<engine::Component>().StartRoutine(lerp.ColorLerp(0.5f, image, 0, 1, 0.5f, 0.5f));
    image.color = engine::Color{1, 0, 0, 1};  // changed during the wait
    bare.Frames(120);
    EXPECT_FLOAT_EQ(image.color.r, 0.2f);
    EXPECT_FLOAT_EQ(image.color.g, 0.4f);
    EXPECT_FLOAT_EQ(image.color.b, 0.6f);
    EXPECT_FLOAT_EQ(image.color.a, 1.0f);
}

TEST_F(AllLerpTest, DeactivatedRunnerNeverCompletes) {
    int completions = 0;
    // The change lasts 0.5 / 1 = 0.5 second, about 30 frames, so the 60 frames after hiding would
    // be ample if the routine still ran.
    host.AddComponent<engine::Component>().StartRoutine(
        lerp.ScaleLerpWithCallback(0, target, {1, 1}, {0, 0}, 0.5f, 1, [&](bool) { ++completions; }));
    bare.Frames(5);
    host.SetShown(false);
    bare.Frames(60);
    EXPECT_EQ(completions, 0);
    EXPECT_GT(target.transform().localScale().x, 0);
}

}  // namespace
