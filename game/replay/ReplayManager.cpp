/*
 * Films the running level into a ring of shots and plays the end of it back after a crash.
 * LevelStarting empties the ring, AfterUpdate adds a shot per frame until the level is won or the
 * short time after a crash has passed, and WatchReplay picks the stretch to show and hands this
 * object to the engine as a film. From then on Advance moves through the shots and Picture
 * supplies the current one. Separately, it captures and restores the state a level starts from.
 */
#include "game/replay/ReplayManager.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Object.h"
#include "game/core/GameplayManager.h"
#include "game/core/TimeManager.h"
#include "game/traffic/TrafficManager.h"
#include "game/ui/ActionManager.h"

// A manager that does not exist leaves its fields at the defaults of LevelStart. RestoreLevelStart
// writes back the same fields, so a new one has to be added to both.
ReplayManager::LevelStart ReplayManager::CaptureLevelStart() {
    LevelStart s;
    s.random = engine::Random::GetState();
    if (TimeManager* clock = TimeManager::Instance()) s.clockFrames = clock->RunningFrames();
    if (TrafficManager* traffic = TrafficManager::Instance()) {
        s.singleLaneList = traffic->singleLaneList;
        s.lastSpawnedNumber = traffic->lastSpawnedNumber;
    }
    if (ActionManager* screens = ActionManager::Instance()) {
        s.quickStart = screens->quickStart;
        s.quickStartArmed = screens->quickStartArmed;
    }
    return s;
}

void ReplayManager::RestoreLevelStart(const LevelStart& state) {
    engine::Random::SetState(state.random);
    if (TimeManager* clock = TimeManager::Instance()) clock->SetRunningFrames(state.clockFrames);
    if (TrafficManager* traffic = TrafficManager::Instance()) {
        traffic->singleLaneList = state.singleLaneList;
        traffic->lastSpawnedNumber = state.lastSpawnedNumber;
    }
    if (ActionManager* screens = ActionManager::Instance()) {
        screens->quickStart = state.quickStart;
        screens->quickStartArmed = state.quickStartArmed;
    }
}

void ReplayManager::LevelStarting() {
    if (shots_.empty()) {
        // Room for a busy picture in every shot, made here rather than while the level plays:
        // twice what the screen shows now, with labels of up to kTextRoom characters.
        const engine::DrawList& now = engine::Engine::Require().drawList();
        size_t texts = 0;
        for (const engine::DrawItem& item : now.items()) texts += item.text ? 1 : 0;
        // With 100 items and 10 labels on screen, each shot gets room for 200 items and 24 texts,
        // as twice 10 is below the minimum. This happens once; later levels reuse the shots.
        const size_t items = std::max<size_t>(2 * now.items().size(), kMinItems);
        texts = std::max<size_t>(2 * texts, kMinTexts);
        shots_.resize(kShots);
        for (Shot& shot : shots_) {
            shot.items.reserve(items);
            shot.texts.resize(texts);
            for (std::string& t : shot.texts) t.reserve(kTextRoom);
        }
    }
    next_ = 0;
    count_ = 0;
    filming_ = true;
    filmReady_ = false;
    sinceCrash_ = -1;
    // Called last, when the film state is already reset for the new level.
    if (onLevelStart) onLevelStart();
}

void ReplayManager::ShowBadge(bool shown, const std::string& hint) {
    if (engine::Text* label = replayHint.get()) label->text = hint;
    if (engine::GameObject* badge = replayBadge.get()) badge->SetShown(shown);
}

void ReplayManager::Keep(const engine::DrawList& picture, float dt) {
    Shot& shot = shots_[next_];
    const std::vector<engine::DrawItem>& items = picture.items();
    shot.items.assign(items.begin(), items.end());
    // Hidden controls go before the texts are copied, while the count below still includes their
    // labels; it can be too high but never too low.
    std::erase_if(shot.items, [this](const engine::DrawItem& item) {
        return std::find(hiddenInFilm.begin(), hiddenInFilm.end(), item.object) != hiddenInFilm.end();
    });
    size_t texts = 0;
    for (const engine::DrawItem& item : items)
        if (item.text) ++texts;
    // The labels change after the picture was taken, so the shot keeps its own copies.
    if (shot.texts.size() < texts) shot.texts.resize(texts);
    // Pointers into shot.texts are taken only after any resize, since growing the vector later
    // would leave them dangling.
    size_t k = 0;
    for (engine::DrawItem& item : shot.items) {
        if (!item.text) continue;
        shot.texts[k] = *item.text;
        item.text = &shot.texts[k];
        ++k;
    }
    shot.clear = picture.clearColor();
    shot.hasCamera = picture.hasCamera();
    shot.dt = dt;
    next_ = (next_ + 1) % kShots;
    count_ = std::min(count_ + 1, kShots);
}

