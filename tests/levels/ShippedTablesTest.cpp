// The level tables that ship with the game: well formed, and every level fair to a player who
// reacts in a quarter of a second.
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
        for (const LevelTableProblem& problem : LevelTableValidator::Check(table.file, parsed, table.policeDraw))
            ADD_FAILURE() << problem.Describe();
    }
}

// The tightest pair of sets a level can produce must leave, after the first set has cleared the
// player car (two car lengths of travel), time for a reaction, the lane slide and some spare
// before the second set arrives.
TEST(ShippedLevelTables, EveryLevelLeavesTimeToReactAndSlide) {
    constexpr float kReaction = 0.25f;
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
            // At exactly 20 a lane change begins so late that it can still brush a car beside it.
            EXPECT_NE(speed, 20.0f) << table.file << " level " << r + 1;
        }
    }
}

}  // namespace
