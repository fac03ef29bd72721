#pragma once
// The window backend: an SDL2 window of the portrait game, letterboxed to the 1080 x 1920
// reference, high-DPI aware, F11 for full screen; mouse as the pointer, fingers as touches,
// arrow keys, Escape and the Android back key, game controllers (SdlControllers); audio through
// SDL2_mixer. When the window loses
// focus or goes to the background, one more frame tells the game (Input::FocusLost: it puts up
// its "Paused" card), then no frame runs and the sound stops until the player taps or presses a
// key, which the game then sees like any other.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Platform.h"
#include "platform/sdl/RendererChoice.h"

namespace platform {

class SceneRenderer;
class SdlControllers;
class OffscreenScreenshot;
class SdlAudioDevice;

struct WindowOptions {
    RendererChoice renderer = RendererChoice::Accelerated;
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool fitToDisplay = false;  // shrink (keeping the shape) to fit the display's usable area
    std::string title = "Twin Lane";
};

class SdlPlatform : public engine::Platform {
public:
    // `fallbackAudio` plays (silently) when the machine has no audio device.
    SdlPlatform(WindowOptions options, std::string dataDir,
                std::unique_ptr<engine::AudioDevice> fallbackAudio);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False when no window could be made; error() says why in one line.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Reads the window's events: input is kept for the next PollInput, window events act at once.
    void PumpEvents();
    bool closeRequested() const { return closeRequested_; }
    // Frozen: the focus went and the frame that told the game has run.
    bool paused() const { return paused_ && !focusLostPending_; }
    void SetPaused(bool paused);
    // Draws the last frame again and presents; only when the window needs it (the pause began,
    // the window was exposed or resized).
    void RedrawPaused();
    // Input from elsewhere (the script driver) played into the snapshot after the window's own.
    void SetExtraInput(std::function<void(engine::InputState&)> fn) { extraInput_ = std::move(fn); }
    // Hears each frame drawn: the milliseconds spent drawing it and presenting it (with vsync,
    // presenting includes the wait for the screen). For benchmarks.
    void SetFrameTimer(std::function<void(double drawMs, double presentMs)> fn) {
        frameTimer_ = std::move(fn);
    }
    // Sleeps off what is left of a frame of `frameSeconds` since the last call, for machines
    // without vsync.
    void PaceFrame(double frameSeconds);
    void ToggleFullscreen();
    // Sleeps until an event arrives or `ms` pass (the paused window costs no CPU).
    void WaitForEvent(int ms) { SDL_WaitEventTimeout(nullptr, ms); }
    // The process ends after this window: the sound stops now and its device is left for the
    // exit to close (SdlAudioDevice::SilenceForExit); none is opened any more.
    void SilenceForExit();

    void PollInput(engine::InputState& input) override;
    void Render(engine::Scene& scene) override;
    engine::AudioDevice& audio() override;
    bool OpenURL(const std::string& url) override;
    bool SaveScreenshot(engine::Scene& scene, const std::string& file) override;
    std::string DefaultDataDir() override { return dataDir_; }
    double NowSeconds() override;
    std::string Name() const override;

    SDL_Window* sdlWindow() const { return window_; }
    // Game controllers open now.
    int controllersConnected() const;
    // The renderer in use: "opengl", "opengles2", "software", ...
    std::string rendererName() const;
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // Frames drawn and presented, and frames whose picture was already on screen.
    uint64_t framesPresented() const { return framesPresented_; }
    uint64_t framesSkipped() const { return framesSkipped_; }
    const std::string& lastScreenshotError() const;

private:
    void OnWindowEvent(Uint8 event);
    bool ApplyInputEvent(const SDL_Event& e, engine::InputState& input, unsigned& edgesThisFrame);
    engine::Vec2 WindowToReference(float x, float y) const;  // window points -> reference, y up
    int FingerSlot(SDL_FingerID id, bool create);
    void SetIcon();
    void FitToDisplay();
    // The window's size changed (an event, full screen, or a change no event told of, as when
    // full screen ends without a window manager): the drawing area and the letterbox follow.
    void Relayout();
    void RelayoutIfResized();

    WindowOptions options_;
    std::string dataDir_;
    std::string error_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<OffscreenScreenshot> screenshots_;
    void OpenAudio();
    std::unique_ptr<SdlAudioDevice> mixer_;
    bool audioTried_ = false;
    std::unique_ptr<SdlControllers> controllers_;
    std::unique_ptr<engine::AudioDevice> fallbackAudio_;
    std::function<void(engine::InputState&)> extraInput_;
    std::function<void(double, double)> frameTimer_;
    std::vector<SDL_Event> pending_;  // input events not yet played into a frame
    std::array<SDL_FingerID, 10> fingers_{};
    std::array<bool, 10> fingerUsed_{};
    Uint64 lastPace_ = 0;
    bool closeRequested_ = false;
    bool paused_ = false;
    bool releaseAll_ = false;
    bool focusLostPending_ = false;      // the next frame tells the game that the focus went
    int laidOutW_ = 0, laidOutH_ = 0;    // the window size the last layout was made for
    int windowedW_ = 0, windowedH_ = 0;  // the size to go back to when full screen ends
    int windowedX_ = 0, windowedY_ = 0;
    // Full screen made by hand (X11 without a window manager): a borderless window over the display.
    bool coveringDisplay_ = false;
    bool sdlStarted_ = false;
    uint64_t framesPresented_ = 0;
    uint64_t framesSkipped_ = 0;
    bool hasFocus_ = false;
    bool pausedCardDrawn_ = false;
};

}  // namespace platform
