#pragma once
// Watches the game's flags once a frame and says when a level has ended and how, as the
// level-end panel shows it. The autopilot reports its levels through it, and a replay reports
// the level it plays back through the same one, so both print the same line.
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/bot/GameField.h"
#include "app/bot/SceneIndex.h"

namespace engine {
class Scene;
}

namespace app::bot {

// What one level came to.
struct LevelResult {
    int levelType = 0;
    int level = 0;  // 0 for a learning level
    bool learning = false;
    bool won = false;
    int stars = 0;            // stars picked up in the level
    uint64_t frames = 0;      // frames from the start of play to the level-end panel
    uint64_t crashFrame = 0;  // frame of play at which the level was lost (0 when won)
};

class LevelWatch {
public:
    // Once a frame, with that frame's number. Gives the level's result in the frame the
    // level-end panel is first seen; `fallbackType` answers when no LevelManager does.
    std::optional<LevelResult> Observe(engine::Scene& scene, uint64_t frame, int fallbackType);
    bool reported() const { return resultSent_; }

private:
    static constexpr std::string_view kPanel[] = {"SwitchLevelPanel"};
    SceneIndex panel_{kPanel};
    GameField<bool> isPlaying_{"GameplayManager", "isPlaying"};
    GameField<bool> levelFailed_{"GameplayManager", "levelFailed"};
    GameField<bool> levelComplete_{"GameplayManager", "levelComplete"};
    GameField<int> star_{"LevelManager", "star"};
    GameField<int> levelType_{"LevelManager", "levelType"};
    GameField<int> currentLevel_{"LevelManager", "currentLevel"};
    GameField<bool> isLearning_{"ActionManager", "isLearning"};

    bool inLevel_ = false;
    bool resultSent_ = false;
    uint64_t playStartFrame_ = 0;
    uint64_t crashFrame_ = 0;
    int maxStars_ = 0;
};

}  // namespace app::bot
