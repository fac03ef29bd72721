#pragma once
// Where the game finds its text assets and keeps its data.
#include <string>

#include "app/Options.h"

namespace app {

struct ResolvedFolder {
    std::string path;
    std::string source;   // how the folder was found, for --version --verbose
    std::string error;    // set: cannot go on (exit with a usage error)
    std::string warning;  // set: goes on, but the player should know
};

// The file a build tree writes beside the programs it builds, naming its source tree's assets.
inline constexpr const char* kBuildTreeAssetsFile = "twinlane-source-assets.txt";

// --assets if given (it must be a folder), else share/twinlane/assets beside the executable's
// bin/ or games/ folder, else, in a build tree only, the source tree's that kBuildTreeAssetsFile
// names. With none of them the warning says where the game looked.
ResolvedFolder ResolveAssetsDir(const Options& options);

// --data-dir if given, else the user's data folder; created if missing and checked for writing.
// An unwritable folder is a warning: the game plays on from memory.
ResolvedFolder ResolveDataDir(const Options& options);

// The user's folder for anything the game can rebuild (painted art, say), never beside the save:
// $XDG_CACHE_HOME/TwinLane/TwinLane/, else ~/.cache/TwinLane/TwinLane/ (a relative
// $XDG_CACHE_HOME is ignored, as the XDG rules say). Not created here; empty when there is no home.
std::string UserCacheDir();

}  // namespace app
