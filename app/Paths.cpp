/*
 * Decides which folders the program uses for its assets, its save and its cached pictures. A
 * folder named on the command line wins over the places looked up here. Problems come back as text
 * in the result: `error` for a named assets folder that doesn't exist, `warning` where a path,
 * possibly empty, is still handed back.
 */
#include "app/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/sdl/SdlPaths.h"

namespace fs = std::filesystem;

namespace app {

namespace {

bool IsFolder(const fs::path& p) {
    // With an error code the test doesn't throw; a path that can't be examined counts as no
    // folder.
    std::error_code ec;
    return fs::is_directory(p, ec);
}

}  // namespace

ResolvedFolder ResolveAssetsDir(const Options& options) {
    ResolvedFolder r;
    if (!options.assetsDir.empty()) {
        if (!IsFolder(options.assetsDir)) {
            r.error = "twinlane: --assets " + Printable(options.assetsDir) + ": no such folder";
            return r;
        }
        r.path = options.assetsDir;
        return r;
    }
    // The order is the priority: beside the executable, then the source tree, then the installed
    // place. The first one that exists wins.
    std::vector<fs::path> candidates;
    if (std::string exe = platform::ExecutableDir(); !exe.empty())
        candidates.push_back(fs::path(exe) / ".." / "share" / "twinlane" / "assets");
    candidates.emplace_back(TWINLANE_SOURCE_ASSETS);
    candidates.emplace_back(TWINLANE_INSTALLED_ASSETS);
    for (const fs::path& c : candidates) {
        if (IsFolder(c)) {
            std::error_code ec;
            fs::path canonical = fs::weakly_canonical(c, ec);
            // The first candidate contains "..", which this resolves; if that fails, the path is
            // used as it was built.
            r.path = (ec ? c : canonical).string();
            return r;
        }
    }
    r.path = TWINLANE_INSTALLED_ASSETS;
    std::string looked;
    for (const fs::path& c : candidates)
        looked += (looked.empty() ? "" : ", ") + Printable(c.lexically_normal().string());
    r.warning = "twinlane: no assets folder found (looked in " + looked + "); pass --assets DIR";
    return r;
}

ResolvedFolder ResolveDataDir(const Options& options) {
    ResolvedFolder r;
    r.path = options.dataDir.empty() ? platform::UserDataDir() : options.dataDir;
    if (r.path.empty()) {
        r.warning =
            "twinlane: the system gives no user data folder; playing from memory, nothing will be saved "
            "(pass --data-dir DIR)";
        return r;
    }
    // A folder that cannot hold the save is the store's to report: it says so once, in the same
    // words as the banner, and tries again while the game runs.
    std::error_code ec;
    // The error code keeps a failure from throwing.
    fs::create_directories(r.path, ec);
    return r;
}

std::string UserCacheDir() {
    // A relative or unset XDG_CACHE_HOME is passed over for HOME, so HOME=/home/u gives
    // /home/u/.cache/TwinLane/TwinLane/. With neither usable the result is empty.
    fs::path base;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && fs::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home != nullptr && fs::path(home).is_absolute())
        base = fs::path(home) / ".cache";
    else
        return {};
    // The same organisation and game folders as the data folder.
    return (base / "TwinLane" / "TwinLane").string() + "/";
}

}  // namespace app
