#pragma once
// Checks a level table before any level is played from it, so a broken asset is reported with
// its file, line and column instead of surfacing as odd traffic or a crash mid-level.
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/CSVReader.h"

struct LevelTableProblem {
    static constexpr int kAllLevels = -1;

    std::string file;
    int line = 0;   // text line, 0 when the problem is about the whole table
    int level = 0;  // level (row position) it blocks; 0: none by itself; kAllLevels: every level
    std::string column;
    std::string what;
    // Blocks its level only where police are drawn (level type 5); other level types play it.
    bool policeOnly = false;
    // "LevelData_1.csv line 12 column "CarSpeed": ..." as written to the log.
    std::string Describe() const;
};

class LevelTableValidator {
public:
    // Levels 1 to 100 are played by row; above 100 rows 51 to 98 are replayed.
    static constexpr int kRequiredRows = 100;

    // Police sets the level-type-5 draw may want at a level, plus the last set that is never one.
    static int SetsNeededForPoliceDraw(int level);

    // `policeDraw`: the table also serves the police level type, so every level needs enough sets.
    static std::vector<LevelTableProblem> Check(std::string_view file, const CSVReader::Parsed& table,
                                                bool policeDraw);
};
