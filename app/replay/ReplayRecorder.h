#pragma once
// Records every level a game plays as a replay in the data folder's replays/: from the moment
// the level starts to its level-end panel. It hears each frame's input as the game reads it
// (whoever made it: the player, the autopilot, a script) and the driver's direct calls, and
// hands the finished file to the shelf's writing thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/LevelWatch.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayShelf.h"
#include "engine/Handle.h"
#include "game/replay/ReplayManager.h"

namespace engine {
class Engine;
class InputState;
}  // namespace engine

namespace app::replay {

class ReplayRecorder {
public:
    // Hooks into the engine's input and the game's level start; `folder` is the replays folder.
    ReplayRecorder(engine::Engine& engine, std::string folder);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // A driver call that acts in the next frame without going through the input.
    void NoteCall(std::string call);
    ReplayShelf& shelf() { return shelf_; }

private:
    void LevelStarting();
    void OnInput(engine::InputState& input, float dt);

    engine::Engine& engine_;
    // Held from the start: at quit the manager has shut down, and asking for it then would only
    // log that it is gone.
    engine::Ref<ReplayManager> replays_;
    ReplayShelf shelf_;
    std::optional<Encoder> encoder_;
    Header header_;
    bot::LevelWatch watch_;
    Frame frame_;
    std::vector<std::string> calls_;
    uint64_t frames_ = 0;
};

}  // namespace app::replay
