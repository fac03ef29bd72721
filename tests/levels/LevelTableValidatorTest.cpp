/*
 * Checks which faults the validator finds in a level table and which levels each fault blocks.
 * Table builds a sound text, a test spoils part of it, and Check parses it and returns the
 * problems. The level in a problem carries its effect: a level number blocks that level,
 * kAllLevels blocks the whole table, and 0 is a warning that blocks nothing.
 */
#include "game/levels/LevelTableValidator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The level lines in the tests give their values in this column order.
const char* kHeader = "Level,CarSpeed,TimeBetween,TotalSet,TimeOffsetHigh,TimeOffsetLow";

// A sound 100-level table; `edit` may rewrite the header (index 0) or any level line.
std::string Table(const std::function<void(std::vector<std::string>&)>& edit = {}) {
    // With the header at index 0, the index of a line equals its level, and its line number in the
    // file is one higher.
    std::vector<std::string> lines = {kHeader};
    for (int level = 1; level <= 100; ++level)
        lines.push_back(std::to_string(level) + ",15.0,2.5,20,0.3,-0.2");
    if (edit) edit(lines);
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The file name is only a label for the descriptions, as nothing is read from disk. The police
// rule is on unless a test turns it off.
std::vector<LevelTableProblem> Check(const std::string& text, bool policeDraw = true) {
    return LevelTableValidator::Check("LevelData_2.csv", CSVReader::Parse(text), policeDraw);
}

TEST(LevelTableValidator, SoundTableHasNoProblems) {
    EXPECT_TRUE(Check(Table()).empty());
}

TEST(LevelTableValidator, BrokenCellsAreReportedWithLineColumnAndLevel) {
    struct Case {
        const char* name;
        int level;  // level line to replace
        const char* line;
        const char* column;  // expected column of the problem
        const char* words;   // expected in the description
    };
    // Each line breaks a single rule. In "no time between sets" the interval 0.3 plus the low
    // offset -0.3 leaves 0, though each value is within its own bounds. Level 30 has 14 sets where
    // the police draw needs 15.
    const Case cases[] = {
        {"whole number in a float column", 12, "12,15,2.5,20,0.3,-0.2", "CarSpeed", "decimal point"},
        {"float in an integer column", 3, "3,15.0,2.5,20.0,0.3,-0.2", "TotalSet", "whole number"},
        {"text in a float column", 7, "7,15.0,fast,20,0.3,-0.2", "TimeBetween", "\"fast\""},
        {"missing trailing value", 9, "9,15.0,2.5,20,0.3", "TimeOffsetLow", "no value"},
        {"low above high", 40, "40,15.0,2.5,20,0.1,0.2", "TimeOffsetLow", "above TimeOffsetHigh"},
        {"zero speed", 50, "50,0.0,2.5,20,0.3,-0.2", "CarSpeed", "positive"},
        {"negative interval", 60, "60,15.0,-1.0,20,0.3,-0.2", "TimeBetween", "positive"},
        {"no time between sets", 61, "61,15.0,0.3,20,0.3,-0.3", "TimeOffsetLow", "no time"},
        {"too few sets for the police draw", 30, "30,15.0,2.5,14,0.3,-0.2", "TotalSet", "police"},
        // A few zeros too many: a level that never ends, or traffic too fast to see.
        {"endless level", 5, "5,15.0,2.5,1000000000,0.3,-0.2", "TotalSet",
         "must be at most 500, found 1000000000"},
        {"speed past any screen", 6, "6,1000000000.0,2.5,20,0.3,-0.2", "CarSpeed",
         "must be at most 120, found 1e+09"},
        {"sets minutes apart", 7, "7,15.0,250.0,20,0.3,-0.2", "TimeBetween", "must be at most 20, found 250"},
        {"spread past any interval", 8, "8,15.0,2.5,20,30.0,-0.2", "TimeOffsetHigh",
         "must be from -10 to 10, found 30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One line is replaced in an otherwise sound table, so exactly one problem may come back;
        // a second would mean that one fault is reported twice.
        const auto problems = Check(Table([&](auto& lines) { lines[c.level] = c.line; }));
        ASSERT_EQ(problems.size(), 1u);
        const LevelTableProblem& p = problems[0];
        EXPECT_EQ(p.level, c.level);
        EXPECT_EQ(p.line, c.level + 1);  // the header is line 1
        EXPECT_EQ(p.column, c.column);
        const std::string text = p.Describe();
        // rfind with position 0 can only find the text at the very start, so the description must
        // begin with file, line and column.
        EXPECT_EQ(
            text.rfind("LevelData_2.csv line " + std::to_string(c.level + 1) + " column \"" + c.column + "\"",
                       0),
            0u)
            << text;
        EXPECT_NE(text.find(c.words), std::string::npos) << text;
    }
}

TEST(LevelTableValidator, AMisnumberedRowIsWarnedAboutButServesItsLevel) {
    // Row 20 dropped: every later row is one level earlier than its number says.
    const auto problems = Check(Table([](auto& lines) {
        lines.erase(lines.begin() + 20);
        lines.push_back("101,15.0,2.5,20,0.3,-0.2");
    }));
    ASSERT_EQ(problems.size(), 1u) << "once, not for every row after it";
    EXPECT_EQ(problems[0].line, 21);
    EXPECT_EQ(problems[0].column, "Level");
    EXPECT_EQ(problems[0].level, 0) << "blocks no level";
    EXPECT_NE(problems[0].Describe().find("says 21 but this row is level 20"), std::string::npos);
}

TEST(LevelTableValidator, BoundsAdmitTheirEdgesAndALevelNumberOutOfThemBlocksNothing) {
    // The widest offsets still pass because the interval of 20 with the low offset of -10 leaves
    // 10 between sets.
    EXPECT_TRUE(Check(Table([](auto& lines) { lines[9] = "9,120.0,20.0,500,10.0,-10.0"; })).empty());
    // The police rule is off here, since a single set at level 9 would break it. Equal offsets are
    // accepted: low may reach high but not pass it.
    EXPECT_TRUE(Check(Table([](auto& lines) { lines[9] = "9,0.001,0.001,1,0.0,0.0"; }), false).empty());

    // The one bad number breaks two rules, its bounds and its match with row 100. Neither blocks
    // the level, since rows are found by position.
    const auto problems = Check(Table([](auto& lines) { lines[100] = "1000000,15.0,2.5,20,0.3,-0.2"; }));
    ASSERT_EQ(problems.size(), 2u) << "out of bounds, and not the number of its row";
    EXPECT_EQ(problems[0].column, "Level");
    EXPECT_EQ(problems[0].level, 0);
    EXPECT_NE(problems[0].Describe().find("must be from 1 to 10000, found 1000000"), std::string::npos);
    EXPECT_EQ(problems[1].level, 0);
}

// The cases sit on both sides of each step: 7 sets are enough up to level 10, 13 from level 11 to
// 25, and 15 from level 26 on.
TEST(LevelTableValidator, PoliceDrawNeedsMoreSetsAsLevelsGrow) {
    struct Case {
        int level;
        int sets;
        bool enough;
    };
    const Case cases[] = {{1, 7, true},   {1, 6, false},   {10, 7, true},  {11, 12, false}, {11, 13, true},
                          {25, 13, true}, {26, 14, false}, {26, 15, true}, {100, 15, true}};
    for (const Case& c : cases) {
        const std::string line =
            std::to_string(c.level) + ",15.0,2.5," + std::to_string(c.sets) + ",0.3,-0.2";
        const auto text = Table([&](auto& lines) { lines[c.level] = line; });
        const auto problems = Check(text, true);
        EXPECT_EQ(problems.empty(), c.enough) << "level " << c.level << " with " << c.sets << " sets";
        // The flag limits the problem to the police type, so other types that use the same table
        // can still play the level.
        for (const LevelTableProblem& p : problems) EXPECT_TRUE(p.policeOnly) << "only the police type";
        // A table that serves no police level type has no such need.
        EXPECT_TRUE(Check(text, false).empty());
    }
}

TEST(LevelTableValidator, WholeTableProblemsBlockEveryLevelWhenTheHeaderIsIncomplete) {
    // The rows still hold six values, and the sixth now has no column. The gap is reported once
    // for the whole table, not once for each of the 100 rows.
    const auto missing =
        Check(Table([](auto& lines) { lines[0] = "Level,CarSpeed,TimeBetween,TotalSet,TimeOffsetHigh"; }));
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].column, "TimeOffsetLow");
    EXPECT_EQ(missing[0].level, LevelTableProblem::kAllLevels);

    // An empty text has no columns at all, yet it must give one problem and not one for each
    // missing column.
    const auto empty = Check("");
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].level, LevelTableProblem::kAllLevels);

    // Too few rows is reported, but the rows that exist still serve their levels.
    const auto shortTable = Check(Table([](auto& lines) { lines.resize(51); }));
    ASSERT_EQ(shortTable.size(), 1u);
    EXPECT_EQ(shortTable[0].level, 0);
    EXPECT_NE(shortTable[0].Describe().find("has 50 level rows, needs 100"), std::string::npos);
}

}  // namespace
