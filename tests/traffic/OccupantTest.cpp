// Occupants on the road: lane changes, passing and reaching the end, licenses.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Tween.h"
#include "game/levels/CSVReader.h"
#include "game/ui/ActionManager.h"
#include "tests/traffic/TrafficFixture.h"

namespace traffictest {
namespace {

// Puts sets of traffic on the road and follows their occupants frame by frame through the
// fixture's helpers. A lane change runs in a fixed order that the tests rely on: permission, a
// trigger at a height above the cars' line, a wait, the move, and the retyping of the set. Many
// tests give the permission by hand, while others let the sets draw it and check the share that
// gets it. Throws, hints, passing cars and licenses are checked through the occupant's own flags
// and through the counters of the shared managers, so what one occupant does shows up in the state
// of the whole level.
class OccupantTest : public TrafficFixture {};

struct TimingCase {
    // In road units per second: a frame of 1/60 s moves the occupant down by speed / 60.
    float speed;
    float distance;  // how far above the cars' line the change is triggered
    float wait;      // seconds from the trigger to the move
};

class LaneChangeTimingTest : public OccupantTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(LaneChangeTimingTest, TriggerHeightAndWaitFollowTheTrafficSpeed) {
    const TimingCase& c = GetParam();
    FreeTraffic(3, 5, c.speed);  // level 5: no random lane-change decisions interfere
    Lane& set = SpawnSet(2);
    Frames(1);
    TrafficCarContoller* car = Occupant(set, 0);
    ASSERT_NE(car, nullptr);
    EXPECT_FLOAT_EQ(car->laneChangeDistance, c.distance);
    EXPECT_FLOAT_EQ(car->laneChangeWait, c.wait);
    // Given by hand, because below level 6 a set does not grant it itself.
    car->canChangeLane = true;

    // Trigger heights are relative to the cars' line, so its position is subtracted from each
    // height on the road.
    const float line = cars().transform().position().y;
    ASSERT_TRUE(RunUntil([&] { return car->changeInitated; }, 5));
    const float triggeredAt = car->transform().position().y - line;
    // Triggered in the first frame at or below the height (one frame of driving below it at most).
    EXPECT_LE(triggeredAt, c.distance);
    // At speed 15 a frame covers 0.25, so a trigger height of 25 must be noticed between 24.74 and
    // 25.
    EXPECT_GT(triggeredAt, c.distance - c.speed / 60.0f - 0.01f);
    EXPECT_GT(car->transform().position().y, 24.0f - 24.0f) << "the change starts on screen";

    const float x0 = car->transform().position().x;
    int frames = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            ++frames;
            return car->transform().position().x != x0;
        },
        3));
    // The condition counts its own calls, including the one that sees the car move, so one is
    // taken off.
    const float seconds = static_cast<float>(frames - 1) / 60.0f;
    // Frames are whole steps, so a wait of 0.7 s may measure anywhere from about 0.683 to 0.733 s.
    EXPECT_GE(seconds, c.wait - 1.0f / 60.0f);
    EXPECT_LE(seconds, c.wait + 2.0f / 60.0f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, LaneChangeTimingTest,
                         ::testing::Values(TimingCase{15.0f, 25, 0.7f}, TimingCase{20.0f, 25, 0.7f},
                                           TimingCase{20.01f, 29, 0.5f}, TimingCase{28.0f, 29, 0.5f},
                                           TimingCase{28.01f, 33, 0.3f}),
                         [](const auto& info) { return "Speed" + std::to_string(info.index); });

