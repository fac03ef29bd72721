// The level tables that ship with the game: well formed, and every level fair to a casual player
// who reacts in 0.3 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "game/levels/CSVReader.h"
#include "game/levels/LevelTableValidator.h"
#include "scene/WorldLayout.h"

namespace {

std::string ReadAsset(const std::string& file) {
    std::ifstream in(std::string(TWINLANE_SOURCE_ASSETS) + "/" + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Shipped {
    const char* file;
    bool policeDraw;
    bool twoCarTypes;  // serves the two-car level types, whose low bound is -0.2 above speed 17
};
constexpr Shipped kTables[] = {{"LevelData_1.csv", false, true}, {"LevelData_2.csv", true, false}};

TEST(ShippedLevelTables, AreWellFormed) {
    for (const Shipped& table : kTables) {
        const auto parsed = CSVReader::Parse(ReadAsset(table.file));
        EXPECT_EQ(parsed.rows.size(), 100u) << table.file;
        for (const LevelTableProblem& problem :
             LevelTableValidator::Check(table.file, parsed, table.policeDraw))
            ADD_FAILURE() << problem.Describe();
    }
}

// The tightest pair of sets a level can produce must leave, after the first set has cleared the
// player car (two car lengths of travel), time for a reaction, the lane slide and some spare
// before the second set arrives.
TEST(ShippedLevelTables, EveryLevelLeavesTimeToReactAndSlide) {
    constexpr float kReaction = 0.30f;
    constexpr float kSlide = 0.30f;  // the cars slide in 0.15 s; budget twice that
    constexpr float kSpare = 0.10f;
    constexpr float kSecondsPerClockUnit = 40.0f / 60.0f;
    constexpr float kClear = 2 * scene::layout::kCarLength;

    for (const Shipped& table : kTables) {
        const auto parsed = CSVReader::Parse(ReadAsset(table.file));
        for (std::size_t r = 0; r < parsed.rows.size(); ++r) {
            const auto& row = parsed.rows[r];
            const float speed = std::get<float>(row.at("CarSpeed"));
            const float between = std::get<float>(row.at("TimeBetween"));
            float low = std::get<float>(row.at("TimeOffsetLow"));
            if (table.twoCarTypes && speed > 17) low = std::min(low, -0.2f);
            const float gap = (between + low) * kSecondsPerClockUnit * speed;
            const float needed = kClear + speed * (kReaction + kSlide + kSpare);
            EXPECT_GE(gap, needed) << table.file << " level " << r + 1 << ": sets as close as " << gap
                                   << " units at speed " << speed;
        }
    }
}

// A traffic car that signals a lane change forces the player car on that side to swap lanes
// with it. The player can take the car's lane as soon as the blinker shows; the car must then be
// clear of that lane (sideways gap of a car width) while it is still above the player car. The
// lane change is triggered and delayed by speed, and its slide lasts up to 0.45 s: just below 20
// and 28 it ends closest to the player cars.
TEST(ShippedLevelTables, EveryLaneChangeLeavesItsLaneBeforeReachingThePlayerCars) {
    struct Timing {
        float upToSpeed;
        float triggerDistance;
        float wait;
    };
    constexpr Timing kTimings[] = {{20.0f, 25.0f, 0.7f}, {28.0f, 29.0f, 0.5f}, {1e9f, 33.0f, 0.3f}};
    constexpr float kLongestSlide = 0.45f;
    constexpr float kClearFraction = scene::layout::kCarWidth / scene::layout::kLaneWidth;
    constexpr float kSpareSeconds = 0.05f;

    for (const Shipped& table : kTables) {
        const auto parsed = CSVReader::Parse(ReadAsset(table.file));
        for (std::size_t r = 0; r < parsed.rows.size(); ++r) {
            const float speed = std::get<float>(parsed.rows[r].at("CarSpeed"));
            const Timing& timing = *std::find_if(std::begin(kTimings), std::end(kTimings),
                                                 [&](const Timing& t) { return speed <= t.upToSpeed; });
            const float clearAt =
                timing.triggerDistance - speed * (timing.wait + kClearFraction * kLongestSlide);
            const float spare = (clearAt - scene::layout::kCarLength) / speed;
            EXPECT_GE(spare, kSpareSeconds)
                << table.file << " level " << r + 1 << " at speed " << speed
                << ": a lane change clears its lane only " << spare << " s before it reaches the player cars";
        }
    }
}

}  // namespace
