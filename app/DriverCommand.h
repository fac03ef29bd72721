#pragma once
// One line of the automation driver, parsed but not yet run. Parsing is pure so that the
// protocol's grammar can be tested (and fuzzed) without a game.
#include <string>
#include <string_view>

namespace app {

enum class DriverVerb {
    None,  // blank line or # comment: prints nothing
    Frames,
    Seconds,
    Swipe,
    Key,
    Pad,
    Pointer,
    Touch,
    Press,
    Drag,
    Get,
    Count,
    PrefsGet,
    PrefsSet,
    AdMode,
    Screenshot,
    Traffic,
    Log,
    Quit,
};

enum class PointerPhase { Down, Move, Up };

struct DriverCommand {
    DriverVerb verb = DriverVerb::None;
    int frames = 0;  // frames, seconds (already converted to frames)
    std::string
        name;  // swipe/key/pad direction or button, press/drag/count/get target, prefs key, ad mode, file
    PointerPhase phase = PointerPhase::Down;
    float x = 0;  // pointer/touch position (y-down reference pixels); drag distance in x
    float y = 0;
    int value = 0;  // prefs set
};

struct ParsedDriverLine {
    DriverCommand command;
    std::string error;  // non-empty: the line is refused; the reply is "error: " + error
};

// Most frames one `frames` or `seconds` command may advance (about 4.6 hours of play), so a typo
// cannot hang a run for days.
inline constexpr int kMaxFramesPerCommand = 1'000'000;

ParsedDriverLine ParseDriverLine(std::string_view line);

}  // namespace app
