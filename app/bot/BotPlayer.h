#pragma once
// The autopilot as a player: a component that, once per frame, looks at the screen, decides,
// and acts after its reaction time through the same input a person has: arrow keys in play,
// pointer clicks and drags on the menus. It works the same in the window and headless.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/bot/Autopilot.h"
#include "app/bot/GameField.h"
#include "app/bot/LevelWatch.h"
#include "app/bot/SceneEyes.h"
#include "engine/Component.h"
#include "engine/Input.h"

namespace platform {
class ScriptedInput;
}

namespace engine {
class GameObject;
}

namespace app::bot {

struct BotConfig {
    int levelType = 1;              // the level type it plays (it picks it on the carousel)
    float reactionSeconds = 0.25f;  // from seeing to acting
    bool navigateMenus = true;      // press Play, Next, Retry, Home by itself
};

class BotPlayer : public engine::Component {
public:
    BotPlayer(platform::ScriptedInput& hands, BotConfig cfg, std::array<float, kLanes> laneX);

    void Update() override;

    // Called at every level-end panel with what the level came to.
    std::function<void(const LevelResult&)> onLevelEnd;
    // Called before the bot presses Next or Retry; a verifier may change the save here.
    std::function<void()> beforeNextLevel;

    // Set when the bot cannot go on (for example the level type is locked in this save).
    const std::string& problem() const { return problem_; }
    void SetLevelType(int t) { cfg_.levelType = t; }

private:
    void Drive(const Observation& obs);
    void Navigate();
    // What is on screen: the first active object of the name, or the active object at `child`
    // under it.
    engine::GameObject* Shown(Sight s);
    engine::GameObject* Shown(Sight s, std::string_view child);
    // Starts a click in the middle of the button; false when there is nothing to click there.
    bool Click(engine::GameObject* button);
    void Press(engine::KeyCode key);
    void WatchLevel();

    platform::ScriptedInput& hands_;
    BotConfig cfg_;
    Autopilot pilot_;
    SceneEyes eyes_;
    GameField<int> levelType_{"LevelManager", "levelType"};

    static constexpr size_t kDelayCapacity = 256;
    // Moves decided, each acted on `delayFrames_` later; empty where the decision was to stay
    // (a late "stay" must not undo a move made since).
    std::array<std::optional<Pair>, kDelayCapacity> delay_{};
    size_t delayFill_ = 0, delayHead_ = 0;
    int delayFrames_ = 15;

    std::optional<Pair> commanded_;
    uint64_t commandFrame_ = 0;
    std::optional<engine::KeyCode> keyHeld_;
    uint64_t frame_ = 0;
    uint64_t leftCarSerial_ = 0;

    // Menus: one action at a time, with a pause after it so the screens can react.
    uint64_t menuWaitUntil_ = 0;
    int pointerStep_ = 0;  // a click or drag spans frames
    float pointerX_ = 0, pointerY_ = 0, dragDx_ = 0;

    // The level being watched.
    LevelWatch watch_;
    std::string problem_;
};

}  // namespace app::bot
