#include "app/Game.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <signal.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/Paths.h"
#include "app/replay/ReplayRecorder.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/TextNumbers.h"
#include "engine/Ui.h"
#include "game/ui/GameText.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/NullAudioDevice.h"
#include "platform/headless/ScriptedInput.h"
#include "platform/sdl/OffscreenScreenshot.h"
#include "platform/sdl/PreferredLocales.h"
#include "platform/sdl/SdlPlatform.h"
#include "scene/SceneBuilders.h"
#include "scene/ui/Catalogues.h"

namespace app {

namespace {

// A log that nobody reads is kept to this many characters, so a long run cannot eat memory.
constexpr size_t kMaxPendingLog = 1 << 20;

volatile sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) {
    stopSignal = signal;
}

}  // namespace

void Game::CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a driver waiting for its next line wakes up and ends the run.
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool Game::StopSignalled() {
    return stopSignal != 0;
}

void DragStep(engine::ScrollView& s, int i, float dx) {
    if (i == 0) s.BeginDrag();
    if (i < kDragMoves)
        s.Drag(engine::Vec2{dx / float(kDragMoves), 0}, Game::kFrameTime);
    else
        s.EndDrag();
}

Game::Game(GameOptions options) : options_(std::move(options)) {
    // Found as the game finds them: the installed ones, or the build tree's source assets.
    if (options_.assetsDir.empty()) options_.assetsDir = ResolveAssetsDir(Options{}).path;
    // Most of a start is painting and synthesising; the window and the store open meanwhile.
    if (!options_.buildScene)
        scene::PrepareArtAndSound(options_.backend == Backend::Window, options_.artCacheDir);
    screenshots_ = std::make_unique<platform::OffscreenScreenshot>();
    engine::Platform* platform = nullptr;
    if (options_.backend == Backend::Window) {
        platform::WindowOptions w;
        w.width = options_.width;
        w.height = options_.height;
        w.fullscreen = options_.fullscreen;
        w.fitToDisplay = options_.fitToDisplay;
        w.renderer = options_.renderer;
        window_ = std::make_unique<platform::SdlPlatform>(w, options_.dataDir,
                                                          std::make_unique<platform::NullAudioDevice>());
        if (!window_->ok()) {
            error_ = window_->error();
            window_.reset();
        } else {
            windowInput_ = std::make_unique<platform::ScriptedInput>();
            window_->SetExtraInput([this](engine::InputState& in) { windowInput_->Apply(in); });
            platform = window_.get();
        }
    }
    if (platform == nullptr) {
        // Without a window the game still runs (headless), so tools and tests never crash on it.
        auto* shots = screenshots_.get();
        headless_ = std::make_unique<platform::HeadlessPlatform>(
            options_.dataDir, [this, shots](engine::Scene&, const std::string& file) {
                return shots->Save(engine_->BuildDrawList(), file);
            });
        platform = headless_.get();
    }

    engine::EngineConfig cfg;
    cfg.dataDir = options_.dataDir;
    cfg.assetsDir = options_.assetsDir;
    cfg.seed = options_.seed;
    cfg.echoLog = options_.echoLog;
    cfg.wallClock = options_.wallClock;
    cfg.memoryStore = options_.dataDir.empty();
    if (options_.storeBusyTimeoutMs > 0) cfg.store.busyTimeoutMs = options_.storeBusyTimeoutMs;
    engine_ = std::make_unique<engine::Engine>(*platform, cfg);
    if (options_.prepareStore) options_.prepareStore(engine_->prefs());
    engine_->log().sink = [this](const engine::LogLine& line) {
        if (pendingLog_.size() > kMaxPendingLog) {
            logOverflow_ = true;
            return;
        }
        if (!pendingLog_.empty()) pendingLog_ += " | ";
        pendingLog_ += line.text;
    };
    // What the store said while opening came before the sink: the `log` command still gets it.
    for (const engine::LogLine& line : engine_->log().lines()) engine_->log().sink(line);
    // The language before the scene, so its labels are made in it. A headless game has no system
    // language: the driver's runs stay English unless --lang or the setting says otherwise.
    scene::ui::RegisterCatalogues();
    ui::StartLanguage(options_.language, window_ ? platform::PreferredLocales() : std::vector<std::string>{});
    if (options_.buildScene) {
        options_.buildScene(engine_->scene());
    } else {
        scene::BuildGameScene(engine_->scene());
        if (options_.recordReplays && !options_.dataDir.empty())
            recorder_ = std::make_unique<replay::ReplayRecorder>(
                *engine_, (std::filesystem::path(options_.dataDir) / "replays").string());
    }
}

Game::~Game() {
    if (window_ && options_.endsProcess) window_->SilenceForExit();
    // The engine goes first: its teardown still talks to the platform (audio, store).
    if (engine_) engine_->log().sink = nullptr;
    recorder_.reset();  // writes what it still holds
    engine_.reset();
    window_.reset();
    headless_.reset();
    if (!options_.buildScene) scene::FinishArtAndSound();
}

