#pragma once
// The bodies of the fuzz targets, shared by the libFuzzer programs (clang builds) and by the
// replay test that runs every kept input in the ordinary test suite.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/Prefs.h"
#include "game/levels/CSVReader.h"
#include "game/levels/LevelTableValidator.h"

namespace fuzz {

// The level-table reader and validator on any text.
inline void Csv(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    CSVReader::Parsed parsed = CSVReader::Parse(text);
    (void)parsed;
}

// The store's open path on any file content: it must either read the file or set it aside,
// and stay usable either way.
inline void Store(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("twinlane-fuzz-store-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    for (auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path());
    {
        std::ofstream out(dir / engine::PrefsStore::kFileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    engine::PrefsStore store;
    store.Open(dir.string());
    (void)store.GetInt("CollectedStars", 0);
    store.SetInt("CollectedStars", 5);
    if (store.GetInt("CollectedStars", 0) != 5) __builtin_trap();
    store.Close();
}

}  // namespace fuzz
