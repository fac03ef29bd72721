// The small scene behaviours: flying pickup, timed remover, blinking text, menu trigger, effects.
#include <gtest/gtest.h>

#include <string>

#include "engine/Render.h"
#include "engine/Ui.h"
#include "game/core/GameplayManager.h"
#include "game/scenery/ColorSwitch.h"
#include "game/scenery/EffectManager.h"
#include "game/scenery/MoveMe.h"
#include "game/scenery/RotateMe.h"
#include "game/scenery/SelfDestroy.h"
#include "game/scenery/SetMenuAnimation.h"
#include "game/ui/ActionManager.h"
#include "tests/player/PlayerSceneFixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vec3;

// GoogleTest builds a new object of this class for each test, so each one starts with its own game
// and scene.
class SmallBehavioursTest : public ::testing::Test {
protected:
    playertest::PlayerSceneFixture game;
    // A reference into the engine that `game` holds; members are initialised in declaration order,
    // so `game` has to stay above it.
    engine::Scene& scene = game.engine.scene();

    // An inactive object with a remover; the remover's clock starts when the object is shown.
    GameObject& TimedEffect(SelfDestroy::DestroyType type, float waitTime) {
        GameObject& effect = scene.CreateObject("effect");
        effect.SetShown(false);
        SelfDestroy& remover = effect.AddComponent<SelfDestroy>();
        // Both fields are filled while the object is hidden, so the later SetShown(true) starts
        // the clock with the final values.
        remover.destroyType = type;
        remover.waitTime = waitTime;
        return effect;
    }
};

TEST_F(SmallBehavioursTest, MoveMeWithoutATargetIsDestroyed) {
    GameObject& star = scene.CreateObject("flyingStar");
    star.SetShown(false);
    star.AddComponent<MoveMe>();
    // The check goes through a Ref, which turns false when its object is gone; using `star` after
    // that frame would touch a dead reference.
    Ref<GameObject> handle(&star);
    star.SetShown(true);
    game.Frames(1);
    EXPECT_FALSE(handle);
}

TEST_F(SmallBehavioursTest, MoveMeFliesToAMovingTargetAndGoesOut) {
    GameObject& target = scene.CreateObject("target");
    target.transform().SetPosition(Vec3{10, 20, 0});
    GameObject& star = scene.CreateObject("flyingStar");
    star.SetShown(false);
    MoveMe& mover = star.AddComponent<MoveMe>();
    mover.targetPosition = Ref<GameObject>(&target);

    // The second flight shows that the same star can be sent again: it is back at 0.6 on being
    // shown although the first flight left it at 1. Only the first flight sees the target change
    // place, as it stays at -10 afterwards.
    for (int flight = 0; flight < 2; ++flight) {
        SCOPED_TRACE("flight " + std::to_string(flight));
        star.transform().SetPosition(Vec3{});
        star.SetShown(true);
        EXPECT_FLOAT_EQ(star.transform().localScale().x, 0.6f);
        // At 60 frames a second this is 15 frames; the 14 below make 29, one short of the 0.5 s
        // flight, and the single frame after them is the 30th.
        game.Seconds(0.25f);
        target.transform().SetPosition(Vec3{-10, 20, 0});  // the counter moves mid-flight
        game.Frames(14);
        ASSERT_TRUE(star.shownSelf()) << "still flying just before 0.5 s";
        game.Frames(1);
        EXPECT_FALSE(star.shownSelf()) << "out once it has arrived, ready for the pool";
        EXPECT_NEAR(star.transform().position().x, -10.0f, 0.01f);
        EXPECT_NEAR(star.transform().position().y, 20.0f, 0.01f);
        EXPECT_FLOAT_EQ(star.transform().localScale().x, 1.0f);
    }
}

TEST_F(SmallBehavioursTest, SelfDestroyDeactivateCanBeReused) {
    GameObject& effect = TimedEffect(SelfDestroy::DestroyType::Deactivate, 2.0f);
    for (int use = 0; use < 2; ++use) {
        effect.SetShown(true);
        // 2 s are 120 frames, so 119 stop just before the end and two more go just past it. The
        // second use passes only if showing the object starts the clock afresh.
        game.Frames(119);
        EXPECT_TRUE(effect.shownSelf()) << "use " << use;
        game.Frames(2);
        EXPECT_FALSE(effect.shownSelf()) << "use " << use;
    }
}

TEST_F(SmallBehavioursTest, SelfDestroyDestroyRemovesTheObject) {
    GameObject& effect = TimedEffect(SelfDestroy::DestroyType::Destroy, 0.5f);
    Ref<GameObject> handle(&effect);
    effect.SetShown(true);
    // 0.5 s are 30 frames: 25 fall before the removal and 35 after it.
    game.Frames(25);
    EXPECT_TRUE(handle);
    game.Frames(10);
    EXPECT_FALSE(handle);
}

