/*
 * Checks how a level number picks a table row and how that row's values reach the traffic,
 * gameplay and level managers. The fixture creates the components on a bare engine and gives
 * LevelData two generated tables, which a test may replace with another SetTables call before it
 * looks up a level. A lookup reports through its return value, and a refusal also through
 * lastError and the log.
 */
#include "game/levels/LevelData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Log.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelManager.h"
#include "game/traffic/TrafficManager.h"
#include "tests/support/EngineFixture.h"

namespace {

// Row n of table one drives at n + 0.5, of table two at n + 0.25, so a speed names its row.
// `wholeSpeedAt`: that level's speed is written without a decimal point, a type error.
std::string Table(float speedOffset, int wholeSpeedAt = 0) {
    std::string text = "Level,CarSpeed,TimeBetween,TotalSet,TimeOffsetHigh,TimeOffsetLow\n";
    for (int level = 1; level <= 100; ++level) {
        // std::to_string writes a float with six decimals, so level 12 with offset 0.5 becomes
        // "12.500000" and has its decimal point, while the int form gives a bare "12".
        const std::string speed =
            level == wholeSpeedAt ? std::to_string(level) : std::to_string(level + speedOffset);
        text += std::to_string(level) + "," + speed + ",2.5,20,0.3,-0.2\n";
    }
    return text;
}

// Members initialise in the order they are declared. The engine has to stay first, because Add
// creates each component in its scene.
struct LevelDataTest : ::testing::Test {
    testsupport::EngineFixture bare{{.seed = 7}};
    GameplayManager& gameplay = Add<GameplayManager>("GameplayManager");
    LevelManager& levels = Add<LevelManager>("LevelManager");
    TrafficManager& traffic = Add<TrafficManager>("TrafficManager");
    LevelData& data = Add<LevelData>("LevelData");

