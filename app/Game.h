#pragma once
// The game behind one object: a platform (a window or headless), an engine and the whole game
// scene, stepped a frame at a time or run in the window's own loop. The script driver, the
// autopilot, the tests and the benchmarks all play through it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sdl/RendererChoice.h"

namespace engine {
class Engine;
class PrefsStore;
class ScrollView;
class Scene;
class GameObject;
}  // namespace engine

namespace platform {
class HeadlessPlatform;
class SdlPlatform;
class ScriptedInput;
class OffscreenScreenshot;
}  // namespace platform

namespace app {

namespace replay {
class ReplayRecorder;
}

enum class Backend { Headless, Window };

struct GameOptions {
    Backend backend = Backend::Headless;
    std::string dataDir;    // where the store lives; empty: memory only, nothing is written
    std::string assetsDir;  // text assets; empty: the source tree's assets/
    uint64_t seed = 1;
    int width = 540;  // window size (Window backend)
    int height = 960;
    bool fullscreen = false;
    bool fitToDisplay = false;  // shrink the window to a display smaller than it
    platform::RendererChoice renderer = platform::RendererChoice::Accelerated;
    bool echoLog = false;  // copy log lines to stderr
    // Where painted pictures are kept between runs, so a later start need not paint them
    // (the user's cache folder for a player's window); empty: painted every time.
    std::string artCacheDir;
    // Record every level played as a replay in <dataDir>/replays (only with a data folder).
    bool recordReplays = true;
    // How long the store waits on a save another program holds locked (tests shorten it); 0: the
    // store's own wait.
    int storeBusyTimeoutMs = 0;
    // Fills the store before the scene reads it (a replay's save); empty: the store as it is.
    std::function<void(engine::PrefsStore&)> prepareStore;
    // The calendar clock the reminders count from (tests pin it); empty: the system's.
    std::function<std::chrono::system_clock::time_point()> wallClock;
    // Builds the scene before the first frame; empty: the whole game (scene::BuildGameScene).
    std::function<void(engine::Scene&)> buildScene;
    // The language (1..10, engine/Messages.h) from --lang; 0: the setting, else the system's
    // (a headless game has no system language: English).
    int language = 0;
    // The process ends with this game (the commands that open a window): at the end its sound
    // stops at once and the device is left for the exit to close, as closing it can wait
    // seconds for the sound server.
    bool endsProcess = false;
};

// The driver's drag as one frame of it (frame `i` of kDragMoves + 1): begin on the first, move,
// end on the last. The driver and a replay of what it did share it.
inline constexpr int kDragMoves = 5;
void DragStep(engine::ScrollView& scroll, int i, float dx);

class Game {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    explicit Game(GameOptions options = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // False when the backend could not start (no display for a window); error() says why.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // One frame of exactly 1/60 s (in a window: also drawn and presented).
    void Step();
    // The same with a frame time of `dt` seconds (a replay plays its recorded frame times).
    void StepFor(float dt);
    // Runs a driver call a replay recorded ("press NAME", "drag I DX NAME", "prefs KEY VALUE")
    // in the input phase of the frame, as the driver ran it.
    void PlayRecordedCall(std::string_view call);
    // The recorder of this game's levels; nullptr when none are recorded.
    replay::ReplayRecorder* recorder() { return recorder_.get(); }
    // The window's own loop in real time, until the player quits. Window backend only.
    // `beforeFrame` runs before each frame (an autopilot queues its input there).
    int RunWindow(const std::function<void()>& beforeFrame = {});
    // One turn of that loop: the window's events, then a frame of real (clamped) time unless the
    // game is paused. Returns whether a frame ran.
    bool WindowTick(const std::function<void()>& beforeFrame = {});

    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene();
    // Input queued for the next frame, whatever the backend.
    platform::ScriptedInput& input();
    platform::HeadlessPlatform* headless() { return headless_.get(); }
    platform::SdlPlatform* window() { return window_.get(); }
    // Also true once a stop signal has come (see CatchStopSignals).
    bool quitRequested() const;
    // A headless run stops at SIGTERM or SIGINT as a window stops at its close button: the frame
    // under way ends, the save writer is flushed on the way out, the exit code is 0. Process-wide;
    // the window keeps its own handling.
    static void CatchStopSignals();
    static bool StopSignalled();

    const GameOptions& options() const { return options_; }

    // An active object by name or a/b path (the first active one), else nullptr.
    engine::GameObject* FindActive(std::string_view name);
    // Draws the current frame off screen and writes it to `file` as PNG; false with the reason in
    // `why` when it cannot.
    bool SaveScreenshot(const std::string& file, std::string& why);
    // The log lines written since the last call, joined with " | ", on one line.
    std::string TakeLog();

private:
    void AfterWindowFrame();
    bool trimmedAfterFirstFrame_ = false;
    GameOptions options_;
    std::string error_;
    std::unique_ptr<platform::OffscreenScreenshot> screenshots_;
    std::unique_ptr<platform::ScriptedInput> windowInput_;  // the window's scripted input
    std::unique_ptr<platform::HeadlessPlatform> headless_;
    std::unique_ptr<platform::SdlPlatform> window_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<replay::ReplayRecorder> recorder_;
    std::chrono::steady_clock::time_point lastTick_{};
    std::string pendingLog_;  // lines since the last TakeLog()
    bool logOverflow_ = false;
};

}  // namespace app
