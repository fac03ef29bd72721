#pragma once
// Holds both level tables and copies one level's row into the managers that use it.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "game/levels/CSVReader.h"
#include "game/levels/LevelTableValidator.h"

class LevelData : public engine::Component {
public:
    // Reads and checks both tables when the scene starts.
    void Start() override;

    // Apply row `level` of "LevelData_1" (level types 1 to 3) / "LevelData_2" (4 and 5). Levels
    // above 100 replay a random row from 51 to 98. Returns false, changing nothing, when the
    // table has no usable row for the level; the reason is in lastError and in the log.
    // `drawsPolice`: the level type draws police sets, so a row with too few sets for the draw is
    // refused; the other level type of the table plays it.
    bool LevelPropertiesOne(int level);
    bool LevelPropertiesTwo(int level, bool drawsPolice = false);

    // Why the last LevelProperties call refused its level; empty after a success.
    std::string lastError;

    // Everything found wrong with the tables when they were read (each also logged once).
    std::vector<LevelTableProblem> Problems() const;

    // Reads both tables from the text assets (Start does this).
    void ReadTables();
    // Takes both tables from texts in memory; `fileOne` / `fileTwo` name them in messages.
    void SetTables(std::string_view textOne, std::string_view textTwo,
                   std::string fileOne = "LevelData_1.csv", std::string fileTwo = "LevelData_2.csv");

private:
    struct Checked {
        std::string file;
        std::vector<int> lineNumbers;
        std::vector<LevelTableProblem> problems;
    };
    bool Apply(const CSVReader::Table& data, const Checked& checked, int level, bool drawsPolice);
    static void Take(CSVReader::Table& data, Checked& checked, std::string file, std::string_view text,
                     bool policeDraw);

    CSVReader::Table data_1;
    CSVReader::Table data_2;
    Checked checked_1;
    Checked checked_2;
};
