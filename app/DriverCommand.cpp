/*
 * Turns one line of driver text into a table row with its arguments filled in, or into an error
 * message. ParseDriverLine matches the line's first one or two words against DriverCommandTable()
 * and hands what is left to ParseArgs, which reads it by the row's shape. The helpers pass string
 * views into the caller's line and copy nothing; text becomes a std::string only when it is stored
 * in DriverArgs or a message, so a result may outlive the line. Nothing is kept between calls.
 */
#include "app/DriverCommand.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/TextNumbers.h"

namespace app {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off the first word; `rest` keeps everything after it (trimmed), so names with spaces survive.
std::string_view FirstWord(std::string_view s, std::string_view& rest) {
    s = Trim(s);
    size_t i = 0;
    while (i < s.size() && !IsSpace(s[i])) ++i;
    rest = Trim(s.substr(i));
    return s.substr(0, i);
}

// Splits off the last word; `rest` keeps everything before it.
std::string_view LastWord(std::string_view s, std::string_view& rest) {
    s = Trim(s);
    size_t i = s.size();
    while (i > 0 && !IsSpace(s[i - 1])) --i;
    rest = Trim(s.substr(0, i));
    return s.substr(i);
}

// The whole text must be the number: for "12x" from_chars stops at the x, so the call fails
// although `out` already holds 12. A number too large for an int fails through `ec`. The plus is
// removed first because from_chars does not accept one.
bool ParseInt(std::string_view s, int& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

bool ParseFloat(std::string_view s, double& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    return engine::ReadDecimal(s, out);
}

// A run of several spaces gives no empty words, because FirstWord trims before it splits. An empty
// word therefore means the text is used up.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    std::string_view rest = s;
    while (true) {
        // `rest` is input and output at once. That works because FirstWord takes its input by
        // value.
        std::string_view w = FirstWord(rest, rest);
        if (w.empty()) break;
        words.push_back(w);
    }
    return words;
}

// Input echoed in an error, kept short and on one line whatever the line held.
std::string Quoted(std::string_view s) {
    // Counted in bytes: an input of 61 bytes shows its first 60 and then the dots.
    constexpr size_t kMaxShown = 60;
    std::string out = "'";
    for (size_t i = 0; i < s.size() && i < kMaxShown; ++i) {
        // Unsigned, because where char is signed the bytes from 0x80 up would be negative and
        // count as control characters.
        unsigned char c = static_cast<unsigned char>(s[i]);
        out += (c < 0x20 || c == 0x7f) ? '?' : char(c);
    }
    if (s.size() > kMaxShown) out += "...";
    return out + "'";
}

// "a, b or c"
template <class Items, class Text>
std::string OneOf(const Items& items, Text text) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += i + 1 == items.size() ? " or " : ", ";
        out += text(items[i]);
    }
    return out;
}

// Without a space find gives npos and substr returns everything: "prefs get" gives "prefs",
// "frames" gives "frames".
std::string_view FirstWordOf(std::string_view words) {
    return words.substr(0, words.find(' '));
}

// The match is exact, case included. The result points into the row's own choices; null means no
// such word.
const DriverChoice* Choose(const DriverCommandRow& row, std::string_view word) {
    for (const DriverChoice& c : row.choices)
        if (c.word == word) return &c;
    return nullptr;
}

std::string Choices(const DriverCommandRow& row) {
    return OneOf(row.choices, [](const DriverChoice& c) { return std::string(c.word); });
}

