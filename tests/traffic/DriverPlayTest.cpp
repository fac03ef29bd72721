// Levels played the way an outside program plays them: driver lines only, reading `traffic` and
// answering with swipes. Covers the reply itself and the road from Play to a win, a crash and a
// learning streak.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/GameFixture.h"

namespace traffictest {
namespace {

struct SetOnRoad {
    int type;
    float y;
};

// Lanes as bits: ExtremeLeft 1, Left 2, Right 4, ExtremeRight 8.
constexpr int kEL = 1, kL = 2, kR = 4, kER = 8;
constexpr int kSetLanes[9] = {0, kEL, kL, kR, kER, kEL | kR, kL | kER, kL | kR, kEL | kER};
// The cars' lane pairs by `carLaneType`.
constexpr int kPairLanes[5] = {0, kL | kER, kEL | kR, kEL | kER, kL | kR};

// Every swipe ends in one lane pair, wherever the cars were.
int PairAfter(const std::string& swipe) {
    if (swipe == "right") return 1;
    if (swipe == "left") return 2;
    if (swipe == "up") return 3;
    return 4;
}

class DriverPlayTest : public testsupport::GameFixture {
protected:
    // Plays `level` of `levelType` from the menu's Play button.
    void StartFromMenu(int levelType, int level, bool learning = false) {
        static const char* kNames[] = {"",          "TWO_SAME_LANE_", "TWO_OPPOSITE_LANE_", "SINGLE_LANE_",
                                       "MIX_LANE_", "DEFAULTER"};
        for (int t = 1; t <= 5; ++t) Run("prefs set levelType" + std::to_string(t) + " 1");
        Run("prefs set LevelPurchaseTut 1");
        Run("prefs set LastType " + std::to_string(levelType));
        if (levelType <= 4) Run("prefs set Learning" + std::to_string(levelType) + (learning ? " 0" : " 1"));
        Run(std::string("prefs set ") + kNames[levelType] + " " + std::to_string(level));
        Run("seconds 1");
        ASSERT_EQ(Run("press PressPlay"), "ok");
        for (int i = 0; i < 120 && Get("GameplayManager.isPlaying") != "true"; ++i) Run("frames 5");
        ASSERT_EQ(Get("GameplayManager.isPlaying"), "true");
        ASSERT_EQ(Get("LevelManager.levelType"), std::to_string(levelType));
    }

    // The `traffic` reply, checked for its form and its order on the way.
    std::vector<SetOnRoad> Traffic() {
        const std::string reply = Run("traffic");
        EXPECT_TRUE(std::regex_match(reply, std::regex(R"(\[(\d@-?[\d.e+-]+(, \d@-?[\d.e+-]+)*)?\])")))
            << reply;
        std::vector<SetOnRoad> sets;
        const std::regex item(R"((\d)@(-?[\d.e+-]+))");
        for (auto it = std::sregex_iterator(reply.begin(), reply.end(), item); it != std::sregex_iterator();
             ++it)
            sets.push_back({std::stoi((*it)[1]), std::stof((*it)[2])});
        const float line = kCarsY;
        for (std::size_t i = 1; i < sets.size(); ++i)
            EXPECT_LE(std::fabs(sets[i - 1].y - line), std::fabs(sets[i].y - line))
                << "not nearest first: " << reply;
        for (const SetOnRoad& s : sets) {
            EXPECT_GE(s.type, 1);
            EXPECT_LE(s.type, 8);
        }
        return sets;
    }

    // One look at the road and at most one swipe: towards the lanes `want` of the next set
    // (wantCover: the pair must cover every lane of the set, as a license catcher; otherwise it
    // must avoid them), never into a set beside the cars.
    void Steer(const std::vector<std::string>& swipes, bool wantCover) {
        int nextLanes = -1, beside = 0;
        float nextY = 1e9f;
        for (const SetOnRoad& s : Traffic()) {
            if (s.y > kCarsY - 7 && s.y <= kCarsY + 6) beside |= kSetLanes[s.type];
            if (s.y > kCarsY + 6 && s.y < kCarsY + 28 && s.y < nextY)
                nextY = s.y, nextLanes = kSetLanes[s.type];
        }
        if (nextLanes < 0) return;
        const int pair = std::stoi(Get("CarManager.carLaneType"));
        auto good = [&](int p) {
            const int lanes = kPairLanes[p];
            if (lanes & beside && !wantCover) return false;
            return wantCover ? (lanes & nextLanes) == nextLanes : (lanes & nextLanes) == 0;
        };
        if (good(pair)) return;
        for (const std::string& s : swipes)
            if (good(PairAfter(s))) {
                Run("swipe " + s);
                return;
            }
    }

    static constexpr float kCarsY = -14.0f;
};

TEST_F(DriverPlayTest, ANormalLevelIsWonByDodgingAndItsStarsAreCounted) {
    StartFromMenu(3, 3);
    std::set<int> types;
    int seenSets = 0;
    for (int i = 0; i < 800 && Get("GameplayManager.levelComplete") != "true"; ++i) {
        ASSERT_NE(Get("GameplayManager.levelFailed"), "true") << "crashed at step " << i;
        for (const SetOnRoad& s : Traffic()) types.insert(s.type);
        seenSets = std::max(seenSets, std::stoi(Get("TrafficManager.vehicleSpawnedNumber")));
        Steer({"left", "right", "up", "down"}, false);
        Run("frames 5");
    }
    EXPECT_EQ(Get("GameplayManager.levelComplete"), "true");
    EXPECT_EQ(std::to_string(seenSets), Get("LevelManager.totalSetToSpawn"));
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4})) << "single-lane sets only, in every lane";
    EXPECT_GT(std::stoi(Get("LevelManager.star")), 0) << "the stars behind the sets were picked up";
}

TEST_F(DriverPlayTest, StandingStillIntoTrafficFailsTheLevel) {
    StartFromMenu(1, 2);
    for (int i = 0; i < 400 && Get("GameplayManager.levelFailed") != "true"; ++i) Run("frames 5");
    EXPECT_EQ(Get("GameplayManager.levelFailed"), "true")
        << "type 1 brings both of its set types, and one of them blocks a pair that stays put";
    EXPECT_EQ(Get("GameplayManager.isPlaying"), "false");
}

TEST_F(DriverPlayTest, CatchingLicensesRaisesTheStreak) {
    StartFromMenu(2, 2, /*learning=*/true);
    ASSERT_EQ(Get("TrafficManager.isLearning"), "true");
    int best = 0;
    for (int i = 0; i < 600 && best < 2 && Get("GameplayManager.levelComplete") != "true"; ++i) {
        Steer({"up", "down"}, true);
        Run("frames 5");
        best = std::max(best, std::stoi(Get("LevelManager.streak")));
    }
    EXPECT_GE(best, 2) << "two whole sets of licenses caught in a row";
    EXPECT_EQ(Get("LevelManager.star"), "0") << "learning levels lay no stars";
}

}  // namespace
}  // namespace traffictest
