/*
 * Checks the driving decisions on hand-built road situations, with no game running. Two helpers
 * build an observation from a level type, the cars' current pair and a few things given by lane
 * and arrival time; the tests then compare the pair the pilot picks with the one expected. Lanes
 * run from 0 at the far left to 3 at the far right, and a pair puts one car in lane 0 or 1 and the
 * other in lane 2 or 3.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "app/bot/Autopilot.h"

using namespace app::bot;

namespace {

// Cars span y -16.8 .. -11.2; things are 5.6 long and come down at 20 units per second.
Observation Road(int levelType, Pair current, std::initializer_list<Thing> things) {
    Observation obs;
    obs.levelType = levelType;
    // Only level type 5 makes the cars push police; the same police in type 4 must be dodged.
    obs.hitters = levelType == 5;
    obs.current = current;
    obs.carBottom = -16.8f;
    obs.carTop = -11.2f;
    for (const Thing& t : things) obs.Add(t);
    return obs;
}

// A thing in the given lanes whose lower edge reaches the cars in `seconds`.
Thing Coming(ThingKind kind, std::initializer_list<int> lanes, float seconds, int group = 0) {
    Thing t;
    t.kind = kind;
    // One bit per lane: lanes 0 and 2 give 1 + 4 = 5.
    for (int l : lanes) t.laneMask |= uint8_t(1u << l);
    t.speed = 20;
    // Worked back from the cars' upper edge: 0.9 s at speed 20 is 18 units, so the lower edge
    // starts at 6.8 and the upper at 12.4.
    t.bottom = -11.2f + seconds * 20;
    t.top = t.bottom + 5.6f;
    t.group = group;
    return t;
}

}  // namespace

TEST(Autopilot, PairsMatchTheirSwipes) {
    struct Case {
        Pair pair;
        Swipe swipe;
        int left, right;
    } cases[] = {
        {Pair::Type1, Swipe::Right, 1, 3},
        {Pair::Type2, Swipe::Left, 0, 2},
        {Pair::Type3, Swipe::Up, 0, 3},
        {Pair::Type4, Swipe::Down, 1, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SwipeFor(c.pair), c.swipe);
        EXPECT_EQ(LeftLaneOf(c.pair), c.left);
        EXPECT_EQ(RightLaneOf(c.pair), c.right);
        // The way back is checked too: the two lanes alone must identify the pair.
        EXPECT_EQ(PairFromLanes(c.left, c.right), c.pair);
    }
}

TEST(Autopilot, ChoosesTheSafeAllowedPair) {
    struct Case {
        const char* what;
        Observation obs;
        Pair expected;
    } cases[] = {
        {"type 1: a set in ExtremeLeft and Right drives the cars right",
         Road(1, Pair::Type2, {Coming(ThingKind::Traffic, {0, 2}, 0.9f)}), Pair::Type1},
        {"type 1: a set in Left and ExtremeRight drives them left",
         Road(1, Pair::Type1, {Coming(ThingKind::Traffic, {1, 3}, 0.9f)}), Pair::Type2},
        {"type 2 may only spread or close: Left and Right blocked means spread",
         Road(2, Pair::Type4, {Coming(ThingKind::Traffic, {1, 2}, 0.9f)}), Pair::Type3},
        {"nothing close: stay where the cars are",
         Road(3, Pair::Type4, {Coming(ThingKind::Traffic, {1}, 2.9f)}), Pair::Type4},
        {"the nearer set decides, the later one is dodged afterwards",
         Road(1, Pair::Type1,
              {Coming(ThingKind::Traffic, {1, 3}, 0.8f), Coming(ThingKind::Traffic, {0, 2}, 2.0f)}),
         Pair::Type2},
        {"single lane in ExtremeLeft: any pair without it will do, so stay in Type4",
         Road(3, Pair::Type4, {Coming(ThingKind::Traffic, {0}, 0.8f)}), Pair::Type4},
        {"a set blocking a lane on each side leaves the one free pair",
         Road(3, Pair::Type3,
              {Coming(ThingKind::Traffic, {0, 2}, 0.8f), Coming(ThingKind::Traffic, {1, 3}, 1.6f)}),
         Pair::Type1},
    };
    // One pilot judges all the cases in turn, so an answer must not depend on the case before it.
    // A thing needs 11.2 units, or 0.56 s, to pass the cars: a set arriving at 0.8 s is clear at
    // 1.36 s, before the next one at 1.6 s.
    Autopilot pilot;
    for (const Case& c : cases) EXPECT_EQ(pilot.Decide(c.obs), c.expected) << c.what;
}

TEST(Autopilot, CollectsWhatIsWorthIt) {
    struct Case {
        const char* what;
        Observation obs;
        Pair expected;
    } cases[] = {
        {"learning: take both licenses of the set",
         Road(1, Pair::Type2,
              {Coming(ThingKind::License, {1}, 1.0f, 7), Coming(ThingKind::License, {3}, 1.0f, 7)}),
         Pair::Type1},
        {"learning type 2: a set in Left and Right means close",
         Road(2, Pair::Type3,
              {Coming(ThingKind::License, {1}, 1.0f, 3), Coming(ThingKind::License, {2}, 1.0f, 3)}),
         Pair::Type4},
        {"a star in a safe lane is picked up", Road(3, Pair::Type4, {Coming(ThingKind::Star, {3}, 1.0f)}),
         Pair::Type1},
        {"a star behind a traffic car is left alone",
         Road(3, Pair::Type4, {Coming(ThingKind::Star, {3}, 1.0f), Coming(ThingKind::Traffic, {3}, 0.5f)}),
         Pair::Type4},
        {"police are pushed when the cars are hitters",
         Road(5, Pair::Type4, {Coming(ThingKind::Police, {0}, 1.0f)}), Pair::Type2},
        {"police are still dodged by cars that do not push",
         Road(4, Pair::Type2, {Coming(ThingKind::Police, {0, 2}, 0.8f)}), Pair::Type1},
    };
    // In the case of the star behind traffic, the traffic car fills lane 3 from 0.5 s to 1.06 s,
    // and the star arrives there at 1.0 s, so reaching it would mean a crash.
    Autopilot pilot;
    for (const Case& c : cases) EXPECT_EQ(pilot.Decide(c.obs), c.expected) << c.what;
}

TEST(Autopilot, ThreatIgnoresWhatHasPassed) {
    Observation obs = Road(3, Pair::Type4, {});
    // Lanes 1 and 2 are the very lanes of Type4, so only its position can rule this thing out as a
    // threat.
    Thing passed = Coming(ThingKind::Traffic, {1, 2}, 0);
    // The upper edge goes to -16.9, just below the cars' lower edge at -16.8, and the lower edge
    // follows to keep the length at 5.6.
    passed.top = obs.carBottom - 0.1f;
    passed.bottom = passed.top - 5.6f;
    obs.Add(passed);
    Autopilot pilot;
    // With nothing ahead the answer is the full horizon, not zero or infinity. The pilot is built
    // with defaults, so a default config gives the matching value.
    EXPECT_FLOAT_EQ(pilot.ThreatTime(obs, Pair::Type4), AutopilotConfig{}.horizonSeconds);
}