engine::Scene& Game::scene() {
    return engine_->scene();
}

platform::ScriptedInput& Game::input() {
    return headless_ ? headless_->scripted() : *windowInput_;
}

bool Game::quitRequested() const {
    return engine_->quitRequested() || (window_ && window_->closeRequested()) || StopSignalled();
}

void Game::Step() {
    StepFor(kFrameTime);
}

void Game::StepFor(float dt) {
    if (window_) {
        window_->PumpEvents();
        // A script keeps going when the window loses focus; only a player needs the pause.
        window_->SetPaused(false);
        engine_->Frame(dt);
        AfterWindowFrame();
        window_->PaceFrame(dt);
        return;
    }
    engine_->Frame(dt);
}

void Game::PlayRecordedCall(std::string_view call) {
    auto word = [&call]() {
        size_t space = call.find(' ');
        std::string_view w = call.substr(0, space);
        call = space == std::string_view::npos ? std::string_view{} : call.substr(space + 1);
        return w;
    };
    std::string_view verb = word();
    if (verb == "press") {
        engine::GameObject* o = FindActive(call);
        auto* button = o ? o->FindOwn<engine::Button>() : nullptr;
        if (button && button->interactable) button->Click();
    } else if (verb == "drag") {
        std::string_view index = word(), distance = word();
        int i = 0;
        float dx = 0;
        std::from_chars(index.data(), index.data() + index.size(), i);
        if (!engine::ReadDecimal(distance, dx)) dx = 0;
        engine::GameObject* o = scene().FindPath(call);
        if (auto* scroll = o ? o->FindOwn<engine::ScrollView>() : nullptr) DragStep(*scroll, i, dx);
    } else if (verb == "prefs") {
        std::string_view key = word();
        int value = 0;
        std::from_chars(call.data(), call.data() + call.size(), value);
        engine_->prefs().SetInt(key, value);
    }
}

bool Game::WindowTick(const std::function<void()>& beforeFrame) {
    if (!window_) return false;
    window_->PumpEvents();
    if (quitRequested()) return false;
    auto now = std::chrono::steady_clock::now();
    if (window_->paused()) {
        // Frozen: no frame, no game time; the clock restarts when play goes on.
        window_->RedrawPaused();
        lastTick_ = {};
        return false;
    }
    // One long frame (a stall, a drag of the window) must not move traffic through a car.
    constexpr double kMaxFrameTime = 1.0 / 20.0;
    double dt = lastTick_ == std::chrono::steady_clock::time_point{}
                    ? double(kFrameTime)
                    : std::chrono::duration<double>(now - lastTick_).count();
    lastTick_ = now;
    dt = std::min(std::max(dt, 1.0 / 1000.0), kMaxFrameTime);
    // A frame within a millisecond of the display's 1/60 s counts as exactly that: play is as
    // even as headless, and a replay of it has runs of equal frames to pack.
    if (std::fabs(dt - double(kFrameTime)) < 1.0 / 1000.0) dt = double(kFrameTime);
    if (beforeFrame) beforeFrame();
    engine_->Frame(float(dt));
    AfterWindowFrame();
    int fps = engine::Application::targetFrameRate > 0 ? engine::Application::targetFrameRate : 60;
    window_->PaceFrame(1.0 / double(fps));
    return true;
}

void Game::AfterWindowFrame() {
    if (options_.buildScene || window_->framesPresented() == 0) return;
#ifdef __GLIBC__
    // The first screen's pictures were made on other threads, whose heaps keep the scratch memory
    // they freed; the textures hold the pictures now.
    if (!trimmedAfterFirstFrame_) malloc_trim(0);
#endif
    trimmedAfterFirstFrame_ = true;
    scene::PrepareRestOfArt();
}

int Game::RunWindow(const std::function<void()>& beforeFrame) {
    if (!window_) return 1;
    while (!quitRequested()) {
        if (!WindowTick(beforeFrame) && window_->paused()) window_->WaitForEvent(100);
    }
    engine_->Shutdown();
    return 0;
}

engine::GameObject* Game::FindActive(std::string_view name) {
    if (name.find('/') == std::string_view::npos) return scene().Find(name);
    engine::GameObject* o = scene().FindPath(name);
    return o && o->shownInTree() && !o->IsDestroyed() ? o : nullptr;
}

bool Game::SaveScreenshot(const std::string& file, std::string& why) {
    if (engine_->platform().SaveScreenshot(scene(), file)) return true;
    why = window_ ? window_->lastScreenshotError() : screenshots_->lastError();
    return false;
}

std::string Game::TakeLog() {
    std::string out;
    out.swap(pendingLog_);
    if (logOverflow_) {
        out += " | (later lines dropped: the log was not read for too long)";
        logOverflow_ = false;
    }
    // A reply is one line, whatever the log lines hold.
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

}  // namespace app
