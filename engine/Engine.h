#pragma once
// The engine: one at a time, reachable through Engine::Current(). It owns the scene and every
// subsystem; the static facades (Time, Input, Store, Log, TextAssets, Application,
// Tweens, DriverFields, Random, Sprites, AudioClips) go to the current engine. Destroying an
// engine clears everything it owns, so tests can make and drop engines freely.
//
// Frame(dt) runs, in this order:
//   1 input poll (platform -> snapshot), then UI pointer handling (clicks, scroll drags)
//   2 physics step: bodies follow their transforms, OnTriggerBegin for new overlaps
//   3 Start for components that have not started, Update of every enabled component on an
//     active object, then the tween step
//   4 routines resume
//   5 AfterUpdate, then audio sources push volume changes
//   6 draw (drawList() is filled, then platform.Render; a backend that draws nothing gets no
//     list, which is then built in step 1 of a frame with pointer input, for the UI's hit tests)
//   7 objects destroyed during the frame are removed
//
// Paused (SetPaused), a frame still polls input, runs the UI, draws and removes destroyed
// objects, but physics and tweens stand still, and only the keeper object's hooks and routines
// run: the pause card lives there. A change of the pause takes effect from the next phase 2.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/DrawList.h"
#include "engine/FieldRegistry.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

namespace engine {

// Pictures shown in place of the scene's (the crash replay). While a film plays, a frame polls
// the input and hands it to the film, draws the film's picture and leaves the scene, its
// physics, tweens, routines and clock exactly as they were.
class Film {
public:
    virtual ~Film() = default;
    // One frame of `dt` seconds; false when the film is over (that frame still belongs to it:
    // the scene is drawn again but not run, so the key that ended the film acts on nothing).
    virtual bool Advance(float dt, const InputState& input) = 0;
    virtual void Picture(DrawList& out) const = 0;
};

struct EngineConfig {
    std::string dataDir;    // the store's folder; empty = platform.DefaultDataDir()
    std::string assetsDir;  // text assets
    uint64_t seed = 1;
    bool echoLog = true;       // copy log lines to stderr
    bool memoryStore = false;  // no store file at all (tools, some tests)
    StoreOptions store;
    std::function<std::chrono::system_clock::time_point()> wallClock;  // empty: the system's
};

struct SpriteRegistry {
    std::vector<SpriteData> sprites;  // id = index + 1
    std::vector<uint32_t> versions;
    Sprites::PixelSource source;
    size_t fromSource = 0;  // the first this many sprites can be made again by the source
};
struct ClipRegistry {
    std::vector<AudioClip> clips;  // id = index + 1
    AudioClips::SampleSource source;
};

class Engine {
public:
    Engine(Platform& platform, EngineConfig cfg = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    static Engine& Require();  // Current(), or a clear abort when there is none

    void Frame(float dt);
    // Hears each frame's input right after the poll, before anything reads it, and may rewrite
    // it: a recorder copies the frames of a level, a replay puts recorded ones in their place.
    std::function<void(InputState&, float dt)> inputTap;
    // Plays `film` from the next frame on, until it says it is over; nullptr stops it.
    void PlayFilm(Film* film) { film_ = film; }
    bool filmPlaying() const { return film_ != nullptr; }
    void RequestQuit() { quit_ = true; }
    void SetPaused(bool paused, ObjectId keeper = {}) {
        paused_ = paused;
        keeper_ = keeper;
    }
    bool paused() const { return paused_; }
    bool quitRequested() const { return quit_; }
    // Runs OnEngineQuit on every live component (once).
    void Shutdown();

    Scene& scene() { return *scene_; }
    Platform& platform() { return platform_; }
    const EngineConfig& config() const { return cfg_; }
    InputState& input() { return input_; }
    PhysicsWorld& physics() { return *physics_; }
    RoutineScheduler& routines() { return *routines_; }
    TweenSystem& tweens() { return *tweens_; }
    PrefsStore& prefs() { return *prefs_; }
    LogBuffer& log() { return log_; }
    DriverFieldTable& driverFields() { return driverFields_; }
    SpriteRegistry& sprites() { return sprites_; }
    ClipRegistry& clips() { return clips_; }
    UiSystem& ui() { return ui_; }
    // The last frame's picture. Read during a frame's logic, it is built every frame from then on,
    // even by a backend that draws nothing (a reader such as the crash replay wants it).
    DrawList& drawList() {
        if (phase_ >= 2 && phase_ <= 5 && !drawListWanted_) {
            drawListWanted_ = true;
            if (!drawListCurrent_) drawList_.Build(*scene_);
        }
        return drawList_;
    }
    const DrawList& BuildDrawList();  // refresh drawList() now (screenshots between frames)

    float frameTime() const { return dt_; }
    double time() const { return time_; }
    uint64_t frameCount() const { return frame_; }
    // The phase of the frame being run (1..7), 0 between frames.
    int phase() const { return phase_; }
    // Numbers the engines made in this process, so state kept in statics (tests make many
    // engines, often at the same address) can tell a new run from the previous one.
    uint64_t runId() const { return runId_; }

    // Components the draw list and the frame loop walk, in creation order.
    std::vector<SpriteRenderer*>& spriteRenderers() { return spriteRenderers_; }
    std::vector<ParticleEmitter*>& particleEmitters() { return particleEmitters_; }
    std::vector<Canvas*>& canvases() { return canvases_; }

    uint32_t NextAudioSourceId() { return ++audioSourceIds_; }
    std::vector<class AudioSource*>& audioSources() { return audioSources_; }

private:
    Platform& platform_;
    EngineConfig cfg_;
    Engine* previous_ = nullptr;
    LogBuffer log_;
    DriverFieldTable driverFields_;
    SpriteRegistry sprites_;
    ClipRegistry clips_;
    InputState input_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenSystem> tweens_;
    UiSystem ui_;
    DrawList drawList_;
    std::vector<AudioSource*> audioSources_;
    std::vector<SpriteRenderer*> spriteRenderers_;
    std::vector<ParticleEmitter*> particleEmitters_;
    std::vector<Canvas*> canvases_;
    Film* film_ = nullptr;
    std::unique_ptr<Scene> scene_;  // last member: destroyed first, while the subsystems exist
    float dt_ = 0;
    double time_ = 0;
    uint64_t frame_ = 0;
    uint32_t audioSourceIds_ = 0;
    int phase_ = 0;
    bool quit_ = false;
    bool shutdown_ = false;
    bool drawListCurrent_ = false;  // built in step 6 of the last frame
    bool drawListWanted_ = false;   // read by the game itself: built every frame
    bool paused_ = false;
    ObjectId keeper_{};
    static inline uint64_t runs_ = 0;
    uint64_t runId_ = ++runs_;
};

}  // namespace engine