// The set decides 0.5 s after it starts which occupants may change lanes; by then it must still be
// above the trigger height, or the change starts late and warns less than intended. Checked at
// the fastest speed of each speed band in the shipped tables and at the bands' upper edges.
TEST_F(OccupantTest, EveryTriggerHeightIsStillAheadWhenTheSetDecides) {
    struct Band {
        float above;
        float upTo;
        float distance;
    };
    constexpr Band kBands[] = {{0, 20, 25}, {20, 28, 29}, {28, 1e9f, 33}};
    std::vector<float> fastest(std::size(kBands), 0.0f);
    for (const char* table : {"LevelData_1", "LevelData_2"}) {
        const CSVReader::Table rows = CSVReader::Read(table);
        ASSERT_EQ(rows.size(), 100u) << table;
        for (const CSVReader::Row& row : rows) {
            const float speed = std::get<float>(row.at("CarSpeed"));
            for (std::size_t b = 0; b < std::size(kBands); ++b)
                if (speed > kBands[b].above && speed <= kBands[b].upTo)
                    fastest[b] = std::max(fastest[b], speed);
        }
    }
    std::vector<std::pair<float, float>> cases;  // speed, trigger height
    for (std::size_t b = 0; b < std::size(kBands); ++b) {
        if (fastest[b] > 0) cases.push_back({fastest[b], kBands[b].distance});
        if (kBands[b].upTo < 1e9f) cases.push_back({kBands[b].upTo, kBands[b].distance});
    }
    ASSERT_GT(fastest.back(), 0.0f) << "the tables reach the fastest band";

    for (const auto& c : cases) {
        const float speed = c.first, distance = c.second;  // plain names: a lambda below reads them
        SCOPED_TRACE("speed " + std::to_string(speed));
        StartGame();
        Frames(2);
        FreeTraffic(4, 60, speed);  // level 60: four sets in five may change lanes
        GhostPlayerCars();
        std::vector<Lane*> sets;
        for (int i = 0; i < 8; ++i) sets.push_back(&SpawnSet(i % 2 == 0 ? 2 : 3));
        Frames(1);
        const float line = cars().transform().position().y;
        std::vector<float> triggeredAt(sets.size(), 0.0f);
        ASSERT_TRUE(RunUntil(
            [&] {
                bool below = true;
                for (std::size_t i = 0; i < sets.size(); ++i) {
                    TrafficCarContoller* car = Occupant(*sets[i], 0);
                    const float e = car->transform().position().y - line;
                    if (car->changeInitated && triggeredAt[i] == 0) triggeredAt[i] = e;
                    below = below && e < distance - speed;
                }
                return below;
            },
            5));
        int changed = 0;
        for (float at : triggeredAt) {
            if (at == 0) continue;
            ++changed;
            EXPECT_LE(at, distance);
            EXPECT_GT(at, distance - speed / 60.0f - 0.01f) << "triggered late, below its height";
        }
        EXPECT_GT(changed, 0) << "no set of eight let a car change lanes";
    }
}

// One move and what it should leave behind: an occupant goes to the neighbouring lane on its own
// half of the road, and the set takes the type that matches its new lanes.
struct ChangeCase {
    int setType;
    const char* mover;  // the lane of the occupant that changes lanes
    const char* target;
    // The largest tilt about z, with its sign: 15 for a move to the left, -15 for one to the
    // right.
    float rotation;
    const char* blinker;  // "indicatorLeft" or "indicatorRight"
    std::vector<std::string> laneNames;
    int laneType;
};

class LaneChangeTest : public OccupantTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(LaneChangeTest, MoveStaysOnItsSideAndRetypesTheSet) {
    const ChangeCase& c = GetParam();
    FreeTraffic(3, 5, 18.0f);
    Lane& set = SpawnSet(c.setType);
    Frames(1);
    TrafficCarContoller* mover = nullptr;
    for (std::size_t i = 0; i < set.carSelect.size(); ++i)
        if (set.carSelect[i]->laneName == c.mover) mover = Occupant(set, i);
    ASSERT_NE(mover, nullptr);
    mover->canChangeLane = true;

    ASSERT_TRUE(RunUntil([&] { return mover->changeInitated; }, 5));
    EXPECT_EQ(mover->newLane, c.target);
    EXPECT_FLOAT_EQ(mover->rotation, c.rotation);
    const bool leftLit = std::string(c.blinker) == "indicatorLeft";
    EXPECT_EQ(mover->indicatorLeft->shownSelf(), leftLit);
    EXPECT_EQ(mover->indicatorRight->shownSelf(), !leftLit);

