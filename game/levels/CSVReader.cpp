/*
 * Turns comma-separated text into rows of typed cells. Read loads the asset and logs what Parse
 * reports; Parse cuts the text into lines and the lines into cells, both with Split, and ParseCell
 * picks the type of each cell. Problems are collected beside the rows, so an overlong data line
 * costs only its own row.
 */
#include "game/levels/CSVReader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/TextNumbers.h"

// The lookahead accepts a comma only when an even number of quotes follows it. In a,"b,c",d the
// comma between b and c has one quote after it and stays inside the cell.
const std::regex CSVReader::SPLIT_RE(",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))", std::regex::ECMAScript);
// The two-character endings come first; otherwise \r\n would count as two breaks and shift the
// line numbers.
const std::regex CSVReader::LINE_SPLIT_RE("\r\n|\n\r|\n|\r", std::regex::ECMAScript);
const std::vector<char> CSVReader::TRIM_CHARS = {'"'};

namespace {

bool IsTrimChar(char c) {
    for (char t : CSVReader::TRIM_CHARS)
        if (c == t) return true;
    return false;
}

std::string_view StripSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The whole text must be used up, so 12.5 fails here and goes on to ParseFloat, as does a number
// too large for int.
bool ParseInt(std::string_view s, int& out) {
    s = StripSpaces(s);
    // from_chars takes a minus sign but no plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ParseFloat(std::string_view s, float& out) {
    s = StripSpaces(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    return engine::ReadDecimal(s, out);
}

}  // namespace

std::vector<std::string> CSVReader::Split(const std::string& text, const std::regex& re) {
    std::vector<std::string> pieces;
    auto from = text.cbegin();
    std::smatch match;
    auto flags = std::regex_constants::match_default;
    while (from != text.cend() && std::regex_search(from, text.cend(), match, re, flags)) {
        if (match.length(0) == 0) break;  // both patterns always consume a character
        pieces.emplace_back(from, match[0].first);
        from = match[0].second;
        // From the second search on, the character before `from` exists, and the flag lets the
        // expression look at it.
        flags |= std::regex_constants::match_prev_avail;
    }
    // The rest after the last separator is a piece too, so empty text gives one empty piece.
    pieces.emplace_back(from, text.cend());
    return pieces;
}

// Outer quotes and backslashes go before the number tests, so a quoted "7" becomes the integer 7.
// Only the tests ignore spaces; a text cell keeps them.
CSVReader::Cell CSVReader::ParseCell(std::string value) {
    std::size_t first = 0;
    while (first < value.size() && IsTrimChar(value[first])) ++first;
    std::size_t last = value.size();
    while (last > first && IsTrimChar(value[last - 1])) --last;
    std::string cleaned;
    cleaned.reserve(last - first);
    for (std::size_t k = first; k < last; ++k)
        if (value[k] != '\\') cleaned.push_back(value[k]);

    int asInt = 0;
    if (ParseInt(cleaned, asInt)) return asInt;
    float asFloat = 0;
    if (ParseFloat(cleaned, asFloat)) return asFloat;
    return cleaned;
}

CSVReader::Parsed CSVReader::Parse(std::string_view text) {
    Parsed parsed;
    // A spreadsheet saving as UTF-8 puts a byte-order mark first; it is no part of the first
    // column's name.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    const std::vector<std::string> lines = Split(std::string(text), LINE_SPLIT_RE);
    if (lines.size() <= 1) return parsed;

    auto tooLong = [&](std::size_t index) {
        if (lines[index].size() <= kMaxLineLength) return false;
        parsed.problems.push_back("line " + std::to_string(index + 1) + " is longer than " +
                                  std::to_string(kMaxLineLength) + " characters");
        return true;
    };
    // Without a header no cell has a name, so an overlong one ends the parse.
    if (tooLong(0)) return parsed;
    // Names are kept exactly as split, quotes and spaces included, and the rows are keyed by that
    // text.
    parsed.columns = Split(lines[0], SPLIT_RE);

    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (tooLong(i)) continue;
        const std::vector<std::string> values = Split(lines[i], SPLIT_RE);
        if (values.empty() || values[0].empty()) continue;
        Row row;
        // A short line leaves its missing columns out of the row, and cells beyond the header are
        // dropped.
        for (std::size_t j = 0; j < parsed.columns.size() && j < values.size(); ++j)
            row[parsed.columns[j]] = ParseCell(values[j]);
        parsed.rows.push_back(std::move(row));
        parsed.lineNumbers.push_back(static_cast<int>(i + 1));
    }
    return parsed;
}

CSVReader::Table CSVReader::Read(std::string file) {
    const std::optional<std::string> text = engine::TextAssets::Load(file);
    if (!text) return {};
    Parsed parsed = Parse(*text);
    for (const std::string& problem : parsed.problems) engine::Log::Warning(file + ": " + problem);
    return std::move(parsed.rows);
}
