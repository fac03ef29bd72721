#include "app/replay/ReplayPlayer.h"

#include "app/bot/BotRun.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Ui.h"
#include "game/levels/LevelManager.h"
#include "game/replay/ReplayManager.h"
#include "game/ui/ActionManager.h"

namespace app::replay {

namespace {

// The menu's fade and the start of the level take a few seconds; a replay that has not reached
// its level by then never will.
constexpr uint64_t kMaxFramesToStart = 60 * 30;
// After the recording ends the level-end panel is due at once; a little slack, then give up.
constexpr uint64_t kMaxFramesAfterEnd = 60 * 2;

}  // namespace

GameOptions ReplayGameOptions(const Replay& replay, Backend backend, const std::string& assetsDir) {
    GameOptions g;
    g.backend = backend;
    g.dataDir.clear();  // memory only: nothing of the replay reaches a save or a log file
    g.assetsDir = assetsDir;
    g.recordReplays = false;
    g.echoLog = false;
    const std::map<std::string, int> save = replay.header.save;
    const int levelType = replay.header.levelType;
    g.prepareStore = [save, levelType](engine::PrefsStore& store) {
        for (const auto& [key, value] : save) store.SetInt(key, value);
        // The menu opens on the last played level type, so Play starts the replay's.
        store.SetInt("LastType", levelType);
    };
    return g;
}

ReplayPlayer::ReplayPlayer(Game& game, Replay replay) : game_(game), replay_(std::move(replay)) {
    game_.engine().inputTap = [this](engine::InputState& input, float dt) { OnInput(input, dt); };
    replays_ = ReplayManager::Instance();
    if (ReplayManager* replays = replays_.get()) replays->onLevelStart = [this] { LevelStarting(); };
    if (game_.window() != nullptr) {
        // Someone watches: the screen says it is a replay and how to leave, and shows no control
        // that the watcher's presses could not reach.
        if (ActionManager* screens = ActionManager::Instance()) screens->watchingReplay = true;
        if (ReplayManager* replays = replays_.get()) replays->ShowBadge(true, "Tap, Escape or B to leave");
    }
}

void ReplayPlayer::HideDeadControls() {
    ActionManager* screens = ActionManager::Instance();
    if (screens == nullptr || !screens->watchingReplay) return;
    for (engine::GameObject* o :
         {screens->HomeButton.get(), screens->NextretryButton.get(), screens->SecondaryHomeButton.get(),
          screens->rewardedAdButton ? &screens->rewardedAdButton->owner() : nullptr})
        if (o != nullptr && o->shownSelf()) o->SetShown(false);
}

ReplayPlayer::~ReplayPlayer() {
    game_.engine().inputTap = nullptr;
    if (ReplayManager* replays = replays_.get()) replays->onLevelStart = nullptr;
}

void ReplayPlayer::LevelStarting() {
    if (started_) return;  // the replay is one level; what follows it is not replayed
    started_ = true;
    ReplayManager::LevelStart start;
    start.random = replay_.header.random;
    start.clockFrames = replay_.header.clockFrames;
    start.singleLaneList = replay_.header.laneOrder;
    start.lastSpawnedNumber = replay_.header.laneOrderNext;
    start.quickStart = replay_.header.quickStart;
    start.quickStartArmed = replay_.header.quickStartArmed;
    ReplayManager::RestoreLevelStart(start);
}

const Frame* ReplayPlayer::Coming() {
    if (!started_ || ranOut_) return nullptr;
    if (!coming_) {
        coming_ = reader_.Next();
        ranOut_ = coming_ == nullptr;
    }
    return coming_;
}

void ReplayPlayer::OnInput(engine::InputState& input, float /*dt*/) {
    // Only a tap or the back key of the person watching counts; the rest of the frame is the
    // recording.
    bool tapped = game_.window() != nullptr && input.MousePressed(0);
    for (int i = 0; i < input.TouchCount() && game_.window() != nullptr; ++i)
        tapped = tapped || input.TouchAt(i).phase == engine::TouchPhase::Began;
    if (tapped || input.KeyPressed(engine::KeyCode::Escape) || input.PadPressed(engine::PadButton::B))
        left_ = true;
    const Frame* f = Coming();
    if (!f) {
        input.Load(engine::InputFrame{});
        if (!started_ && !playPressed_) {
            ActionManager* screens = ActionManager::Instance();
            if (screens && !screens->buttonPressed && screens->transitionCompleted) {
                screens->PressPlay(true);
                playPressed_ = true;
            }
        }
        return;
    }
    coming_ = nullptr;  // played: the next frame reads on
    input.Load(f->input);
    for (const std::string& call : f->calls) game_.PlayRecordedCall(call);
}

bool ReplayPlayer::Step() {
    if (result_ || !problem_.empty() || left_ || game_.quitRequested()) return false;
    float dt = Game::kFrameTime;
    if (const Frame* f = Coming()) dt = f->dt;
    game_.StepFor(dt);
    HideDeadControls();
    ++frames_;
    if (std::optional<bot::LevelResult> r =
            watch_.Observe(game_.scene(), frames_, replay_.header.levelType)) {
        result_ = r;
        return false;
    }
    if (!started_ && frames_ > kMaxFramesToStart) {
        problem_ = "the replay's level did not start";
        return false;
    }
    if (started_ && ranOut_ && ++waited_ > kMaxFramesAfterEnd) {
        problem_ = "the recording ended before its level did (the game plays differently now)";
        return false;
    }
    return true;
}

std::optional<bot::LevelResult> ReplayPlayer::PlayToEnd() {
    while (Step()) {
    }
    return result_;
}

}  // namespace app::replay
