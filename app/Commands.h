#pragma once
// The modes of twinlane besides the window and the script driver. Each gets the parsed options
// with `dataDir` and `assetsDir` already resolved to real folders, prints its results to `out`
// and its complaints to `err`, and returns the process exit code.
#include <iosfwd>
#include <string>

#include "app/Options.h"

namespace app {

// --notifications: the pending reminders, one a line.
int RunNotificationsCommand(const Options& options, std::ostream& out, std::ostream& err);

// --bot: the autopilot, in the window or (with --headless) for --levels levels of --type.
int RunBotCommand(const Options& options, std::ostream& out, std::ostream& err);

// --verify-levels: every level of every type (or of --type) played by the autopilot.
int RunVerifyLevelsCommand(const Options& options, std::ostream& out, std::ostream& err);

// --soak N: N levels of autopilot mixed with random input, checking invariants every frame.
int RunSoakCommand(const Options& options, std::ostream& out, std::ostream& err);

// --headless --script FILE|-: the automation driver. The script is one ScriptRefusal let through.
int RunScriptCommand(const Options& options, std::ostream& out, std::ostream& err);
// The one-line refusal of a --script FILE that cannot be read as a stream of commands, or empty
// (also for "-" and no script). Checked before the data folder is taken, so a mistyped script
// makes no folder and is not reported as a folder in use.
std::string ScriptRefusal(const Options& options);

// --replay FILE: a replay played back in the window, or (with --headless) its report line.
int RunReplayCommand(const Options& options, std::ostream& out, std::ostream& err);

// --export-progress FILE / --import-progress FILE: the save as JSON, out and in.
int RunExportProgressCommand(const Options& options, std::ostream& out, std::ostream& err);
int RunImportProgressCommand(const Options& options, std::ostream& out, std::ostream& err);

// No mode option: the game in its window.
int RunWindowCommand(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
