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
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// Creating and removing a probe file is the only reliable test: permissions, read-only mounts and
// full disks all show up here.
std::string CheckWritable(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return ec.message();
    if (!IsFolder(dir)) return "not a folder";
    fs::path probe = dir / ".twinlane-write-check";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out) return "permission denied or read-only";
        out << "ok";
        out.flush();
        if (!out) {
            out.close();
            fs::remove(probe, ec);
            return "the disk is full";
        }
    }
    fs::remove(probe, ec);
    return {};
}

}  // namespace

ResolvedFolder ResolveAssetsDir(const Options& options) {
    ResolvedFolder r;
    if (!options.assetsDir.empty()) {
        if (!IsFolder(options.assetsDir)) {
            r.error = "twinlane: --assets " + options.assetsDir + ": no such folder";
            return r;
        }
        r.path = options.assetsDir;
        return r;
    }
    std::vector<fs::path> candidates;
    if (std::string exe = platform::ExecutableDir(); !exe.empty())
        candidates.push_back(fs::path(exe) / ".." / "share" / "twinlane" / "assets");
    candidates.emplace_back(TWINLANE_SOURCE_ASSETS);
    candidates.emplace_back(TWINLANE_INSTALLED_ASSETS);
    for (const fs::path& c : candidates) {
        if (IsFolder(c)) {
            std::error_code ec;
            fs::path canonical = fs::weakly_canonical(c, ec);
            r.path = (ec ? c : canonical).string();
            return r;
        }
    }
    r.path = TWINLANE_INSTALLED_ASSETS;
    std::string looked;
    for (const fs::path& c : candidates)
        looked += (looked.empty() ? "" : ", ") + c.lexically_normal().string();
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
    if (std::string why = CheckWritable(r.path); !why.empty())
        r.warning = "twinlane: cannot write to the data folder " + r.path + " (" + why +
                    "); playing on from memory, nothing will be saved";
    return r;
}

std::string UserCacheDir() {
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