void ReplayManager::AfterUpdate() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (gameplay == nullptr) return;
    if (filming_) {
        engine::Engine& engine = engine::Engine::Require();
        // A win stops the filming without setting filmReady_, so no replay is offered.
        if (gameplay->levelComplete) {
            filming_ = false;
        } else {
            // The picture of the frame before this one: this frame's is drawn after AfterUpdate.
            Keep(engine.drawList(), engine.frameTime());
            if (gameplay->levelFailed) {
                // sinceCrash_ is -1 until the crash; the max lifts it to 0 so the first failed
                // frame counts in full. With frames of 0.04 s, filming ends on the eighth, at 0.32
                // s.
                sinceCrash_ = std::max(sinceCrash_, 0.0f) + engine.frameTime();
                if (sinceCrash_ >= kSecondsAfterCrash) {
                    filming_ = false;
                    filmReady_ = true;
                }
            }
        }
    }
    if (engine::GameObject* button = watchReplayButton.get()) {
        ActionManager* screens = ActionManager::Instance();
        engine::GameObject* nextRetry = screens ? screens->NextretryButton.get() : nullptr;
        // Not while a recorded level is watched: it shows the recording's own crash.
        bool offered = filmReady_ && gameplay->levelFailed && nextRetry && nextRetry->shownSelf() &&
                       !(screens && screens->watchingReplay);
        // SetShown is called only when the state changes, not in every frame.
        if (button->shownSelf() != offered) button->SetShown(offered);
    }
}

void ReplayManager::WatchReplay() {
    if (!filmReady_ || playing || count_ == 0) return;
    // Back from the newest shot to the first one inside the window.
    const double window = double(kSecondsBeforeCrash) + double(kSecondsAfterCrash);
    // Stops at 5.3 s or when the kept shots run out. At 120 frames a second the 330 shots hold
    // just 2.75 s, so the film is then shorter than the window.
    double covered = 0;
    size_t taken = 0;
    while (taken < count_ && covered < window) {
        size_t i = (next_ + kShots - 1 - taken) % kShots;
        covered += double(shots_[i].dt);
        ++taken;
    }
    // kShots is added before subtracting because size_t cannot go below zero. With next_ = 2 and 5
    // shots taken, the film starts at 327 and runs over the end of the ring to 1.
    first_ = (next_ + kShots - taken) % kShots;
    length_ = taken;
    shown_ = 0;
    shotLeft_ = double(shots_[first_].dt);
    playing = true;
    ShowBadge(true, "Tap, Escape or B: back to the panel");
    engine::Engine::Require().PlayFilm(this);
}

bool ReplayManager::Advance(float dt, const engine::InputState& input) {
    // A tap, the back key (or the pad's B) cuts the replay short.
    bool tapped = input.MousePressed(0);
    for (int i = 0; i < input.TouchCount() && !tapped; ++i)
        tapped = input.TouchAt(i).phase == engine::TouchPhase::Began;
    if (tapped || input.KeyPressed(engine::KeyCode::Escape) || input.PadPressed(engine::PadButton::B)) {
        EndFilm();
        return false;
    }
    constexpr double kEnded = 1e-7;
    // The small tolerance keeps a rounding remainder from holding a shot for one more call.
    if (shotLeft_ <= kEnded) {
        ++shown_;
        if (shown_ >= length_) {
            EndFilm();
            return false;
        }
        // Added rather than assigned, so time overrun on the last shot is taken off this one. At
        // most one shot is passed per call.
        shotLeft_ += double(shots_[(first_ + shown_) % kShots].dt);
    }
    // At half speed a shot of 1/60 s lasts two calls of 1/60 s.
    shotLeft_ -= double(dt) * double(kSpeed);
    return true;
}

// The shots and filmReady_ stay as they are, so the same crash can be watched again until the next
// level starts.
void ReplayManager::EndFilm() {
    playing = false;
    ShowBadge(false);
}

void ReplayManager::Picture(engine::DrawList& out) const {
    const Shot& shot = shots_[(first_ + shown_) % kShots];
    out.Assign(shot.items, shot.clear, shot.hasCamera);
    // Marked as a replay, so it is never taken for the level going on.
    if (const engine::GameObject* badge = replayBadge.get(); badge && badge->shownSelf())
        out.AppendCanvas(*badge);
}

void ReplayManager::OnDestroy() {
    if (playing) {
        // The engine was given a pointer to this object, so it is replaced before the object goes.
        // Current() is checked for null here, in case the engine is already gone.
        if (engine::Engine* engine = engine::Engine::Current()) engine->PlayFilm(nullptr);
        EndFilm();
    }
    Singleton<ReplayManager>::OnDestroy();
}
