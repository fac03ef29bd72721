/*
 * Parses and checks both level tables, then serves single rows on request. Each table keeps its
 * rows beside the problems the validator found, and Apply consults those problems before it trusts
 * a row. A sound row is written straight into the traffic, gameplay and level managers; a refused
 * one leaves them untouched and puts the reason in lastError. The tables must be read before a
 * level is applied, since an empty table refuses every level.
 */
#include "game/levels/LevelData.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/TextNumbers.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelManager.h"
#include "game/traffic/TrafficManager.h"

void LevelData::Start() {
    ReadTables();
}

void LevelData::ReadTables() {
    const std::optional<std::string> textOne = engine::TextAssets::Load("LevelData_1");
    const std::optional<std::string> textTwo = engine::TextAssets::Load("LevelData_2");
    // Messages name the files, so a designer knows which one to open.
    SetTables(textOne.value_or(""), textTwo.value_or(""), engine::TextAssets::PathOf("LevelData_1"),
              engine::TextAssets::PathOf("LevelData_2"));
}

void LevelData::SetTables(std::string_view textOne, std::string_view textTwo, std::string fileOne,
                          std::string fileTwo) {
    // Only the second table serves the police level type.
    Take(data_1, checked_1, std::move(fileOne), textOne, false);
    Take(data_2, checked_2, std::move(fileTwo), textTwo, true);
}

// Replaces one table together with its check results, so rows and problems always describe the
// same text. The check needs the whole parse result, so it runs before the line numbers and rows
// are moved out of it.
void LevelData::Take(CSVReader::Table& data, Checked& checked, std::string file, std::string_view text,
                     bool policeDraw) {
    CSVReader::Parsed parsed = CSVReader::Parse(text);
    checked.problems = LevelTableValidator::Check(file, parsed, policeDraw);
    for (const LevelTableProblem& problem : checked.problems) engine::Log::Warning(problem.Describe());
    checked.file = std::move(file);
    checked.lineNumbers = std::move(parsed.lineNumbers);
    data = std::move(parsed.rows);
}

std::vector<LevelTableProblem> LevelData::Problems() const {
    std::vector<LevelTableProblem> all = checked_1.problems;
    all.insert(all.end(), checked_2.problems.begin(), checked_2.problems.end());
    return all;
}

bool LevelData::LevelPropertiesOne(int level) {
    return Apply(data_1, checked_1, level, false);
}

bool LevelData::LevelPropertiesTwo(int level, bool drawsPolice) {
    return Apply(data_2, checked_2, level, drawsPolice);
}

bool LevelData::Apply(const CSVReader::Table& data, const Checked& checked, int level, bool drawsPolice) {
    lastError.clear();
    // Finds the first problem that stops this row, or null when it is playable. A problem marked
    // for all levels blocks every row, while a police-only one counts just for a level type that
    // draws police sets.
    auto blockedBy = [&](int row) -> const LevelTableProblem* {
        for (const LevelTableProblem& problem : checked.problems) {
            if (problem.policeOnly && !drawsPolice) continue;
            if (problem.level == row || problem.level == LevelTableProblem::kAllLevels) return &problem;
        }
        return nullptr;
    };
    // Past the last designed level the game replays the upper-middle rows; the two hardest rows
    // are kept for their own levels. Such a level is no row of its own, so a broken row drawn
    // gives way to the next sound one of the range rather than stopping the player.
    if (level > 100) {
        constexpr int kFirst = 51, kLast = 98;
        const int drawn = engine::Random::IntInclusive(kFirst, kLast);
        level = drawn;
        // Walks the range once from the drawn row, wrapping at the end: a draw of 97 tries 97, 98,
        // then 51 + (46 + 2) % 48 = 51, and so on up to 96. If no row is usable, level keeps the
        // drawn number and the checks below refuse it with a reason.
        for (int step = 0; step <= kLast - kFirst; ++step) {
            const int row = kFirst + (drawn - kFirst + step) % (kLast - kFirst + 1);
            if (row <= static_cast<int>(data.size()) && blockedBy(row) == nullptr) {
                level = row;
                break;
            }
        }
    }

    auto refuse = [&](std::string why) {
        lastError = why;
        engine::Log::Warning(why);
        return false;
    };
    // Levels count from 1 and rows from 0, so a table of 100 rows accepts 1 to 100. This bound is
    // what keeps the index below inside the table.
    if (level < 1 || level > static_cast<int>(data.size()))
        return refuse(checked.file + ": no row for level " + std::to_string(level));
    if (const LevelTableProblem* problem = blockedBy(level))
        return refuse(problem->Describe() + " (level " + std::to_string(level) + ")");

    // The validator has seen every cell of this row with its type.
    const CSVReader::Row& row = data[static_cast<std::size_t>(level - 1)];
    // Every refusal has returned by now, so the managers never receive part of a rejected row. The
    // cell types matter here: std::get throws when a cell holds another type, and at throws when
    // the column is missing.
    TrafficManager* traffic = TrafficManager::Instance();
    GameplayManager* gameplay = GameplayManager::Instance();
    LevelManager* levels = LevelManager::Instance();
    traffic->carSpeed = std::get<float>(row.at("CarSpeed"));
    gameplay->interval = std::get<float>(row.at("TimeBetween"));
    levels->totalSetToSpawn = std::get<int>(row.at("TotalSet"));
    gameplay->spawnTimeOffsetHigh = std::get<float>(row.at("TimeOffsetHigh"));
    gameplay->spawnTimeOffsetLow = std::get<float>(row.at("TimeOffsetLow"));

    engine::Log::Write("LEVEL : " + std::to_string(std::get<int>(row.at("Level"))) +
                       " CAR SPEED : " + engine::ShortestText(traffic->carSpeed) +
                       " TIME BETWEEN : " + engine::ShortestText(gameplay->interval) +
                       " TOTAL SET : " + std::to_string(levels->totalSetToSpawn) +
                       "Time Offset High: " + engine::ShortestText(gameplay->spawnTimeOffsetHigh) +
                       "Time Offset Low: " + engine::ShortestText(gameplay->spawnTimeOffsetLow));
    return true;
}