    const bool leftHalf = mover->transform().position().x < 0;
    float maxTilt = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            const float x = mover->transform().position().x;
            EXPECT_EQ(x < 0, leftHalf) << "crossed the middle of the road";
            float z = mover->transform().rotation().z;
            if (std::fabs(z) > std::fabs(maxTilt)) maxTilt = z;
            return mover->currentLane == c.target;
        },
        3));
    EXPECT_NEAR(maxTilt, c.rotation, 0.01f);
    EXPECT_EQ(set.laneNames.size(), c.laneNames.size());
    for (const std::string& name : c.laneNames)
        EXPECT_EQ(std::count(set.laneNames.begin(), set.laneNames.end(), name), 1) << name;
    EXPECT_EQ(set.laneType, c.laneType);
    EXPECT_FALSE(mover->indicatorLeft->shownSelf());
    EXPECT_FALSE(mover->indicatorRight->shownSelf());

    // Once only, though it may still change lanes.
    Seconds(1);
    EXPECT_EQ(mover->currentLane, c.target);
    EXPECT_NEAR(mover->transform().rotation().z, 0, 0.01f);
}

// The types follow from the lanes. Type 7 holds Left and Right; when Right moves to ExtremeRight,
// the set holds Left and ExtremeRight, which is type 6. In type 8, ExtremeRight moving to Right
// leaves ExtremeLeft and Right, which is type 5.
INSTANTIATE_TEST_SUITE_P(
    Moves, LaneChangeTest,
    ::testing::Values(
        ChangeCase{2, "Left", "ExtremeLeft", 15, "indicatorLeft", {"ExtremeLeft"}, 1},
        ChangeCase{1, "ExtremeLeft", "Left", -15, "indicatorRight", {"Left"}, 2},
        ChangeCase{3, "Right", "ExtremeRight", -15, "indicatorRight", {"ExtremeRight"}, 4},
        ChangeCase{4, "ExtremeRight", "Right", 15, "indicatorLeft", {"Right"}, 3},
        ChangeCase{7, "Right", "ExtremeRight", -15, "indicatorRight", {"Left", "ExtremeRight"}, 6},
        ChangeCase{7, "Left", "ExtremeLeft", 15, "indicatorLeft", {"ExtremeLeft", "Right"}, 5},
        ChangeCase{5, "ExtremeLeft", "Left", -15, "indicatorRight", {"Left", "Right"}, 7},
        ChangeCase{6, "ExtremeRight", "Right", 15, "indicatorLeft", {"Left", "Right"}, 7},
        ChangeCase{8, "ExtremeRight", "Right", 15, "indicatorLeft", {"ExtremeLeft", "Right"}, 5}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

struct ThrowCase {
    int setType;
    // 0 or 1; the test takes 1 - slot as the other occupant, so only two-car set types fit here.
    std::size_t slot;
    bool hit;    // a crash; otherwise a push
    // 1 for the right and -1 for the left, used as a factor on x.
    float side;  // the side of the road it leaves by
};

class ThrowTest : public OccupantTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrowTest, HitOrPushedOccupantLeavesByItsOwnSideAndItsSlotGoesAfterASecond) {
    const ThrowCase& c = GetParam();
    FreeTraffic(3, 5, 30.0f);  // fast traffic: a lane change left to run would end well inside the throw
    Lane& set = SpawnSet(c.setType);
    Frames(1);
    TrafficCarContoller* car = Occupant(set, c.slot);
    TrafficCarContoller* other = Occupant(set, 1 - c.slot);
    ASSERT_NE(car, nullptr);
    engine::Ref<engine::GameObject> slot(&set.carSelect[c.slot]->owner());
    // A lane change is waiting to begin when the throw comes.
    car->canChangeLane = true;
    ASSERT_TRUE(RunUntil([&] { return car->changeInitated; }, 5));
    const std::string lane = car->currentLane;
    (c.hit ? car->hitByCar : car->defaulterPushed) = true;

    Seconds(0.9);
    ASSERT_TRUE(slot) << "the throw lasts a second";
    EXPECT_GT(car->transform().position().x * c.side, traffic().ExtremeRight())
        << "off the road on its own side";
    EXPECT_FALSE(car->hitByCar || car->defaulterPushed) << "handled once";
    if (c.hit) {
        EXPECT_EQ(car->currentLane, lane) << "the crash cancelled the waiting lane change";
    }
    Seconds(0.2);
    EXPECT_FALSE(slot) << "the slot and its occupant are gone after the throw";
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->owner().shownInTree()) << "the other occupant drives on";
}

