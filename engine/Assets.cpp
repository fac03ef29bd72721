#include "engine/Assets.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/HandedFile.h"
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
    // The level tables are a few hundred kilobytes; this is far past any real one, and keeps a
    // FIFO, a device or a huge file in the assets folder from hanging or swelling the game.
    constexpr std::size_t kMaxTextAsset = std::size_t(16) << 20;
    std::string path = PathOf(name);
    std::string why;
    std::optional<std::string> text = ReadHandedFile(path, kMaxTextAsset, why);
    if (!text) Log::Error("Text asset '" + std::string(name) + "': " + Printable(path) + " " + why);
    return text;
}

}  // namespace engine
