// Store demo: the key-value store in a folder of your choice. Each run counts itself, shows
// what is saved, and survives being killed at any point. Point it at a folder holding a
// damaged twinlane.db to see the file set aside and play start from defaults.
//
//   build/debug/sample_store_demo /tmp/twinlane-demo
//   build/debug/sample_store_demo /tmp/twinlane-demo stars 40     (adds 40 stars)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace engine;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DATA_DIR [stars N]\n", argv[0]);
        return 2;
    }
    // --- Init: the engine opens DATA_DIR/twinlane.db ---
    platform::HeadlessPlatform headless(argv[1]);
    EngineConfig cfg;
    cfg.dataDir = argv[1];
    Engine engine(headless, cfg);
    std::printf("store: %s\n", engine.prefs().path().c_str());
    if (!Store::lastError().empty()) std::printf("not saving: %s\n", Store::lastError().c_str());

    // --- Update: reads see a write at once; the store's writer puts it on disk, and the engine
    // waits for that when it ends ---
    int runs = Store::GetInt("demo_runs", 0) + 1;
    Store::SetInt("demo_runs", runs);
    if (argc >= 4 && std::string(argv[2]) == "stars") {
        char* end = nullptr;
        long add = std::strtol(argv[3], &end, 10);
        if (!end || *end != '\0') {
            std::fprintf(stderr, "stars: '%s' is not a whole number\n", argv[3]);
            return 2;
        }
        Store::SetInt("CollectedStars", Store::GetInt("CollectedStars", 0) + int(add));
    }

    // --- Draw: what the store holds now ---
    std::printf("run %d\n", runs);
    for (const auto& [key, value] : engine.prefs().values()) std::printf("  %s = %d\n", key.c_str(), value);
    return 0;
}
