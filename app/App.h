#pragma once
// The whole of twinlane behind main(): parse the command line, resolve folders, run one mode.
#include <iosfwd>

namespace app {

// Another process holds the data folder: this one says which and stops.
inline constexpr int kFolderInUseExitCode = 3;

int RunTwinlane(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace app