    LevelDataTest() {
        // The level type test goes in through the level manager, which needs this link to reach
        // the tables.
        levels.levelData = &data;
        data.SetTables(Table(0.5f), Table(0.25f), "one.csv", "two.csv");
    }
    // Puts the component on an object of its own and disables it at once, since the tests work on
    // it by direct calls.
    template <class T>
    T& Add(const char* name) {
        T& component = bare.scene().CreateObject(name).AddComponent<T>();
        component.enabled = false;
        return component;
    }
};

TEST_F(LevelDataTest, RowsAreFoundByPositionUpToLevel100) {
    ASSERT_TRUE(data.LevelPropertiesOne(100));
    EXPECT_FLOAT_EQ(traffic.carSpeed, 100.5f);
    ASSERT_TRUE(data.LevelPropertiesTwo(1));
    EXPECT_FLOAT_EQ(traffic.carSpeed, 1.25f);
    EXPECT_FLOAT_EQ(gameplay.interval, 2.5f);
    EXPECT_EQ(levels.totalSetToSpawn, 20);
    EXPECT_FLOAT_EQ(gameplay.spawnTimeOffsetHigh, 0.3f);
    EXPECT_FLOAT_EQ(gameplay.spawnTimeOffsetLow, -0.2f);
}

// The speed names its row: 51.5 cut to an int is 51. Rows 51 to 98 make 48 values, and 3000 draws
// give about 62 for each, so the set fills up; the fixed seed keeps the run repeatable.
TEST_F(LevelDataTest, LevelsAbove100ReplayRows51To98) {
    std::set<int> rows;
    for (int draw = 0; draw < 3000; ++draw) {
        ASSERT_TRUE(data.LevelPropertiesOne(draw % 2 == 0 ? 101 : 250));
        rows.insert(static_cast<int>(traffic.carSpeed));
    }
    EXPECT_EQ(*rows.begin(), 51);
    EXPECT_EQ(*rows.rbegin(), 98);
    EXPECT_EQ(rows.size(), 48u);
}

TEST_F(LevelDataTest, LevelsAbove100SkipBrokenRowsOfTheReplayRange) {
    // Every replayable row but 70 has a speed without a decimal point.
    std::string text = "Level,CarSpeed,TimeBetween,TotalSet,TimeOffsetHigh,TimeOffsetLow\n";
    for (int level = 1; level <= 100; ++level) {
        // A broken row gets the speed "9", which parses as an int. Row 70 is the only one left to
        // draw, so each level from 101 to 150 must end at speed 70.5.
        const bool broken = level >= 51 && level <= 98 && level != 70;
        text += std::to_string(level) + "," + (broken ? "9" : std::to_string(level) + ".5") +
                ",2.5,20,0.3,-0.2\n";
    }
    data.SetTables(text, Table(0.25f));
    for (int draw = 0; draw < 50; ++draw) {
        ASSERT_TRUE(data.LevelPropertiesOne(101 + draw)) << data.lastError;
        EXPECT_FLOAT_EQ(traffic.carSpeed, 70.5f);
    }
    // A level of its own row is still refused when that row is broken.
    EXPECT_FALSE(data.LevelPropertiesOne(60));
}

TEST_F(LevelDataTest, LevelTypesReadTheirOwnTable) {
    // With progress 3 under all five keys, only the table can make a difference: 3.5 comes from
    // table one, 3.25 from table two.
    engine::Store::SetInt("SINGLE_LANE_", 3);
    engine::Store::SetInt("MIX_LANE_", 3);
    engine::Store::SetInt("DEFAULTER", 3);
    engine::Store::SetInt("TWO_SAME_LANE_", 3);
    engine::Store::SetInt("TWO_OPPOSITE_LANE_", 3);
    const std::pair<int, float> cases[] = {{1, 3.5f}, {2, 3.5f}, {3, 3.5f}, {4, 3.25f}, {5, 3.25f}};
    for (const auto& [type, speed] : cases) {
        levels.levelType = type;
        EXPECT_TRUE(levels.GetLevelStats());
        EXPECT_FLOAT_EQ(traffic.carSpeed, speed) << "level type " << type;
        EXPECT_EQ(engine::Store::GetInt("LastType", 0), type);
    }
}

TEST_F(LevelDataTest, LogsTheLevelLine) {
    engine::Log::Clear();
    // The single row is numbered 7 but stands first, so it serves level 1, and the log line shows
    // the row's own number.
    data.SetTables(
        "Level,CarSpeed,TimeBetween,TotalSet,TimeOffsetHigh,TimeOffsetLow\n7,12.0,3.45,10,0.2,-0.1\n",
        Table(0.25f));
    ASSERT_TRUE(data.LevelPropertiesOne(1));
    EXPECT_TRUE(
        engine::Log::Contains("LEVEL : 7 CAR SPEED : 12 TIME BETWEEN : 3.45 TOTAL SET : 10Time Offset High: "
                              "0.2Time Offset Low: -0.1"));
}

TEST_F(LevelDataTest, RefusesLevelsItCannotServeAndKeepsThePreviousValues) {
    data.SetTables(Table(0.5f, 12), "Level,CarSpeed\n", "one.csv", "two.csv");
    // Level 11 is applied first to leave speed 11.5 and 20 sets behind, the values that each
    // refusal below must not touch.
    ASSERT_TRUE(data.LevelPropertiesOne(11));

    struct Case {
        const char* name;
        bool tableOne;
        int level;
        const char* reason;
    };
    const Case cases[] = {
        {"a cell of the wrong type", true, 12, "one.csv line 13 column \"CarSpeed\""},
        {"below the first level", true, 0, "one.csv: no row for level 0"},
        {"a table with only a header", false, 1, "two.csv: no row for level 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that a message from an earlier refusal can't satisfy the
        // check.
        engine::Log::Clear();
        const bool applied = c.tableOne ? data.LevelPropertiesOne(c.level) : data.LevelPropertiesTwo(c.level);
        EXPECT_FALSE(applied);
        EXPECT_NE(data.lastError.find(c.reason), std::string::npos) << data.lastError;
        EXPECT_TRUE(engine::Log::Contains(c.reason));
        EXPECT_FLOAT_EQ(traffic.carSpeed, 11.5f);
        EXPECT_EQ(levels.totalSetToSpawn, 20);
    }
}

}  // namespace
