#include "app/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/HandedFile.h"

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

std::string Canonical(const fs::path& p) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(p, ec);
    return (ec ? p : canonical).string();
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
        r.source = "given with --assets";
        return r;
    }
    // No folder is compiled in: an installed game finds its assets beside its own folder
    // (PREFIX/bin or PREFIX/games next to PREFIX/share), and a build tree names its source tree's
    // in a file beside the programs it builds. A copy placed anywhere else reads neither.
    const std::string exe = platform::ExecutableDir();
    std::vector<std::string> looked;
    if (!exe.empty()) {
        const fs::path exeDir = fs::path(exe).parent_path();  // SDL's folder ends with a '/'
        const std::string folderName = exeDir.filename().string();
        if (folderName == "bin" || folderName == "games") {
            const fs::path installed = exeDir.parent_path() / "share" / "twinlane" / "assets";
            if (IsFolder(installed)) {
                r.path = Canonical(installed);
                r.source = "installed beside the executable";
                return r;
            }
            looked.push_back(Printable(installed.string()));
            // Where the tables are missing from, for the level table's own message.
            r.path = installed.lexically_normal().string();
        }
        const fs::path marker = exeDir / kBuildTreeAssetsFile;
        std::error_code ec;
        if (fs::exists(marker, ec)) {
            std::string why;
            std::optional<std::string> text = engine::ReadHandedFile(marker.string(), 4096, why);
            std::string named = text ? text->substr(0, text->find_first_of("\r\n")) : std::string();
            if (!text) {
                r.warning = "twinlane: " + Printable(marker.string()) + " " + why + "; pass --assets DIR";
            } else if (!IsFolder(named)) {
                r.warning = "twinlane: " + Printable(marker.string()) + ": " + Printable(named) +
                            " is no folder; pass --assets DIR";
            } else {
                r.path = Canonical(named);
                r.source =
                    "the source tree's, named by the build tree's " + std::string(kBuildTreeAssetsFile);
                return r;
            }
            return r;
        }
        looked.push_back(Printable(marker.string()));
    }
    std::string list;
    for (const std::string& l : looked) list += (list.empty() ? "" : ", ") + l;
    r.warning =
        "twinlane: no assets folder found (" +
        (exe.empty() ? std::string("the system does not say where the game is") : "looked in " + list) +
        "); pass --assets DIR";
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
