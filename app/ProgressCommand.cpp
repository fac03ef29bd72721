// --export-progress and --import-progress: the save as a JSON file a person can read, and back.
//
//   {"format": "twinlane-progress", "version": 1, "game": "0.1.0",
//    "values": {"CollectedStars": 120, "LastType": 2, ...}}
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <system_error>

#include "app/Commands.h"
#include "engine/Prefs.h"
#include "engine/SaveFile.h"

namespace app {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* kFormat = "twinlane-progress";
constexpr int kVersion = 1;
// Every value the game keeps is a count, a flag, a level or a choice; a larger or negative one
// is a hand edit gone wrong, and the game would misread it.
constexpr int64_t kMaxValue = 1'000'000'000;
constexpr size_t kMaxKeyLength = 128;

// What is wrong with the file's contents, or empty; `values` gets them when nothing is.
std::string Check(const Json& doc, std::map<std::string, int>& values) {
    if (!doc.is_object()) return "it is not a JSON object";
    if (!doc.contains("format") || doc["format"] != kFormat)
        return "it is not a Twin Lane progress file (\"format\" is not \"" + std::string(kFormat) + "\")";
    if (!doc.contains("version") || !doc["version"].is_number_integer())
        return "it has no whole-number \"version\"";
    if (doc["version"] != kVersion)
        return "version " + doc["version"].dump() + " is not one this game reads (it reads " +
               std::to_string(kVersion) + ")";
    if (!doc.contains("values") || !doc["values"].is_object()) return "it has no \"values\" object";
    for (const auto& [key, value] : doc["values"].items()) {
        if (key.empty() || key.size() > kMaxKeyLength)
            return "the key \"" + key.substr(0, 40) + "\" is no key";
        for (unsigned char c : key)
            if (c < 0x21 || c > 0x7e)
                return "the key \"" + key.substr(0, 40) + "\" has a character keys never have";
        if (!value.is_number_integer())
            return "the value of \"" + key + "\" is " + value.dump() + ", not a whole number";
        int64_t v = value.is_number_unsigned() ? int64_t(std::min<uint64_t>(value.get<uint64_t>(), INT64_MAX))
                                               : value.get<int64_t>();
        if (v < 0 || v > kMaxValue)
            return "the value of \"" + key + "\" is " + std::to_string(v) + ", outside 0 to " +
                   std::to_string(kMaxValue);
        values[key] = int(v);
    }
    return {};
}

// The save's files (with SQLite's journal and write-ahead files) renamed aside as the store does
// with a file it cannot read. False (and `why`) when one would not move.
bool SetAside(const fs::path& db, std::string& asidePath, std::string& why) {
    const std::string suffix = ".before-import-" + engine::UtcStamp();
    asidePath = db.string() + suffix;
    for (const char* extra : {"", "-journal", "-wal", "-shm"}) {
        fs::path from = db.string() + extra;
        std::error_code ec;
        if (!fs::exists(from, ec)) continue;
        if (std::rename(from.c_str(), (from.string() + suffix).c_str()) != 0) {
            why = "cannot move " + from.string() + " aside (" + std::strerror(errno) + ")";
            return false;
        }
    }
    return true;
}

}  // namespace

int RunExportProgressCommand(const Options& options, std::ostream& out, std::ostream& err) {
    engine::PrefsStore store;
    store.Open(options.dataDir);
    if (!store.persistent() && !store.lastError().empty()) {
        err << "twinlane: cannot read the save in " << options.dataDir << ": " << store.lastError() << "\n";
        return 1;
    }
    Json doc;
    doc["format"] = kFormat;
    doc["version"] = kVersion;
    doc["game"] = TWINLANE_VERSION;
    Json values = Json::object();
    for (const auto& [key, value] : store.values()) values[key] = value;
    doc["values"] = values;
    store.Close();

    // Written whole or not at all: a temporary file beside it, then a rename.
    const std::string temp = options.exportProgress + ".tmp";
    {
        std::ofstream file(temp, std::ios::trunc);
        file << doc.dump(2) << "\n";
        file.flush();
        if (!file) {
            std::remove(temp.c_str());
            err << "twinlane: cannot write " << options.exportProgress << "\n";
            return 1;
        }
    }
    if (std::rename(temp.c_str(), options.exportProgress.c_str()) != 0) {
        std::remove(temp.c_str());
        err << "twinlane: cannot write " << options.exportProgress << " (" << std::strerror(errno) << ")\n";
        return 1;
    }
    out << "exported " << values.size() << " values to " << options.exportProgress << std::endl;
    return 0;
}

int RunImportProgressCommand(const Options& options, std::ostream& out, std::ostream& err) {
    const std::string& file = options.importProgress;
    std::ifstream in(file);
    if (!in) {
        err << "twinlane: cannot import " << file << ": it cannot be read\n";
        return kUsageExitCode;
    }
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        err << "twinlane: cannot import " << file << ": it is not valid JSON\n";
        return kUsageExitCode;
    }
    std::map<std::string, int> values;
    if (std::string bad = Check(doc, values); !bad.empty()) {
        err << "twinlane: cannot import " << file << ": " << bad << "\n";
        return kUsageExitCode;
    }

    const fs::path db = fs::path(options.dataDir) / engine::PrefsStore::kFileName;
    std::string aside, why;
    std::error_code ec;
    bool hadSave = fs::exists(db, ec);
    if (hadSave && !SetAside(db, aside, why)) {
        err << "twinlane: cannot import " << file << ": " << why << "\n";
        return 1;
    }
    engine::PrefsStore store;
    bool written = store.Open(options.dataDir);
    // One transaction: the new save holds every value of the file, or none of them.
    store.BeginBatch();
    for (const auto& [key, value] : values) written = store.SetInt(key, value) && written;
    store.EndBatch();
    written = store.WaitForWrites() && written && store.persistent();
    std::string storeError = store.lastError();
    store.Close();
    if (!written) {
        // Nothing half-imported stays: the old save goes back where it was.
        for (const char* extra : {"", "-journal", "-wal", "-shm"}) fs::remove(db.string() + extra, ec);
        if (hadSave)
            for (const char* extra : {"", "-journal", "-wal", "-shm"})
                std::rename((aside + extra).c_str(), (db.string() + extra).c_str());
        err << "twinlane: cannot import " << file << ": the save cannot be written ("
            << (storeError.empty() ? "unknown reason" : storeError) << ")\n";
        return 1;
    }
    out << "imported " << values.size() << " values into " << db.string();
    if (hadSave) out << "; the save before is " << aside;
    out << std::endl;
    return 0;
}

}  // namespace app
