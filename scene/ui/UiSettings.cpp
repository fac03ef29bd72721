/*
 * Reads one optional setting and falls back to a built-in address at every step that fails. The
 * checks run from the outside in: folder, file, JSON, "store" object, text, address scheme. Each
 * relies on the one before, and none of the handled failures reaches the caller as an error.
 */
#include "scene/ui/UiSettings.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace scene::ui {

std::string LoadRateUsUrl(const std::string& dataDir) {
    if (dataDir.empty()) return kDefaultRateUsUrl;
    const std::filesystem::path file = std::filesystem::path(dataDir) / "settings.json";
    // With an error code, exists() returns false on a failed lookup and does not throw.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return kDefaultRateUsUrl;

    std::ifstream in(file);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // Catches a file that exists but could not be opened. An empty file gets past this and is
    // reported below as invalid JSON.
    if (!in && !in.eof()) {
        engine::Log::Warning(file.string() +
                             ": cannot be read; the rate-us button opens the default store page");
        return kDefaultRateUsUrl;
    }
    const nlohmann::json root = nlohmann::json::parse(buffer.str(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        engine::Log::Warning(file.string() +
                             ": not valid JSON; the rate-us button opens the default store page");
        return kDefaultRateUsUrl;
    }
    if (!root.is_object()) return kDefaultRateUsUrl;
    const auto store = root.find("store");
    if (store == root.end()) return kDefaultRateUsUrl;
    const auto url = store->is_object() ? store->find("rateUsUrl") : store->end();
    if (!store->is_object() || url == store->end()) {
        if (!store->is_object())
            engine::Log::Warning(file.string() + ": \"store\" must be an object; ignoring it");
        return kDefaultRateUsUrl;
    }
    // The type check must come first, since get() throws on a non-text value.
    if (!url->is_string() || url->get<std::string>().empty()) {
        engine::Log::Warning(file.string() +
                             ": \"store.rateUsUrl\" must be a non-empty text; using the default");
        return kDefaultRateUsUrl;
    }
    const std::string value = url->get<std::string>();
    // Only web addresses: the platform opener would also start local files or other schemes.
    if (value.rfind("https://", 0) != 0 && value.rfind("http://", 0) != 0 &&
        value.rfind("market://", 0) != 0) {
        engine::Log::Warning(file.string() +
                             ": \"store.rateUsUrl\" must start with https://, http:// or market://; "
                             "using the default");
        return kDefaultRateUsUrl;
    }
    return value;
}

}  // namespace scene::ui
