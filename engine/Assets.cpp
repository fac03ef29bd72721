/*
 * Turns an asset name into a path under the engine's assetsDir and reads that file whole into a
 * string.
 */
#include "engine/Assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

std::string TextAssets::PathOf(std::string_view name) {
    fs::path dir = Engine::Require().config().assetsDir;
    for (const char* ext : {".csv", ".txt"}) {
        fs::path p = dir / (std::string(name) + ext);
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    // A name that already carries its extension.
    fs::path plain = dir / std::string(name);
    std::error_code ec;
    if (plain.has_extension() && fs::is_regular_file(plain, ec)) return plain.string();
    // A path comes back even without a match, so that Load can name a file in its error.
    return (dir / (std::string(name) + ".csv")).string();
}

std::optional<std::string> TextAssets::Load(std::string_view name) {
    std::string path = PathOf(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Text asset '" + std::string(name) + "' not found: " + path);
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        Log::Error("Text asset '" + std::string(name) + "' could not be read: " + path);
        return std::nullopt;
    }
    // An empty file gives an empty string, not nullopt.
    return ss.str();
}

}  // namespace engine
