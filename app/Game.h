#pragma once
// The game behind one object: a platform, an engine and the whole game scene, with one method per
// driver command. The script driver, the tests and the benchmarks all play through it.
//
// Every command method returns the exact reply line of the driver: "ok", a value, or
// "error: <reason>". Methods that advance frames advance exactly the frames the driver promises.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/DriverCommand.h"
#include "platform/sdl/RendererChoice.h"

namespace engine {
class Engine;
class PrefsStore;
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
    // Record every level played as a replay in <dataDir>/replays (only with a data folder).
    bool recordReplays = true;
    // Fills the store before the scene reads it (a replay's save); empty: the store as it is.
    std::function<void(engine::PrefsStore&)> prepareStore;
    // Builds the scene before the first frame; empty: the whole game (scene::BuildGameScene).
    std::function<void(engine::Scene&)> buildScene;
};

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

    // --- driver commands (each returns its reply line) ---
    std::string Frames(int n);
    std::string Seconds(double s);            // ceil(s * 60) frames
    std::string Swipe(std::string_view dir);  // left, right, up, down: 5 frames
    std::string Key(std::string_view name);   // left, right, up, down, escape: 2 frames
    std::string Pad(std::string_view name);   // up, down, left, right, a, b, start: 2 frames
    // Reference pixels with y down; queued for the next frame, no frame advanced.
    std::string Pointer(PointerPhase phase, float x, float y);
    std::string Touch(PointerPhase phase, float x, float y);
    std::string Press(std::string_view name);           // 1 frame
    std::string Drag(std::string_view name, float dx);  // 6 frames
    std::string Get(std::string_view expr);             // "Class.field" or "NAME.prop"
    std::string Count(std::string_view name);
    std::string PrefsGet(std::string_view key);
    std::string PrefsSet(std::string_view key, int value);
    std::string AdMode(std::string_view mode);
    std::string Screenshot(const std::string& file);
    std::string Traffic();
    std::string Log();  // the log lines since the last Log(), joined with " | "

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
    bool quitRequested() const;

    // An active object by name or a/b path (the first active one), else nullptr.
    engine::GameObject* FindActive(std::string_view name);

private:
    std::string GetObjectProperty(std::string_view name, std::string_view prop);

    GameOptions options_;
    std::string error_;
    std::unique_ptr<platform::OffscreenScreenshot> screenshots_;
    std::unique_ptr<platform::ScriptedInput> windowInput_;  // the window's scripted input
    std::unique_ptr<platform::HeadlessPlatform> headless_;
    std::unique_ptr<platform::SdlPlatform> window_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<replay::ReplayRecorder> recorder_;
    std::chrono::steady_clock::time_point lastTick_{};
    std::string pendingLog_;  // lines since the last Log()
    bool logOverflow_ = false;
};

}  // namespace app
