#pragma once
// The automation driver's commands as one table (app/DriverTable.cpp): each row gives the words
// that name a command, the shape of its arguments, the frames it advances and the function that
// runs it. The parser reads lines against the table's words and shapes; the driver runs the row
// a line was parsed into. Parsing is pure, so the protocol's grammar can be tested (and fuzzed)
// without a game. A new command is a new row.
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace app {

class Driver;

// One reply of the driver: a value (`ok` for a command that only acts) or an error and its reason.
class Reply {
public:
    static Reply Ok() { return Reply("ok", false); }
    static Reply Value(std::string text) { return Reply(std::move(text), false); }
    static Reply Error(std::string reason) { return Reply(std::move(reason), true); }

    bool isError() const { return error_; }
    // The value, or the reason of an error.
    const std::string& text() const { return text_; }
    // The line as the driver prints it: the value, or "error: " and the reason.
    std::string Line() const { return error_ ? "error: " + text_ : text_; }

private:
    Reply(std::string text, bool error) : text_(std::move(text)), error_(error) {}
    std::string text_;
    bool error_ = false;
};

enum class PointerPhase { Down, Move, Up };

// A word of a closed list (a swipe direction, a key, a pointer phase, an ad mode) and what it
// stands for, as the command's own function reads it.
struct DriverChoice {
    std::string_view word;
    int value = 0;
};

// What follows a command's words, and what the parser fills in from it.
enum class ArgShape {
    None,            // nothing
    FrameCount,      // a whole number of frames, 0 to kMaxFramesPerCommand -> frames
    Seconds,         // a number of seconds, as many frames as it takes to cover them -> frames
    Choice,          // one word of the row's choices -> choice, name
    ChoiceAndPoint,  // a word of the row's choices, then X Y -> choice, x, y
    Rest,            // the rest of the line, inner spaces kept (an object name, a file) -> name
    RestAndNumber,   // the rest of the line up to a last word that is a number -> name, x
    Dotted,          // NAME.field, split at the last dot by the command -> name
    Word,            // one word -> name
    WordAndInt,      // a word and a 32-bit whole number -> name, value
};

struct DriverArgs {
    int frames = 0;    // FrameCount, Seconds
    int choice = 0;    // the value of the chosen word
    std::string name;  // the chosen word, or the text of a name, a file, a key
    float x = 0;       // a position in y-down reference pixels, or a distance in x
    float y = 0;
    int value = 0;
};

// The frames of a row whose count is its argument (`frames`, `seconds`).
inline constexpr int kFramesOfArgument = -1;

struct DriverCommandRow {
    std::string_view words;  // "frames", or two words: "prefs get"
    ArgShape shape = ArgShape::None;
    // The arguments as errors name them: "an object name", "KEY VALUE", "Class.field or NAME.prop".
    std::string_view usage;
    std::span<const DriverChoice> choices;  // Choice and ChoiceAndPoint
    int frames = 0;                         // frames it advances, or kFramesOfArgument
    Reply (*run)(Driver& driver, const DriverArgs& args) = nullptr;
};

// Every command of the driver, in the order the protocol lists them.
std::span<const DriverCommandRow> DriverCommandTable();

struct ParsedDriverLine {
    const DriverCommandRow* command = nullptr;  // none: a blank or comment line, or an error
    DriverArgs args;
    std::string error;  // non-empty: the line is refused; the reply is "error: " + error
};

// Most frames one `frames` or `seconds` command may advance (about 4.6 hours of play), so a typo
// cannot hang a run for days.
inline constexpr int kMaxFramesPerCommand = 1'000'000;

// The frames `seconds S` advances: ceil(S x 60), where a decimal such as 0.1 (6.0000000000000009
// frames in binary) keeps its intended count.
int FramesForSeconds(double seconds);

ParsedDriverLine ParseDriverLine(std::string_view line);

}  // namespace app
