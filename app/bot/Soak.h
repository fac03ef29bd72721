#pragma once
// The soak run: many levels across every level type, the autopilot mixed with random input
// (keys, the back key, presses of whatever button is on screen), with the game's invariants
// checked after every frame.
#include <cstdint>
#include <iosfwd>
#include <string>

namespace app::bot {

struct SoakOptions {
    int levels = 10;
    uint64_t seed = 1;
    std::string dataDir;  // empty: a fresh folder of its own, removed afterwards
    std::string assetsDir;
    uint64_t maxFramesPerLevel = 60ull * 300;  // without a level ending or a new best streak in a try
};

struct SoakReport {
    int levels = 0;
    uint64_t frames = 0;
    std::string violation;  // empty when every check held
    uint64_t frame = 0;     // frame of the violation
};

// Prints one line a level to `out`.
SoakReport Soak(const SoakOptions& options, std::ostream& out);

}  // namespace app::bot
