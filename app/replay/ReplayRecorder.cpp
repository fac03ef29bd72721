#include "app/replay/ReplayRecorder.h"

#include "app/bot/BotRun.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/levels/LevelManager.h"
#include "game/replay/ReplayManager.h"

namespace app::replay {

ReplayRecorder::ReplayRecorder(engine::Engine& engine, std::string folder)
    : engine_(engine), shelf_(std::move(folder)) {
    engine_.inputTap = [this](engine::InputState& input, float dt) { OnInput(input, dt); };
    replays_ = ReplayManager::Instance();
    if (ReplayManager* replays = replays_.get()) replays->onLevelStart = [this] { LevelStarting(); };
}

ReplayRecorder::~ReplayRecorder() {
    engine_.inputTap = nullptr;
    if (ReplayManager* replays = replays_.get()) replays->onLevelStart = nullptr;
}

void ReplayRecorder::NoteCall(std::string call) {
    calls_.push_back(std::move(call));
}

void ReplayRecorder::LevelStarting() {
    // A level left without its level-end panel (the window closed, Home from the pause card)
    // leaves no replay.
    header_ = Header{};
    header_.version = TWINLANE_VERSION;
    ReplayManager::LevelStart start = ReplayManager::CaptureLevelStart();
    header_.random = start.random;
    header_.clockFrames = start.clockFrames;
    header_.laneOrder = start.singleLaneList;
    header_.laneOrderNext = start.lastSpawnedNumber;
    header_.quickStart = start.quickStart;
    header_.quickStartArmed = start.quickStartArmed;
    for (const auto& [key, value] : engine_.prefs().values()) header_.save[key] = value;
    if (LevelManager* levels = LevelManager::Instance()) {
        header_.levelType = levels->levelType;
        header_.level = engine_.prefs().GetInt(bot::ProgressKey(levels->levelType), 1);
    }
    encoder_.emplace(header_);
}

void ReplayRecorder::OnInput(engine::InputState& input, float dt) {
    ++frames_;
    if (!encoder_) {
        // Calls made outside a level (menus) are not part of any replay.
        calls_.clear();
        return;
    }
    if (std::optional<bot::LevelResult> r = watch_.Observe(engine_.scene(), frames_, header_.levelType)) {
        // The level-end panel is up: the level is over, and the frame that showed it was the last.
        Summary s{r->levelType, r->learning ? 0 : r->level, r->won, r->stars};
        Outcome end{r->levelType, r->level, r->learning, r->won, r->stars, r->frames};
        if (std::optional<std::vector<uint8_t>> bytes = encoder_->Finish(end)) {
            shelf_.Put(std::move(*bytes), s);
        } else {
            // A replay the game would refuse is not written at all.
            engine::Log::Warning("replay not saved: the level ran past what a replay holds (" +
                                 std::to_string(kMaxFrames / (60 * 60 * 60)) + " hours of frames or " +
                                 std::to_string(kMaxFileBytes >> 20) + " MiB)");
        }
        encoder_.reset();
        calls_.clear();
        if (std::string why = shelf_.TakeError(); !why.empty()) engine::Log::Warning(why);
        return;
    }
    frame_.input = input.Save();
    frame_.dt = dt;
    frame_.calls.swap(calls_);
    encoder_->Add(frame_);
    frame_.calls.clear();
    calls_.clear();
}

}  // namespace app::replay
