#pragma once
// Replays inside the game. It tells a recorder (or a replay being played) the moment a level
// starts, takes and puts back what a level's course depends on besides the save and the input,
// and keeps the last seconds of a level as pictures, so the level-end panel can show the crash
// again, slowed down, over itself.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "game/core/Singleton.h"

class ReplayManager : public Singleton<ReplayManager>, private engine::Film {
public:
    // True while the crash replay shows.
    bool playing = false;

    // The button on the level-end panel that shows the crash again; set by the scene. It is
    // offered after a crash, once the panel's own buttons are shown.
    engine::Ref<engine::GameObject> watchReplayButton;
    // The badge that marks a replay on screen (a canvas: "REPLAY" and how to leave); set by the
    // scene. It is drawn over the crash replay and shown while a recorded level is watched.
    engine::Ref<engine::GameObject> replayBadge;
    engine::Ref<engine::Text> replayHint;
    // What the crash replay leaves out of its pictures: controls that cannot be used in it.
    std::vector<engine::ObjectId> hiddenInFilm;

    // Shows or hides the badge with `hint` under it.
    void ShowBadge(bool shown, const std::string& hint = {});

    // How much of the run before the crash the replay shows, and how slowly.
    static constexpr float kSecondsBeforeCrash = 5.0f;
    static constexpr float kSecondsAfterCrash = 0.3f;  // the camera's shake
    static constexpr float kSpeed = 0.5f;

    // What a level's course depends on besides the save and the input.
    // The traffic's single-lane order is shuffled on from level to level, so it belongs here too.
    struct LevelStart {
        engine::Random::State random{};
        long long clockFrames = 0;  // TimeManager's running frames
        std::array<int, 4> singleLaneList{0, 1, 2, 3};
        int lastSpawnedNumber = 0;
        // A Retry or Next hurried by a tap starts its level without the waits and the card.
        bool quickStart = false;
        bool quickStartArmed = false;
    };
    static LevelStart CaptureLevelStart();
    static void RestoreLevelStart(const LevelStart& state);

    // Called by GameplayManager::StartGame before anything of the level happens.
    void LevelStarting();
    // Hears every level start (a recorder takes the level's start here, a replay puts it back).
    std::function<void()> onLevelStart;

    // WatchReplayButton: shows the last seconds before the crash at half speed, then the panel
    // again as it was.
    void WatchReplay();
    // Whether there is a crash to show.
    bool HasCrashReplay() const { return filmReady_; }

    void AfterUpdate() override;
    void OnDestroy() override;

private:
    struct Shot {
        std::vector<engine::DrawItem> items;
        std::vector<std::string> texts;
        engine::Color clear{};
        bool hasCamera = false;
        float dt = 0;
    };
    static constexpr size_t kShots = 330;  // 5.3 s at 60 frames a second, with room
    static constexpr size_t kMinItems = 160;
    static constexpr size_t kMinTexts = 24;
    static constexpr size_t kTextRoom = 40;

    void Keep(const engine::DrawList& picture, float dt);
    void StopFilm();
    void EndFilm();
    bool Advance(float dt, const engine::InputState& input) override;
    void Picture(engine::DrawList& out) const override;

    std::vector<Shot> shots_;
    size_t next_ = 0;   // ring position of the next shot
    size_t count_ = 0;  // shots kept
    bool filming_ = false;
    bool filmReady_ = false;
    float sinceCrash_ = -1;  // seconds filmed since the crash; negative before it
    // Playback.
    size_t first_ = 0;     // ring index of the first shot shown
    size_t length_ = 0;    // shots in the film
    size_t shown_ = 0;     // shots into the film
    double shotLeft_ = 0;  // seconds of film left on the shot shown
};
