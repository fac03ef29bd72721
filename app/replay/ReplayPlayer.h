#pragma once
// Plays a replay back in a game made for it: the game starts from the replay's save (kept in
// memory, so the player's own save, analytics and reminders are never touched), presses Play,
// and from the level's start on every frame runs with the recorded input and frame time instead
// of its own. The level is reported the way the autopilot reports it.
#include <optional>
#include <string>

#include "app/Game.h"
#include "app/bot/LevelWatch.h"
#include "app/replay/ReplayFile.h"
#include "engine/Handle.h"
#include "game/replay/ReplayManager.h"

namespace app::replay {

// Options for the game a replay plays in.
GameOptions ReplayGameOptions(const Replay& replay, Backend backend, const std::string& assetsDir);

class ReplayPlayer {
public:
    ReplayPlayer(Game& game, Replay replay);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // One frame; false once the replay is over (the level reported, or it never will be).
    bool Step();
    // Steps until the end; the report, or nullopt with problem() saying why there is none.
    std::optional<bot::LevelResult> PlayToEnd();
    const std::optional<bot::LevelResult>& result() const { return result_; }
    const std::string& problem() const { return problem_; }
    // Recorded frames not played (yet): 0 once a replay that repeats its run has ended.
    uint64_t framesLeft() const { return replay_.frameCount - reader_.read() + (coming_ ? 1 : 0); }
    // The watcher tapped or pressed the back key in the window: leave.
    bool left() const { return left_; }
    // One frame of the window once the replay has ended: the panel stays up, without the buttons
    // a watcher cannot use, until the watcher leaves.
    void StepAfterEnd() {
        game_.Step();
        HideDeadControls();
    }

private:
    void OnInput(engine::InputState& input, float dt);
    // The level-end panel's buttons do nothing for a watcher: they stay hidden.
    void HideDeadControls();
    void LevelStarting();
    // The recorded frame the coming frame plays, once the level has started; nullptr once the
    // recording has run out.
    const Frame* Coming();

    Game& game_;
    // Held from the start: at quit the manager has shut down, and asking for it then would only
    // log that it is gone.
    engine::Ref<ReplayManager> replays_;
    Replay replay_;
    FrameReader reader_{replay_};  // after replay_, which it reads
    const Frame* coming_ = nullptr;
    bool ranOut_ = false;
    bot::LevelWatch watch_;
    std::optional<bot::LevelResult> result_;
    std::string problem_;
    bool started_ = false;
    bool playPressed_ = false;
    bool left_ = false;
    uint64_t frames_ = 0;  // frames stepped
    uint64_t waited_ = 0;  // frames since the recording ran out
};

}  // namespace app::replay