// Frames each colour shows in a row, once the blink has settled into its cycle.
int RunLength(playertest::PlayerSceneFixture& game, ColorSwitch& blink) {
    auto isFirst = [&] { return blink.text->color.r == 1.0f; };
    // Skip to the start of a stretch of the first colour.
    for (int i = 0; i < 200 && isFirst(); ++i) game.Frames(1);
    // The limit of 200 frames keeps a blink that never changes from hanging the test: stuck on the
    // first colour the result is 200, stuck on the other it is 0.
    for (int i = 0; i < 200 && !isFirst(); ++i) game.Frames(1);
    int length = 0;
    while (isFirst() && length < 200) {
        game.Frames(1);
        ++length;
    }
    return length;
}

TEST_F(SmallBehavioursTest, ColorSwitchBlinksFasterOnTheWinScreen) {
    GameObject& label = scene.CreateObject("label");
    label.AddComponent<engine::UiRect>();
    engine::Text& text = label.AddComponent<engine::Text>();
    ColorSwitch& blink = label.AddComponent<ColorSwitch>();
    blink.colors = {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}};
    blink.text = Ref<engine::Text>(&text);

    const int playing = RunLength(game, blink);
    EXPECT_GE(playing, 33);
    EXPECT_LE(playing, 35);
    GameplayManager::Instance()->levelComplete = true;
    // The stretch of the second colour that was under way when the flag changed is skipped inside
    // RunLength, so only a stretch begun on the win screen is counted.
    const int won = RunLength(game, blink);
    EXPECT_GE(won, 9);
    EXPECT_LE(won, 11);
}

TEST_F(SmallBehavioursTest, SetMenuAnimationFiresItsTrigger) {
    const std::pair<SetMenuAnimation::AnimName, const char*> table[] = {
        {SetMenuAnimation::AnimName::Type1, "Type1"}, {SetMenuAnimation::AnimName::Type2, "Type2"},
        {SetMenuAnimation::AnimName::Type3, "Type3"}, {SetMenuAnimation::AnimName::Type4, "Type4"},
        {SetMenuAnimation::AnimName::type5, "Type5"},
    };
    for (auto [name, trigger] : table) {
        SCOPED_TRACE(trigger);
        GameObject& card = scene.CreateObject("card");
        card.SetShown(false);
        engine::StatePlayer& animator = card.AddComponent<engine::StatePlayer>();
        // All five states exist on each card, so a wrong trigger would show up as another state's
        // name.
        for (const char* state : {"Type1", "Type2", "Type3", "Type4", "Type5"}) {
            animator.AddState(state, [](GameObject&) -> engine::Routine { co_return; });
        }
        SetMenuAnimation& menu = card.AddComponent<SetMenuAnimation>();
        menu.menuAnim = Ref<engine::StatePlayer>(&animator);
        menu.animName = name;
        // The fields are set first because showing the card is what fires the trigger; the state
        // is checked with no frame in between.
        card.SetShown(true);
        EXPECT_EQ(animator.currentState(), trigger);
    }
}

TEST_F(SmallBehavioursTest, EffectReusesAFinishedCopy) {
    EffectManager* effects = EffectManager::Instance();
    GameObject& first = effects->Effect(effects->carBangEffect, engine::Vec2{3, -12});
    EXPECT_TRUE(first.shownSelf());
    EXPECT_FLOAT_EQ(first.transform().position().x, 3.0f);
    EXPECT_FLOAT_EQ(first.transform().position().y, -12.0f);
    GameObject& second = effects->Effect(effects->carBangEffect, engine::Vec2{-3, -12});
    EXPECT_NE(&first, &second) << "a running effect is not taken over";
    game.Seconds(1.5f);
    EXPECT_FALSE(first.shownSelf()) << "the crash effect removes itself";
    GameObject& third = effects->Effect(effects->carBangEffect, engine::Vec2{0, 5});
    // Both copies started in the same frame and have had time to end, so either may come back;
    // what counts is that no third one is made.
    EXPECT_TRUE(&third == &first || &third == &second);
    EXPECT_FLOAT_EQ(third.transform().position().y, 5.0f);
}

TEST_F(SmallBehavioursTest, RotateMeSpinsAtItsSpeed) {
    GameObject& spinner = scene.CreateObject("spinner");
    spinner.AddComponent<RotateMe>().speed = 90.0f;
    game.Seconds(1.0f);
    EXPECT_NEAR(spinner.transform().rotation().z, 90.0f, 0.01f);
}

}  // namespace
