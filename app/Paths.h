#pragma once
// Where the game finds its text assets and keeps its data.
#include <string>

#include "app/Options.h"

namespace app {

struct ResolvedFolder {
    std::string path;
    std::string error;    // set: cannot go on (exit with a usage error)
    std::string warning;  // set: goes on, but the player should know
};

// --assets if given (it must be a folder), else the assets installed beside the executable, else the
// source tree's, else the configured install folder.
ResolvedFolder ResolveAssetsDir(const Options& options);

// --data-dir if given, else the user's data folder; created if missing and checked for writing.
// An unwritable folder is a warning: the game plays on from memory.
ResolvedFolder ResolveDataDir(const Options& options);

// The user's folder for anything the game can rebuild (painted art, say), never beside the save:
// $XDG_CACHE_HOME/TwinLane/TwinLane/, else ~/.cache/TwinLane/TwinLane/ (a relative
// $XDG_CACHE_HOME is ignored, as the XDG rules say). Not created here; empty when there is no home.
std::string UserCacheDir();

}  // namespace app
