#pragma once
// Reads a comma-separated text asset with a header line into rows of named cells.
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class CSVReader {
public:
    // A cell is an integer when its text is a whole number, a float when it is another number,
    // and text otherwise.
    using Cell = std::variant<int, float, std::string>;
    using Row = std::map<std::string, Cell>;
    using Table = std::vector<Row>;

    // Commas outside double-quoted stretches.
    static const std::regex SPLIT_RE;
    static const std::regex LINE_SPLIT_RE;
    static const std::vector<char> TRIM_CHARS;

    // Longest line the reader accepts: the regular expressions backtrack per character, and a
    // runaway line (a corrupt asset) must not take the stack with it.
    static constexpr std::size_t kMaxLineLength = 1024;

    // Loads the text asset `file` and parses it. A missing asset gives an empty table.
    static Table Read(std::string file);

    struct Parsed {
        Table rows;
        std::vector<int> lineNumbers;  // 1-based text line of each row
        std::vector<std::string> columns;
        std::vector<std::string> problems;  // lines that could not be read, e.g. too long
    };
    // The parsing part of Read, on a text already in memory.
    static Parsed Parse(std::string_view text);

    // Splits at every match of `re`, keeping empty pieces (a trailing separator gives an empty
    // last piece).
    static std::vector<std::string> Split(const std::string& text, const std::regex& re);
    static Cell ParseCell(std::string value);
};
