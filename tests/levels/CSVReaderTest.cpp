/*
 * Pins down how CSV text turns into typed cells and into rows keyed by column name. One test hands
 * single cells to ParseCell, the rest send whole texts through Parse and look at the rows, line
 * numbers, columns and problems it returns. The tests share no state, so they can run in any
 * order.
 */
#include "game/levels/CSVReader.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

using Cell = CSVReader::Cell;

TEST(CSVReader, CellTypesFollowTheirText) {
    struct Case {
        const char* text;
        Cell expected;
    };
    const Case cases[] = {
        {"12", Cell(12)},
        {"-3", Cell(-3)},
        {"12.0", Cell(12.0f)},
        {"\"12.5\"", Cell(12.5f)},                    // quotes are stripped before parsing
        {"1\\2", Cell(12)},                           // a backslash goes wherever it stands
        {"\\\"ab\\c\"", Cell(std::string("\"abc"))},  // trim first, then the backslashes
        {"3000000000", Cell(3e9f)},                   // too big for an int, still a number
        {"nan", Cell(std::string("nan"))},
        {"fast", Cell(std::string("fast"))},
        {"", Cell(std::string())},
    };
    // The type held counts as much as the value: "12" must give an int cell and "12.0" a float
    // cell.
    for (const Case& c : cases) EXPECT_EQ(CSVReader::ParseCell(c.text), c.expected) << c.text;
}

TEST(CSVReader, QuotedCommaStaysInOneCell) {
    const auto parsed = CSVReader::Parse("A,B,C\n1,\"x, y\",3\n");
    ASSERT_EQ(parsed.rows.size(), 1u);
    const auto& row = parsed.rows[0];
    EXPECT_EQ(row.size(), 3u);
    EXPECT_EQ(row.at("A"), Cell(1));
    EXPECT_EQ(row.at("B"), Cell(std::string("x, y")));
    EXPECT_EQ(row.at("C"), Cell(3));
}

TEST(CSVReader, SkipsLinesWithAnEmptyFirstCellAndKeepsLineNumbers) {
    // Blank lines, a line whose first cell is empty, and the empty text after the last break.
    const auto parsed = CSVReader::Parse("Level,Speed\r\n1,2.5\r\n\r\n,9.5\n\r2,3.5\r3,4.5\n");
    ASSERT_EQ(parsed.rows.size(), 3u);
    EXPECT_EQ(parsed.rows[0].at("Speed"), Cell(2.5f));
    EXPECT_EQ(parsed.rows[1].at("Level"), Cell(2));
    EXPECT_EQ(parsed.rows[2].at("Speed"), Cell(4.5f));
    EXPECT_EQ(parsed.lineNumbers, (std::vector<int>{2, 5, 6}));
}

TEST(CSVReader, HeaderOnlyOrEmptyTextGivesNoRows) {
    for (const char* text : {"", "Level,CarSpeed", "Level,CarSpeed\n", "Level,CarSpeed\r\n\r\n"})
        EXPECT_TRUE(CSVReader::Parse(text).rows.empty()) << '"' << text << '"';
}

TEST(CSVReader, ShortAndLongRowsAndRepeatedColumns) {
    // The last row fills A with 3, B with 4, then A again with 5, and 6 has no column, which
    // leaves two entries.
    const auto parsed = CSVReader::Parse("A,B,A\n1,2\n3,4,5,6\n");
    ASSERT_EQ(parsed.rows.size(), 2u);
    // Missing trailing values leave their columns out.
    EXPECT_EQ(parsed.rows[0].at("A"), Cell(1));
    EXPECT_EQ(parsed.rows[0].size(), 2u);
    // Extra values are dropped; a repeated column keeps the later cell.
    EXPECT_EQ(parsed.rows[1].at("A"), Cell(5));
    EXPECT_EQ(parsed.rows[1].size(), 2u);
}

TEST(CSVReader, HeaderCellsAreTakenAsWritten) {
    // Only data cells lose their quotes: the column name keeps them, while "1" in the row becomes
    // the int 1.
    const auto parsed = CSVReader::Parse("\"Level\",Speed\n\"1\",2\n");
    ASSERT_EQ(parsed.rows.size(), 1u);
    EXPECT_EQ(parsed.rows[0].count("\"Level\""), 1u);
    EXPECT_EQ(parsed.rows[0].at("\"Level\""), Cell(1));
}

TEST(CSVReader, AByteOrderMarkIsNoPartOfTheFirstColumnName) {
    const auto parsed = CSVReader::Parse("\xEF\xBB\xBFLevel,Speed\r\n1,2.5\r\n");
    ASSERT_EQ(parsed.rows.size(), 1u);
    EXPECT_EQ(parsed.columns[0], "Level");
    EXPECT_EQ(parsed.rows[0].at("Level"), Cell(1));
}

TEST(CSVReader, RunawayLineIsReportedNotParsed) {
    const std::string text = "A,B\n" + std::string(CSVReader::kMaxLineLength + 1, '"') + "\n1,2\n";
    const auto parsed = CSVReader::Parse(text);
    ASSERT_EQ(parsed.rows.size(), 1u);
    EXPECT_EQ(parsed.rows[0].at("B"), Cell(2));
    ASSERT_EQ(parsed.problems.size(), 1u);
    EXPECT_NE(parsed.problems[0].find("line 2"), std::string::npos);
}

}  // namespace
