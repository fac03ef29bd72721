#include "game/levels/LevelTableValidator.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <variant>

namespace {

enum class CellType { Integer, Float };

// Each column's type and the values a level can be played with. The bounds are far outside any
// tuning (the shipped tables stay within a third of each); beyond them a level is unplayable
// (at 120 units a second traffic crosses the 48-unit screen in 0.4 s) or never ends, as a typo
// of a few zeros would make it.
struct Column {
    const char* name;
    CellType type;
    double lowest;
    double highest;
    bool positive;  // `lowest` is 0 and excluded
};

constexpr Column kColumns[] = {
    {"Level", CellType::Integer, 1, 10000, false},       {"CarSpeed", CellType::Float, 0, 120, true},
    {"TimeBetween", CellType::Float, 0, 20, true},       {"TotalSet", CellType::Integer, 0, 500, true},
    {"TimeOffsetHigh", CellType::Float, -10, 10, false}, {"TimeOffsetLow", CellType::Float, -10, 10, false},
};

std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Empty when the cell is within its column's bounds, else what is wrong, naming the bounds.
std::string OutOfBounds(const Column& column, const CSVReader::Cell& cell) {
    const double v =
        column.type == CellType::Integer ? double(std::get<int>(cell)) : double(std::get<float>(cell));
    const std::string found = column.type == CellType::Integer ? std::to_string(std::get<int>(cell))
                                                               : Number(std::get<float>(cell));
    if (column.positive && !(v > 0)) return "must be positive, found " + found;
    if (v >= column.lowest && v <= column.highest) return {};
    if (column.positive) return "must be at most " + Number(column.highest) + ", found " + found;
    return "must be from " + Number(column.lowest) + " to " + Number(column.highest) + ", found " + found;
}

std::string Shown(const CSVReader::Cell& cell) {
    std::ostringstream out;
    if (const int* i = std::get_if<int>(&cell)) out << *i;
    if (const float* f = std::get_if<float>(&cell)) out << *f;
    if (const std::string* s = std::get_if<std::string>(&cell)) out << '"' << *s << '"';
    return out.str();
}

}  // namespace

std::string LevelTableProblem::Describe() const {
    std::string text = file;
    if (line > 0) text += " line " + std::to_string(line);
    if (!column.empty()) text += " column \"" + column + "\"";
    return text + ": " + what;
}

int LevelTableValidator::SetsNeededForPoliceDraw(int level) {
    // Highest police-set count the draw can ask for at this level, plus one for the last set.
    if (level <= 10) return 6 + 1;
    if (level <= 25) return 12 + 1;
    return 14 + 1;
}

std::vector<LevelTableProblem> LevelTableValidator::Check(std::string_view file,
                                                          const CSVReader::Parsed& table, bool policeDraw) {
    std::vector<LevelTableProblem> problems;
    const std::string name(file);
    auto whole = [&](std::string column, std::string what, int blocks = 0) {
        problems.push_back({name, 0, blocks, std::move(column), std::move(what)});
    };

    for (const std::string& problem : table.problems) whole("", problem);
    if (table.columns.empty()) {
        whole("", "no header line (the asset is missing or empty)", LevelTableProblem::kAllLevels);
        return problems;
    }
    bool headerComplete = true;
    for (const Column& column : kColumns) {
        if (std::find(table.columns.begin(), table.columns.end(), column.name) == table.columns.end()) {
            whole(column.name, "missing from the header line", LevelTableProblem::kAllLevels);
            headerComplete = false;
        }
    }
    if (static_cast<int>(table.rows.size()) < kRequiredRows)
        whole("", "has " + std::to_string(table.rows.size()) + " level rows, needs " +
                      std::to_string(kRequiredRows));
    if (!headerComplete) return problems;

    bool misnumbered = false;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const CSVReader::Row& row = table.rows[r];
        const int line = r < table.lineNumbers.size() ? table.lineNumbers[r] : 0;
        const int level = static_cast<int>(r) + 1;
        auto bad = [&](const char* column, std::string what) {
            problems.push_back({name, line, level, column, std::move(what)});
        };

        bool typesOk = true;
        for (const Column& column : kColumns) {
            const auto cell = row.find(column.name);
            if (cell == row.end()) {
                bad(column.name, "has no value");
                typesOk = false;
            } else if (column.type == CellType::Integer && !std::holds_alternative<int>(cell->second)) {
                bad(column.name, "expected a whole number, found " + Shown(cell->second));
                typesOk = false;
            } else if (column.type == CellType::Float && !std::holds_alternative<float>(cell->second)) {
                bad(column.name, "expected a number with a decimal point, found " + Shown(cell->second));
                typesOk = false;
            }
        }
        if (!typesOk) continue;

        for (const Column& column : kColumns) {
            std::string what = OutOfBounds(column, row.at(column.name));
            if (what.empty()) continue;
            // "Level" is only read by the designer and the log: worth a warning, blocking nothing.
            if (column.name == std::string_view("Level"))
                problems.push_back({name, line, 0, column.name, std::move(what)});
            else
                bad(column.name, std::move(what));
        }

        // Rows are levels by their position; a "Level" cell that disagrees usually means a row
        // was dropped or doubled above it. Worth a warning, once (the rows after it follow suit),
        // but the row itself is sound.
        if (const int numbered = std::get<int>(row.at("Level")); numbered != level && !misnumbered) {
            misnumbered = true;
            problems.push_back({name, line, 0, "Level",
                                "says " + std::to_string(numbered) + " but this row is level " +
                                    std::to_string(level) + " (rows count by position)"});
        }

        const float between = std::get<float>(row.at("TimeBetween"));
        const int sets = std::get<int>(row.at("TotalSet"));
        const float high = std::get<float>(row.at("TimeOffsetHigh"));
        const float low = std::get<float>(row.at("TimeOffsetLow"));
        if (low > high)
            bad("TimeOffsetLow", Number(low) + " is above TimeOffsetHigh " + Number(high));
        else if (between > 0 && between + low <= 0)
            bad("TimeOffsetLow", "TimeBetween " + Number(between) + " + TimeOffsetLow " + Number(low) +
                                     " leaves no time between sets");
        if (policeDraw && sets < SetsNeededForPoliceDraw(level)) {
            bad("TotalSet", std::to_string(sets) + " sets are too few for the police draw of level " +
                                std::to_string(level) + ", needs " +
                                std::to_string(SetsNeededForPoliceDraw(level)));
            problems.back().policeOnly = true;
        }
    }
    return problems;
}
