/*
 * Locates the data folder and reads the ad settings from a JSON file over values the caller
 * already holds. Load works through the file, the top level and the "ads" section in turn,
 * returning a message at the first problem. The new values replace the old ones only after each
 * entry has passed ReadText.
 */
#include "game/services/ServicesSettings.h"

#include "engine/Engine.h"
#include "engine/Platform.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// Copies one optional text entry; a wrong type is reported and leaves the value alone.
bool ReadText(const nlohmann::json& section, const char* key, std::string& out, std::string& problem) {
    // A missing key counts as success and leaves `out` alone, so false means only a wrong type.
    auto it = section.find(key);
    if (it == section.end()) return true;
    if (!it->is_string()) {
        problem = std::string("\"ads.") + key + "\" must be a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

// A configured folder wins even when the store is in memory; the platform's default is the last
// resort.
std::filesystem::path DataFolder() {
    engine::Engine& e = engine::Engine::Require();
    if (!e.config().dataDir.empty()) return e.config().dataDir;
    if (e.config().memoryStore) return {};
    return e.platform().DefaultDataDir();
}

std::string ServicesSettings::Load(const std::filesystem::path& file) {
    std::error_code ec;
    // With the error code this does not throw; a path that cannot be checked is treated like a
    // missing file.
    if (!std::filesystem::exists(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) return file.string() + ": cannot be read; using the built-in service settings";
    std::stringstream buffer;
    buffer << in.rdbuf();

    nlohmann::json root = nlohmann::json::parse(buffer.str(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        return file.string() + ": not valid JSON; using the built-in service settings";
    }
    if (!root.is_object())
        return file.string() + ": the top level must be an object; using the built-in service settings";
    auto ads = root.find("ads");
    if (ads == root.end()) return {};
    if (!ads->is_object()) return file.string() + ": \"ads\" must be an object; ignoring it";

    // Read into a copy so a broken entry does not leave half of the section applied.
    ServicesSettings next = *this;
    std::string problem;
    // Reading stops at the first bad entry, and `problem` names that one. If iosGameId is the
    // number 5, an androidGameId already read into `next` is dropped with it.
    if (!ReadText(*ads, "androidGameId", next.androidGameId, problem) ||
        !ReadText(*ads, "iosGameId", next.iosGameId, problem) ||
        !ReadText(*ads, "rewardedPlacement", next.rewardedPlacement, problem)) {
        return file.string() + ": " + problem + "; ignoring the ad settings";
    }
    *this = next;
    return {};
}
