// The spawner: when sets come, which set types, which occupants are police, and what a reset
// leaves behind.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "game/traffic/StarsController.h"
#include "tests/traffic/TrafficFixture.h"

namespace traffictest {
namespace {

class SpawnerTest : public TrafficFixture {};

// One sample per placed set, read once the frame is over, so clock, interval and due time belong
// together only while at most one set is placed per frame.
struct Spawn {
    int laneType;
    float clock;     // game clock after the frame that placed the set
    float interval;  // interval drawn for it
    float due;       // due time of the next set, as the spawner keeps it
    bool lastSet;
};

// Plays a level with the player cars ghosted and records every set as it is placed.
std::vector<Spawn> RecordSpawns(SpawnerTest& t, int want, double maxSeconds) {
    std::vector<Spawn> spawns;
    // The predicate does the recording, because RunUntil calls it after each frame. Its result is
    // dropped: on a timeout the vector comes back short, and the callers' size checks report that.
    t.RunUntil(
        [&] {
            auto& list = TrafficManager::Instance()->spawnedLane;
            // The number of records doubles as the index of the next unseen entry, so each set is
            // recorded once, in the first frame it is seen. This relies on spawnedLane growing at
            // the end and not shrinking during play.
            while (spawns.size() < list.size()) {
                Lane* set = list[spawns.size()] ? list[spawns.size()]->FindOwn<Lane>() : nullptr;
                // An entry without a Lane is still recorded, with type 0, so that records and list
                // indices stay in step.
                spawns.push_back({set ? set->laneType : 0, TimeManager::Instance()->GameTime(),
                                  TrafficManager::Instance()->trafficSpawnInterval,
                                  TrafficManager::Instance()->time, set != nullptr && set->lastSet});
            }
            return static_cast<int>(spawns.size()) >= want;
        },
        maxSeconds);
    return spawns;
}

TEST_F(SpawnerTest, NthSetIsDueAtTheSumOfTheIntervalsDrawnBeforeIt) {
    PlayLevel(4, 3, 10);
    GhostPlayerCars();
    const std::vector<Spawn> spawns = RecordSpawns(*this, 10, 120);
    ASSERT_EQ(spawns.size(), 10u);

    // The first record's due time already includes the interval drawn with it, so subtracting
    // gives the moment set 0 was due. With due 3.5 and interval 1.5, set 0 was due at 2.0 and set
    // 1 at 3.5.
    const float start = spawns[0].due - spawns[0].interval;  // the clock when play began
    float due = start;
    for (std::size_t n = 0; n < spawns.size(); ++n) {
        // Placed in the first frame (or the one after: the clock's step and the spawner's run in
        // either order) whose clock reached its due time.
        EXPECT_GE(spawns[n].clock + 0.0001f, due) << "set " << n << " came early";
        // The slack of 0.05 s is three frames at 60 per second.
        EXPECT_LE(spawns[n].clock, due + 0.05f + 0.0001f) << "set " << n << " came late";
        // The sum is built from drawn intervals, not from the clocks at which sets appeared. A
        // spawner that restarted its timer at each placement would add a little frame lateness per
        // set and fail the drift check.
        due += spawns[n].interval;
        EXPECT_NEAR(spawns[n].due, due, 1e-4f) << "due time after set " << n << " drifted";
    }
    EXPECT_FALSE(traffic().TrafficYetToSpawn());
}

TEST_F(SpawnerTest, LevelSpawnsExactlyItsSetsAndOnlyTheLastIsMarkedLast) {
    PlayLevel(1, 2, 5);
    GhostPlayerCars();
    const std::vector<Spawn> spawns = RecordSpawns(*this, 5, 60);
    ASSERT_EQ(spawns.size(), 5u);
    Seconds(8);  // long after a sixth would have been due
    EXPECT_EQ(traffic().spawnedLane.size(), 5u);
    EXPECT_EQ(traffic().vehicleSpawnedNumber, 5);
    std::vector<bool> last;
    for (const Spawn& s : spawns) last.push_back(s.lastSet);
    EXPECT_EQ(last, (std::vector<bool>{false, false, false, false, true}));
}

struct OrderCase {
    int levelType;
    std::vector<int> order;  // set types, single-lane entries as 1
};

class OrderListTest : public SpawnerTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(OrderListTest, SetsFollowTheLevelTypesOrderFromARandomStart) {
    const OrderCase& c = GetParam();
    // For level type 1 this is 8 + 6 = 14 sets, so the sequence wraps even from start 0.
    const int n = static_cast<int>(c.order.size()) + 6;  // past the end, so the list repeats
    PlayLevel(c.levelType, 3, n);
    GhostPlayerCars();
    const std::vector<Spawn> spawns = RecordSpawns(*this, n, 240);
    ASSERT_EQ(static_cast<int>(spawns.size()), n);