// Reads `args` as the row's shape into `out`; the reason when they do not fit it.
std::string ParseArgs(const DriverCommandRow& row, std::string_view args, DriverArgs& out) {
    const std::string words(row.words);
    // An empty return means success. Each case writes to `out` only after its checks have passed.
    // `args` arrives trimmed, which the number shapes rely on.
    switch (row.shape) {
        case ArgShape::None:
            if (!args.empty()) return words + " takes no arguments";
            return {};
        case ArgShape::FrameCount: {
            int n = 0;
            if (!ParseInt(args, n) || n < 0 || n > kMaxFramesPerCommand)
                return words + " needs a whole number from 0 to " + std::to_string(kMaxFramesPerCommand) +
                       ", got " + Quoted(args);
            out.frames = n;
            return {};
        }
        case ArgShape::Seconds: {
            double s = 0;
            // The limit is on frames, so 16666.66 seconds (999999.6 frames, rounded up to 1000000)
            // still passes, while the message names the whole seconds, 16666. It also keeps the
            // product within int before FramesForSeconds casts it.
            if (!ParseFloat(args, s) || s < 0 || s * 60.0 > kMaxFramesPerCommand)
                return words + " needs a number of seconds from 0 to " +
                       std::to_string(kMaxFramesPerCommand / 60) + ", got " + Quoted(args);
            out.frames = FramesForSeconds(s);
            return {};
        }
        case ArgShape::Choice: {
            const DriverChoice* c = Choose(row, args);
            if (c == nullptr) return words + " needs " + Choices(row) + ", got " + Quoted(args);
            out.choice = c->value;
            out.name = std::string(args);
            return {};
        }
        case ArgShape::ChoiceAndPoint: {
            std::vector<std::string_view> w = Words(args);
            // A wrong number of words and an unknown first word both leave `c` null and share one
            // message. w[0] is read only when there are three words.
            const DriverChoice* c = w.size() == 3 ? Choose(row, w[0]) : nullptr;
            if (c == nullptr) {
                std::string example =
                    row.choices.empty() ? "" : std::string(row.choices[0].word) + " 540 960";
                return words + " needs " + Choices(row) + " and X Y, e.g. '" + words + " " + example + "'";
            }
            double x = 0, y = 0;
            if (!ParseFloat(w[1], x) || !ParseFloat(w[2], y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
                return words + " position must be two numbers, got " + Quoted(w[1]) + " " + Quoted(w[2]);
            out.choice = c->value;
            out.name = std::string(w[0]);
            out.x = float(x);
            out.y = float(y);
            return {};
        }
        case ArgShape::Rest:
            if (args.empty()) return words + " needs " + std::string(row.usage);
            out.name = std::string(args);
            return {};
        case ArgShape::RestAndNumber: {
            std::string_view name;
            // The number is taken from the end so that the name may hold spaces. A lone word
            // counts as the number, leaves the name empty and is refused.
            std::string_view number = LastWord(args, name);
            double d = 0;
            if (name.empty() || !ParseFloat(number, d) || std::fabs(d) > 1e6)
                return words + " needs " + std::string(row.usage);
            out.name = std::string(name);
            out.x = float(d);
            return {};
        }
        case ArgShape::Dotted: {
            size_t dot = args.rfind('.');
            // Refuses text with no dot, ".x" and "x.", so that Get can split at the same last dot
            // without checking again.
            if (dot == std::string_view::npos || dot == 0 || dot + 1 == args.size())
                return words + " needs " + std::string(row.usage) + ", got " + Quoted(args);
            out.name = std::string(args);
            return {};
        }
        case ArgShape::Word:
            if (args.empty() || Words(args).size() != 1)
                return words + " needs one " + std::string(row.usage);
            out.name = std::string(args);
            return {};
        case ArgShape::WordAndInt: {
            std::vector<std::string_view> w = Words(args);
            int v = 0;
            if (w.size() != 2) return words + " needs " + std::string(row.usage);
            if (!ParseInt(w[1], v))
                return words + " needs a whole number that fits in 32 bits, got " + Quoted(w[1]);
            out.name = std::string(w[0]);
            out.value = v;
            return {};
        }
    }
    // Each case above returns, so only a shape the switch does not know gets here; it is refused
    // instead of running with unfilled arguments.
    return words + " cannot be read";
}

ParsedDriverLine Fail(std::string message) {
    ParsedDriverLine r;
    r.error = std::move(message);
    return r;
}

}  // namespace

int FramesForSeconds(double seconds) {
    // Taking off a billionth of a frame before rounding up absorbs a binary excess, so a product a
    // hair over 6 still gives 6, while 6.6 gives 7. Zero seconds gives 0.
    return int(std::ceil(seconds * 60.0 - 1e-9));
}

ParsedDriverLine ParseDriverLine(std::string_view line) {
    line = Trim(line);
    // With neither a command nor an error set, Driver::Answer gives no reply. Only a '#' at the
    // start makes a comment; later in the line it belongs to the arguments.
    if (line.empty() || line.front() == '#') return {};

    std::string_view args;
    std::string_view verb = FirstWord(line, args);
    // Two-word commands ("prefs get") share their first word; the second picks the row.
    std::vector<const DriverCommandRow*> family;
    for (const DriverCommandRow& row : DriverCommandTable())
        if (FirstWordOf(row.words) == verb) family.push_back(&row);
    if (family.empty()) return Fail("unknown command " + Quoted(verb));

    const DriverCommandRow* row = nullptr;
    // "ad mode" is also a family of one, but its words differ from the verb "ad", so it goes
    // through the second-word branch. A one-word command must not share its verb with a two-word
    // one: the substr below would start past its end and throw.
    if (family.size() == 1 && family[0]->words == verb) {
        row = family[0];
    } else {
        std::string_view rest;
        std::string_view second = FirstWord(args, rest);
        for (const DriverCommandRow* r : family)
            if (r->words.substr(verb.size() + 1) == second) row = r;
        // A bare "prefs" ends here too, with an empty second word, and the reply reads "prefs
        // needs get KEY or set KEY VALUE".
        if (row == nullptr)
            return Fail(std::string(verb) + " needs " + OneOf(family, [&](const DriverCommandRow* r) {
                            return std::string(r->words.substr(verb.size() + 1)) + " " +
                                   std::string(r->usage);
                        }));
        args = rest;
    }

    ParsedDriverLine parsed;
    parsed.error = ParseArgs(*row, args, parsed.args);
    // Set only on success, so Driver::Answer never finds both an error and a row to run.
    if (parsed.error.empty()) parsed.command = row;
    return parsed;
}

}  // namespace app