// Hits and pushes are each tried on both sides: types 7 and 5 are hit, types 6 and 8 are pushed.
INSTANTIATE_TEST_SUITE_P(Throws, ThrowTest,
                         ::testing::Values(ThrowCase{7, 1, true, 1.0f}, ThrowCase{5, 0, true, -1.0f},
                                           ThrowCase{6, 0, false, -1.0f}, ThrowCase{8, 1, false, 1.0f}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(OccupantTest, TheHintIsGivenOnceWhenTheSetReachesTheHintLine) {
    FreeTraffic(4, 5, 18.0f);
    gameplay().askedForHelp = true;
    cars().canControlCar = true;
    // Starts as true so that the hint, which sets it to false, leaves a visible change.
    cars().correctMove = true;
    Lane& set = SpawnSet(6);
    const float line = cars().typeHelperPoint->transform().position().y;
    Frames(1);
    ASSERT_FALSE(set.child.empty());
    engine::GameObject& first = *set.child.front().get();
    // Stops just above the line: at speed 18 a frame covers 0.3, so the set is then 0.2 to 0.5
    // above it and must not have hinted yet.
    ASSERT_TRUE(RunUntil([&] { return first.transform().position().y <= line + 0.5f; }, 5));
    EXPECT_FALSE(set.typeGiven) << "not before the line";
    ASSERT_TRUE(RunUntil([&] { return set.typeGiven; }, 1));
    EXPECT_LE(first.transform().position().y, line);
    EXPECT_EQ(cars().nearestCarType, 6);
    EXPECT_TRUE(gameplay().activateHelper);
    EXPECT_FALSE(cars().correctMove);

    // The player answers; the set does not ask again.
    cars().correctMove = true;
    // Type 0 belongs to no set, so a repeated hint would show by writing 6 here again.
    cars().nearestCarType = 0;
    Seconds(0.5);
    EXPECT_TRUE(cars().correctMove);
    EXPECT_EQ(cars().nearestCarType, 0);
}

TEST_F(OccupantTest, NoLaneChangeInLevelTypeFive) {
    FreeTraffic(5, 30, 18.0f);
    Lane& set = SpawnSet(7);
    Frames(1);
    // With permission forced on, only the level type can still hold the change back.
    for (std::size_t i = 0; i < 2; ++i) Occupant(set, i)->canChangeLane = true;
    // At speed 18 this is 45 units of driving, far more than the trigger height of 25.
    Seconds(2.5);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_FALSE(Occupant(set, i)->changeInitated);
    EXPECT_EQ(set.laneType, 7);
}

TEST_F(OccupantTest, BelowLevelSixNoSetDecidesOnALaneChange) {
    FreeTraffic(3, 5, 18.0f);
    std::vector<Lane*> sets;
    // Cycles through types 1 to 4, ten sets of each, so every single-lane type is covered.
    for (int i = 0; i < 40; ++i) sets.push_back(&SpawnSet(1 + i % 4));
    Seconds(1);  // past the shifter wait
    for (Lane* set : sets) EXPECT_FALSE(Occupant(*set, 0)->canChangeLane);
}

struct ShiftCase {
    int levelType;
    int level;
    double chance;  // share of sets whose occupants may change lanes
};

class ShiftChanceTest : public OccupantTest, public ::testing::WithParamInterface<ShiftCase> {};

// Two-car level types let both cars of a set move; the others one car of a single-lane set.
// Levels in two rows get two draws; levels between rows get none.
TEST_P(ShiftChanceTest, ShareOfSetsAllowedToChangeLanesFollowsTheLevel) {
    const ShiftCase& c = GetParam();
    const bool twoCars = c.levelType <= 2;
    FreeTraffic(c.levelType, c.level, 18.0f);
    std::vector<Lane*> sets;
    // Types 5 to 8 hold two cars and types 1 to 4 hold one, 100 sets of each type used.
    for (int i = 0; i < 400; ++i) sets.push_back(&SpawnSet(twoCars ? 5 + i % 4 : 1 + i % 4));
    // Just past the 0.5 s at which a set decides; reading the flags earlier would find none set.
    Seconds(0.6);
    int changing = 0;
    for (Lane* set : sets) {
        const bool first = Occupant(*set, 0)->canChangeLane;
        if (twoCars) {
            EXPECT_EQ(Occupant(*set, 1)->canChangeLane, first) << "both cars or neither";
        }
        changing += first ? 1 : 0;
    }
    // The tolerance of 0.06 is 24 sets in 400: a chance of 0.8 accepts 296 to 344.
    EXPECT_NEAR(changing / 400.0, c.chance, 0.06);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShiftChanceTest,
                         ::testing::Values(ShiftCase{3, 6, 0.1}, ShiftCase{3, 9, 1 - 0.9 * 0.8},
                                           ShiftCase{3, 14, 0.2}, ShiftCase{4, 40, 0.8},
                                           ShiftCase{1, 10, 0.0}, ShiftCase{2, 11, 0.1},
                                           ShiftCase{1, 17, 1 - 0.9 * 0.8}, ShiftCase{2, 32, 0.4}),
                         [](const auto& info) {
                             return "Type" + std::to_string(info.param.levelType) + "Level" +
                                    std::to_string(info.param.level);
                         });

TEST_F(OccupantTest, SetsPassAndReachAndTheLastSetStaysOnTheRoad) {
    PlayLevel(1, 2, 3);
    GhostPlayerCars();
    ASSERT_TRUE(RunUntil([&] { return gameplay().levelComplete; }, 60)) << "the level was never won";
    // Two cars per set, each counted once as passed; the earlier sets are gone at the end point.
    EXPECT_EQ(levels().totalVehicleSpawned, 6);
    EXPECT_EQ(levels().carPassed, 6);
    EXPECT_GE(levels().vehicleReached, 6);
    ASSERT_EQ(traffic().spawnedLane.size(), 3u);
    EXPECT_FALSE(traffic().spawnedLane[0]);
    EXPECT_FALSE(traffic().spawnedLane[1]);
    ASSERT_TRUE(traffic().spawnedLane[2]);
    Lane& last = *traffic().spawnedLane[2]->FindOwn<Lane>();
    const float end = gameplay().TrafficEndPoint()->position().y;
    EXPECT_LT(Occupant(last, 0)->transform().position().y, end - 0.5f + 0.001f);

    // It keeps driving and counting as reached, every frame.
    const int reached = levels().vehicleReached;
    Frames(10);
    EXPECT_GE(levels().vehicleReached, reached + 10);
    EXPECT_EQ(levels().carPassed, 6);
}

TEST_F(OccupantTest, PoliceGettingPastTheCarsIsMissed) {
    PlayLevel(5, 1, 3);
    GhostPlayerCars();
    EXPECT_FALSE(cars().defaulterMissed);
    ASSERT_TRUE(RunUntil([&] { return cars().defaulterMissed; }, 20)) << "set 0 of level 1 carries police";
}

// The first license still on the road, lowest first.
TrafficCarContoller* NextLicense() {
    TrafficCarContoller* best = nullptr;
    for (auto& set : TrafficManager::Instance()->spawnedLane) {
        if (!set) continue;
        for (auto& slot : set->FindOwn<Lane>()->carSelect) {
            engine::GameObject* o = slot->theLicense.get();
            if (o == nullptr || !o->shownInTree()) continue;
            auto* c = o->FindOwn<TrafficCarContoller>();
            if (c->isCarPassed || c->collected) continue;
            if (best == nullptr || o->transform().position().y < best->transform().position().y) best = c;
        }
    }
    return best;
}

TEST_F(OccupantTest, LicensesRaiseOrResetTheStreak) {
    PlayLevel(3, 2, 0, /*learning=*/true);
    GhostPlayerCars();
    // The license must also have joined its set, since picking it up takes it out of that set
    // again.
    ASSERT_TRUE(RunUntil([&] { return NextLicense() != nullptr && NextLicense()->addedToLane; }, 5));

    // Picked up the way a player car does: it leaves its set, the set is complete, the streak grows.
    TrafficCarContoller* first = NextLicense();
    const int passedBefore = levels().carPassed;
    first->GiveStreakAndRemove();
    // From here on NextLicense() passes over this one, so the call further down finds a different
    // license.
    first->collected = true;
    EXPECT_EQ(levels().streak, 1);
    // Only the drawing is switched off; the object drives on, and the wait below follows it past
    // the cars.
    EXPECT_FALSE(first->sr->enabled);
    // Four units below the cars' line, where a license left on the road would have been counted as
    // passed.
    ASSERT_TRUE(
        RunUntil([&] { return first->transform().position().y < cars().transform().position().y - 4; }, 10));
    EXPECT_EQ(levels().carPassed, passedBefore) << "a collected license is not counted as passed";
    EXPECT_EQ(levels().streak, 1);

    // The next one is missed: counted as passed, and the streak falls back to 0.
    TrafficCarContoller* missed = NextLicense();
    ASSERT_NE(missed, nullptr);
    ASSERT_TRUE(RunUntil([&] { return missed->isCarPassed; }, 10));
    // Exactly one more than before the pick-up, so the collected license has added nothing.
    EXPECT_EQ(levels().carPassed, passedBefore + 1);
    EXPECT_EQ(levels().streak, 0);
}

TEST_F(OccupantTest, CompletedStreakStopsAndRemovesTheLicensesOnTheRoad) {
    PlayLevel(3, 2, 0, /*learning=*/true);
    GhostPlayerCars();
    ASSERT_TRUE(RunUntil([&] { return traffic().spawnedLane.size() >= 3; }, 20));
    TrafficCarContoller* last = NextLicense();
    ASSERT_NE(last, nullptr);
    std::vector<TrafficCarContoller*> onRoad;
    for (auto& set : traffic().spawnedLane)
        if (set)
            for (auto& slot : set->FindOwn<Lane>()->carSelect)
                if (slot->theLicense && slot->theLicense.get() != &last->owner())
                    onRoad.push_back(slot->theLicense->FindOwn<TrafficCarContoller>());
    ASSERT_FALSE(onRoad.empty());

    levels().streak = levels().StreakLimit() - 1;
    last->GiveStreakAndRemove();
    last->collected = true;
    ASSERT_TRUE(levels().streakCompleted);
    Frames(2);
    std::vector<float> ys;
    for (auto* l : onRoad) ys.push_back(l->transform().position().y);
    Frames(3);
    for (std::size_t i = 0; i < onRoad.size(); ++i)
        EXPECT_FLOAT_EQ(onRoad[i]->transform().position().y, ys[i]) << "a license kept driving";
    // The won level sets the wait to 0, so only the 0.125 s shrink remains.
    Seconds(0.2);
    for (auto* l : onRoad) EXPECT_FALSE(l->owner().shownSelf());
}

TEST_F(OccupantTest, AWonStreakIsFinal) {
    // The first learning level: its goal is 7, and winning it moves the saved progress to the
    // second one, whose goal is 10.
    PlayLevel(3, 1, 0, /*learning=*/true);
    GhostPlayerCars();
    ASSERT_TRUE(RunUntil([&] { return traffic().spawnedLane.size() >= 3; }, 40));
    TrafficCarContoller* winning = NextLicense();
    ASSERT_NE(winning, nullptr);
    const int goal = levels().StreakLimit();
    levels().streak = goal - 1;
    winning->GiveStreakAndRemove();
    winning->collected = true;
    ASSERT_TRUE(levels().streakCompleted);

    // A license still on the road, caught or missed before it vanishes, changes nothing.
    ActionManager& hud = *ActionManager::Instance();
    TrafficCarContoller* late = NextLicense();
    ASSERT_NE(late, nullptr);
    late->GiveStreakAndRemove();
    late->collected = true;
    EXPECT_EQ(levels().streak, goal);
    if (Lane* set = late->lane.get()) {
        set->child.push_back(engine::Ref<engine::GameObject>(&late->owner()));
        set->ResetStreak();
    }
    EXPECT_EQ(levels().streak, goal);
    EXPECT_EQ(hud.streakTxt->text, std::to_string(goal));
    EXPECT_EQ(hud.streakForLevelTxt->text, std::to_string(goal)) << "the goal shown is the won level's";
}

}  // namespace
}  // namespace traffictest
