#pragma once
// The whole of twinlane behind main(): parse the command line, resolve folders, run one mode.
#include <iosfwd>

namespace app {

int RunTwinlane(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace app
