#pragma once
// Playing levels with the autopilot: a run of levels of one type in one game (the --bot
// command, the benchmarks), and the level verification that plays every level of the tables.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/bot/BotPlayer.h"

namespace app {
class Game;
}
namespace engine {
class PrefsStore;
}

namespace app::bot {

// The lane centres as the road shows them.
std::array<float, kLanes> LaneCentres();

// The progress key of a level type ("TWO_SAME_LANE_" ... "DEFAULTER").
std::string ProgressKey(int levelType);

// A game reads its save when its scene starts, so a save is prepared in a game of its own that
// ends before the one that plays begins: `write` gets that game's store.
void WriteSave(const std::string& dataDir, const std::string& assetsDir,
               const std::function<void(engine::PrefsStore&)>& write);
// A save with every level type open, the purchase hint seen, the learning phases over,
// `levelType` selected and its progress at `level`.
void PrepareSave(const std::string& dataDir, const std::string& assetsDir, int levelType, int level);

struct RunOptions {
    BotConfig bot;
    int levels = 1;
    // A level that has not ended after this many frames counts as stuck and ends the run.
    uint64_t maxFramesPerLevel = 60ull * 600;
};

struct RunOutcome {
    std::vector<LevelResult> results;
    std::string problem;  // why the run stopped early, empty when every level was played
    uint64_t frames = 0;  // frames stepped in all
};

// Adds the autopilot to the game and plays until `levels` levels have ended. `eachLevel`
// hears every level as it ends; `setup` may hook the bot before the first frame.
RunOutcome PlayLevels(Game& game, const RunOptions& options,
                      const std::function<void(const LevelResult&)>& eachLevel = {},
                      const std::function<void(BotPlayer&)>& setup = {});

// One line a level: "type 1 level 3 won stars 4 frames 2210".
std::string Describe(const LevelResult& r);

struct VerifyOptions {
    std::vector<int> types{1, 2, 3, 4, 5};
    std::vector<int> levels;  // empty: 1 to 100
    std::vector<uint64_t> seeds{1, 2, 3};
    float reaction = 0.25f;
    std::string assetsDir;
    int jobs = 0;  // processes at once; 0: one per core
};

struct VerifyEntry {
    int type = 0;
    int level = 0;
    uint64_t seed = 0;
    bool won = false;
    uint64_t crashFrame = 0;
    std::string problem;
};

// Plays every level of every type on every seed, each type and seed in a fresh data folder,
// with the saved progress set before each level.
std::vector<VerifyEntry> VerifyLevels(const VerifyOptions& options);

}  // namespace app::bot