    std::vector<int> seen;
    // Order lists write each single-lane entry as 1, while a placed set carries its actual lane, 1
    // to 4. Folding those to 1 leaves lane choice to the shuffle test below.
    for (const Spawn& s : spawns) seen.push_back(s.laneType <= 4 ? 1 : s.laneType);
    bool matched = false;
    // The start is random, so each of the first four offsets is tried and one full match is
    // enough. For type 1, offset 2 expects 5, 5, 6, 6, 5, 6 and then wraps to 5, 6, 5.
    for (std::size_t start = 0; start < 4 && !matched; ++start) {
        matched = true;
        for (std::size_t k = 0; k < seen.size(); ++k)
            matched = matched && seen[k] == c.order[(start + k) % c.order.size()];
    }
    EXPECT_TRUE(matched) << "level type " << c.levelType << " placed " << ::testing::PrintToString(seen);
}

INSTANTIATE_TEST_SUITE_P(
    LevelTypes, OrderListTest,
    ::testing::Values(OrderCase{1, {5, 6, 5, 5, 6, 6, 5, 6}},
                      OrderCase{2, {7, 8, 7, 8, 8, 7, 8, 7, 8, 7, 7, 8}}, OrderCase{3, {1, 1, 1, 1, 1, 1, 1}},
                      OrderCase{4, {5, 1, 7, 6, 8, 7, 1, 5, 6, 8, 7, 1, 6, 8, 5, 1, 1, 6, 8, 5, 7, 1}},
                      OrderCase{5, {5, 1, 7, 6, 8, 7, 1, 5, 6, 8, 7, 1, 6, 8, 5, 1, 1, 6, 8, 5, 7, 1}}),
    [](const auto& info) { return "Type" + std::to_string(info.param.levelType); });

TEST_F(SpawnerTest, SingleLaneSetsCoverTheFourLanesOncePerShuffle) {
    // A fresh game starts the bag at 0, so sets 0-3, 4-7, ... each come from one shuffle.
    PlayLevel(3, 3, 12);
    GhostPlayerCars();
    const std::vector<Spawn> spawns = RecordSpawns(*this, 12, 200);
    ASSERT_EQ(spawns.size(), 12u);
    // Twelve sets make three shuffles. A lane repeated within a block leaves its std::set with
    // fewer than four members, so the comparison also catches duplicates.
    for (std::size_t block = 0; block < 12; block += 4) {
        std::set<int> lanes;
        for (std::size_t k = block; k < block + 4; ++k) lanes.insert(spawns[k].laneType);
        EXPECT_EQ(lanes, (std::set<int>{1, 2, 3, 4})) << "sets " << block << " to " << block + 3;
    }
}

struct PoliceCase {
    int level;
    int sets;
    int limitLow, limitHigh;
};

class HitterDrawTest : public SpawnerTest, public ::testing::WithParamInterface<PoliceCase> {};

TEST_P(HitterDrawTest, DrawsTheLimitFromTheCandidates) {
    const PoliceCase& c = GetParam();
    // No level is played here: MakeRandomSetList works from these three fields, so they must be
    // set before the call.
    levels().levelType = 5;
    levels().currentLevel = c.level;
    levels().totalSetToSpawn = c.sets;
    traffic().MakeRandomSetList();
    const auto& hitters = traffic().RandomHitterSetList;

    // The limit is checked on its own because it is not cut down to the candidates. In the case of
    // level 1 with 3 sets it is still 4 to 6, though only sets 0 and 1 can be drawn and the list
    // ends up with two entries.
    EXPECT_GE(traffic().hitterLimit, c.limitLow);
    EXPECT_LE(traffic().hitterLimit, c.limitHigh);
    // Stops when the candidates run out: never more hitter sets than sets before the last.
    EXPECT_EQ(static_cast<int>(hitters.size()), std::min(traffic().hitterLimit, c.sets - 1));
    EXPECT_TRUE(std::is_sorted(hitters.begin(), hitters.end()));
    // Needed beside the sort check, since is_sorted accepts equal neighbours.
    EXPECT_EQ(std::set<int>(hitters.begin(), hitters.end()).size(), hitters.size()) << "a set drawn twice";
    for (int h : hitters) {
        EXPECT_GE(h, 0);
        EXPECT_LT(h, c.sets - 1) << "the last set is never a hitter set";
    }
    // A level of one set has no candidate, so nothing can be forced to the front. The list is in
    // ascending order, so front() is its lowest set.
    if (c.level == 1 && c.sets > 1) {
        ASSERT_FALSE(hitters.empty());
        EXPECT_EQ(hitters.front(), 0) << "the first set of level 1 teaches the push";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, HitterDrawTest,
                         ::testing::Values(PoliceCase{1, 20, 4, 6}, PoliceCase{10, 20, 4, 6},
                                           PoliceCase{11, 30, 9, 12}, PoliceCase{26, 30, 7, 14},
                                           PoliceCase{1, 3, 4, 6}, PoliceCase{30, 5, 7, 14}));

TEST_F(SpawnerTest, OtherLevelTypesDrawNoHitterSets) {
    levels().levelType = 4;
    levels().currentLevel = 1;
    levels().totalSetToSpawn = 20;
    traffic().MakeRandomSetList();
    EXPECT_TRUE(traffic().RandomHitterSetList.empty());
    EXPECT_EQ(traffic().hitterLimit, 0);
}

// How many occupants of each placed two-lane set are police, when every set is a hitter set.
std::vector<int> PoliceCounts(int levelType, int level, int sets) {
    // Level types 1 to 4 have a learning flag, and 1 turns learning off. In a learning level the
    // slots hold theLicense and no theCar, which would fail the car check below.
    if (levelType < 5) engine::Store::SetInt("Learning" + std::to_string(levelType), 1);
    LevelManager::Instance()->levelType = levelType;
    LevelManager::Instance()->currentLevel = level;
    // One more than is placed, so the last set, which is never a hitter set, stays outside the
    // indices used here.
    LevelManager::Instance()->totalSetToSpawn = sets + 1;
    TrafficManager& traffic = *TrafficManager::Instance();
    traffic.RandomHitterSetList.clear();
    for (int i = 0; i < sets; ++i) traffic.RandomHitterSetList.push_back(i);
    std::vector<int> counts;
    for (int i = 0; i < sets; ++i) {
        // SelectedTraffic is called directly, so the index of the set being placed is moved on by
        // hand to match the entries of RandomHitterSetList.
        traffic.vehicleSpawnedNumber = i;
        // Cycles through the two-lane types 5, 6, 7 and 8 so that each gets an equal share.
        engine::GameObject* set = traffic.SelectedTraffic(5 + i % 4);
        int police = 0;
        for (auto& slot : set->FindOwn<Lane>()->carSelect) {
            engine::GameObject* car = slot->theCar.get();
            EXPECT_NE(car, nullptr);
            if (car != nullptr && car->HasTag("Defaulter")) {
                ++police;
                EXPECT_TRUE(slot->isDefaulter);
            }
        }
        counts.push_back(police);
    }
    return counts;
}

TEST_F(SpawnerTest, UpToLevelNineAHitterSetHasExactlyOnePoliceVehicle) {
    for (int police : PoliceCounts(5, 9, 200)) EXPECT_EQ(police, 1);
}

TEST_F(SpawnerTest, AboveLevelNineAboutFortyPercentOfHitterSetsAreAllPolice) {
    const std::vector<int> counts = PoliceCounts(5, 10, 400);
    const auto both = std::count(counts.begin(), counts.end(), 2);
    const auto one = std::count(counts.begin(), counts.end(), 1);
    // Together the two counts cover all 400 sets, so no hitter set came without police.
    EXPECT_EQ(both + one, 400);
    // The tolerance allows 128 to 192 all-police sets. The standard deviation of the share over
    // 400 draws is about 0.025, so 0.08 is a little over three of them.
    EXPECT_NEAR(static_cast<double>(both) / 400.0, 0.4, 0.08);
}

TEST_F(SpawnerTest, PoliceOnlyInLevelTypeFive) {
    // PoliceCounts lists every set as a hitter set, so zero here shows that the level type
    // overrides the list.
    for (int police : PoliceCounts(4, 12, 40)) EXPECT_EQ(police, 0);
}

struct StarCase {
    float gap;
    int stars;
};

class StarRoutineTest : public SpawnerTest, public ::testing::WithParamInterface<StarCase> {};

// Free stars stay in the pool hidden, so the list's size says nothing about how many are out; only
// shown ones count.
int ActiveStars() {
    int n = 0;
    for (auto& s : TrafficManager::Instance()->spawnedStarList)
        if (s && s->shownInTree()) ++n;
    return n;
}

TEST_P(StarRoutineTest, GapDecidesHowManyStarsFollowASet) {
    // The pool must exist before the routine runs, since SpawnStars shows stars already in it. A
    // played level builds it at its start; here it is done by hand.
    traffic().SpawnStarList();
    ASSERT_EQ(traffic().spawnedStarList.size(), 50u);
    EXPECT_EQ(ActiveStars(), 0);
    traffic().StartRoutine(traffic().SpawnStars(GetParam().gap));
    Seconds(2);
    EXPECT_EQ(ActiveStars(), GetParam().stars);
    const float startY = traffic().TrafficStartPoint()->position().y;
    // The lookup below compares floats exactly, so a star's x must equal a lane's value bit for
    // bit, while the y check allows rounding.
    const std::set<float> laneX{traffic().ExtremeLeft(), traffic().Left(), traffic().Right(),
                                traffic().ExtremeRight()};
    for (auto& s : traffic().spawnedStarList) {
        if (!s || !s->shownInTree()) continue;
        EXPECT_FLOAT_EQ(s->transform().position().y, startY);  // nothing plays, so they lie still
        EXPECT_EQ(laneX.count(s->transform().position().x), 1u);
    }
}

// The gap is not a simple threshold: 1.0 gives two stars and 2.0 gives four, but 1.5 between them
// gives none.
INSTANTIATE_TEST_SUITE_P(Gaps, StarRoutineTest,
                         ::testing::Values(StarCase{2.0f, 4}, StarCase{1.0f, 2}, StarCase{1.5f, 0},
                                           StarCase{0.4f, 0}, StarCase{0.5f, 0}));

TEST_F(SpawnerTest, ExhaustedStarPoolSkipsTheStar) {
    // Set before SpawnStarList, which sizes the pool from it. A gap of 2.0 asks for four stars,
    // one more than the pool holds.
    traffic().totalStarToSpawn = 3;
    traffic().SpawnStarList();
    traffic().StartRoutine(traffic().SpawnStars(2.0f));
    Seconds(2);
    EXPECT_EQ(ActiveStars(), 3);
    // The fourth had no free pickup and was skipped: the last star placed is still the third.
    EXPECT_EQ(traffic().spawnedStar.get(), traffic().spawnedStarList[2].get());
    // A picked-up star is free again for the next set; that set's second star is skipped.
    traffic().spawnedStarList[1]->SetShown(false);
    // A gap of 1.0 asks for two stars and only index 1 is free, so the shown count goes from 2
    // back to 3.
    traffic().StartRoutine(traffic().SpawnStars(1.0f));
    Seconds(1);
    EXPECT_EQ(ActiveStars(), 3);
    EXPECT_EQ(traffic().spawnedStar.get(), traffic().spawnedStarList[1].get());
}

TEST_F(SpawnerTest, LearningLevelSpawnsUncountedSetsWithoutStars) {
    PlayLevel(3, 2, 3, /*learning=*/true);
    GhostPlayerCars();
    ASSERT_FALSE(traffic().spawnedStarList.empty()) << "the level start builds the star pool";
    // Five is past the level's count of 3, so reaching it shows that the count does not end a
    // learning level's traffic.
    RunUntil([&] { return traffic().spawnedLane.size() >= 5; }, 30);
    EXPECT_GE(traffic().spawnedLane.size(), 5u) << "learning sets come past the level's set count";
    EXPECT_EQ(traffic().vehicleSpawnedNumber, 0);
    EXPECT_EQ(ActiveStars(), 0);
    for (auto& set : traffic().spawnedLane) {
        if (!set) continue;
        for (auto& slot : set->FindOwn<Lane>()->carSelect) {
            EXPECT_TRUE(slot->theLicense);
            EXPECT_FALSE(slot->theCar);
        }
    }
}

TEST_F(SpawnerTest, ResetLeavesNoSetOrStarOfTheLevel) {
    PlayLevel(4, 4, 8);
    GhostPlayerCars();
    RunUntil([&] { return traffic().spawnedLane.size() >= 4 && ActiveStars() > 0; }, 60);
    // RunUntil's result is ignored above, so this stops the test if no star was out, as the reset
    // would then have none to clear.
    ASSERT_GT(ActiveStars(), 0);
    const int bag = traffic().lastSpawnedNumber;

    gameplay().LevelSwitch();
    Frames(1);
    int left = 0;
    // Searches the whole scene, not the manager's lists, so an object dropped from a list but
    // still alive is found.
    scene().ForEachObject([&](engine::GameObject& o) {
        if (o.FindOwn<Lane>() || o.FindOwn<TrafficCarContoller>() || o.FindOwn<StarsController>()) ++left;
    });
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(traffic().spawnedLane.empty());
    EXPECT_TRUE(traffic().spawnedStarList.empty());
    EXPECT_EQ(traffic().vehicleSpawnedNumber, 0);
    EXPECT_EQ(traffic().lastSpawnedNumber, bag) << "the bag position carries over to the next level";
}

}  // namespace
}  // namespace traffictest
