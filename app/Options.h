#pragma once
// The command line of twinlane, parsed once in main() and handed to whichever mode runs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/Log.h"

namespace app {

struct Options {
    bool headless = false;
    std::string script;  // file of driver commands, "-" for standard input
    bool strict = false;
    std::string dataDir;    // empty: the user's data folder
    std::string assetsDir;  // empty: the installed or source assets
    std::optional<uint64_t> seed;
    int width = 540;
    int height = 960;
    bool sizeGiven = false;  // --width or --height on the command line
    bool fullscreen = false;
    std::string renderer = "gpu";  // gpu (accelerated) or software

    bool notifications = false;
    bool bot = false;
    std::optional<int> type;    // level type 1..5 for --bot and --verify-levels
    std::optional<int> levels;  // how many levels --bot plays
    bool verifyLevels = false;
    std::optional<float> reaction;  // autopilot reaction time in seconds
    std::optional<int> soak;        // how many levels --soak plays
    std::string replay;             // a replay file to play back
    std::string exportProgress;     // write the save as JSON to this file
    std::string importProgress;     // replace the save with this JSON file
    int language = 0;               // --lang: 1..10 (engine/Messages.h), 0 when not given
};

// What parsing decided: run with the options, or stop at once with an exit code after printing
// `output` (help, version) to standard output or `error` (one line) to standard error.
struct ParsedCommandLine {
    Options options;
    bool exit = false;
    int exitCode = 0;
    std::string output;
    std::string error;
};

// Exit code for a command line that cannot be run: an unknown option or a bad value.
inline constexpr int kUsageExitCode = 2;

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// Command-line text (a value, a path) as a message shows it: see engine::Printable.
using engine::Printable;
ParsedCommandLine ParseCommandLine(int argc, char** argv);

}  // namespace app
