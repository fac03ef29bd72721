#include "platform/sdl/SdlPlatform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "platform/headless/NullAudioDevice.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/OffscreenScreenshot.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlControllers.h"
#include "platform/sdl/WindowIcon.h"

namespace platform {

namespace {

bool KeyFor(SDL_Keycode key, engine::KeyCode& out) {
    using engine::KeyCode;
    switch (key) {
        case SDLK_LEFT:
            out = KeyCode::LeftArrow;
            return true;
        case SDLK_RIGHT:
            out = KeyCode::RightArrow;
            return true;
        case SDLK_UP:
            out = KeyCode::UpArrow;
            return true;
        case SDLK_DOWN:
            out = KeyCode::DownArrow;
            return true;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            out = KeyCode::Escape;
            return true;  // Android's back key is the game's Escape
        case SDLK_SPACE:
            out = KeyCode::Space;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            out = KeyCode::Return;
            return true;
        case SDLK_F11:
            out = KeyCode::F11;
            return true;
        case SDLK_BACKSPACE:
            out = KeyCode::Backspace;
            return true;
        case SDLK_TAB:
            out = KeyCode::Tab;
            return true;
        case SDLK_a:
            out = KeyCode::A;
            return true;
        case SDLK_d:
            out = KeyCode::D;
            return true;
        case SDLK_s:
            out = KeyCode::S;
            return true;
        case SDLK_w:
            out = KeyCode::W;
            return true;
        case SDLK_m:
            out = KeyCode::M;
            return true;
        case SDLK_p:
            out = KeyCode::P;
            return true;
        case SDLK_r:
            out = KeyCode::R;
            return true;
        case SDLK_q:
            out = KeyCode::Q;
            return true;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            out = KeyCode::Shift;
            return true;
        default:
            return false;
    }
}

int MouseButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

bool IsInputEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return true;
        default:
            return SdlControllers::IsControllerInput(e);
    }
}

// SDL repeats every touch as a mouse event too; the game reads touches itself, so those copies
// would count every tap twice.
bool IsEmulatedMouse(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e.button.which == SDL_TOUCH_MOUSEID;
        case SDL_MOUSEMOTION:
            return e.motion.which == SDL_TOUCH_MOUSEID;
        default:
            return false;
    }
}

}  // namespace

SdlPlatform::SdlPlatform(WindowOptions options, std::string dataDir,
                         std::unique_ptr<engine::AudioDevice> fallbackAudio)
    : options_(std::move(options)), dataDir_(std::move(dataDir)), fallbackAudio_(std::move(fallbackAudio)) {
    pending_.reserve(128);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("twinlane: cannot open a window (") + SDL_GetError() +
                 "); without a display run it headless: twinlane --headless --script -";
        return;
    }
    sdlStarted_ = true;
    // With no display SDL falls back to its offscreen driver, and the game would run in a window
    // nobody can see; that driver is only right when asked for (tests, benchmarks).
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    bool invisible =
        driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible && (asked == nullptr || *asked == 0)) {
        error_ =
            "twinlane: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); "
            "run it headless: twinlane --headless --script -";
        return;
    }
    // SDL's own software renderer is far lighter to start than OpenGL without a GPU (no LLVM, about
    // 90 MB less), but blends scaled sprites slowly, so it draws only when asked for or when
    // there is no accelerated renderer. SDL would show its frames through an OpenGL texture.
    const bool software = options_.renderer == RendererChoice::Software;
    if (software) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (options_.fitToDisplay) FitToDisplay();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, flags);
    if (window_ == nullptr) {
        error_ = std::string("twinlane: cannot open a window (") + SDL_GetError() + ")";
        return;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    if (!software)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        error_ = std::string("twinlane: cannot draw in the window (") + SDL_GetError() + ")";
        return;
    }
    SetIcon();
    scene_ = std::make_unique<SceneRenderer>(renderer_);
    scene_->SetDropPixelsAfterUpload(true);
    screenshots_ = std::make_unique<OffscreenScreenshot>();
    // The sound device and the game controllers are looked for once the first frame is on the
    // screen (OpenAudio, PumpEvents): finding a sound device can take a tenth of a second, and
    // the controllers' search walks the system's device folders. A pad plugged in already is
    // found then, as one plugged in later is.
}

SdlPlatform::~SdlPlatform() {
    controllers_.reset();
    mixer_.reset();
    screenshots_.reset();
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlPlatform::FitToDisplay() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // Room for the title bar and the frame the window manager adds.
    int maxW = usable.w * 95 / 100, maxH = usable.h * 90 / 100;
    double shrink = std::min({1.0, double(maxW) / options_.width, double(maxH) / options_.height});
    options_.width = std::max(180, int(options_.width * shrink));
    options_.height = std::max(320, int(options_.height * shrink));
}

void SdlPlatform::SetIcon() {
    engine::Bitmap icon = MakeWindowIcon(64);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.w, icon.h, 32, icon.w * 4,
                                                        SDL_PIXELFORMAT_RGBA8888);
    if (s == nullptr) return;
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
}

void SdlPlatform::OpenAudio() {
    audioTried_ = true;
    auto mixer = std::make_unique<SdlAudioDevice>();
    if (!mixer->ok()) return;
    // What the game started meanwhile went to the silent device: its loops (the music) go on
    // here; a one-shot of the first frames is not worth starting late.
    if (auto* silent = dynamic_cast<NullAudioDevice*>(fallbackAudio_.get())) {
        silent->ForEachLoop([&](uint32_t sourceId, engine::ClipId clip, float volume, bool paused) {
            mixer->Play(sourceId, clip, true, volume);
            if (paused) mixer->Pause(sourceId);
        });
    }
    mixer_ = std::move(mixer);
    if (paused_) mixer_->PauseAll();
}

void SdlPlatform::SilenceForExit() {
    audioTried_ = true;
    if (mixer_) mixer_->SilenceForExit();
}

engine::AudioDevice& SdlPlatform::audio() {
    if (mixer_) return *mixer_;
    return *fallbackAudio_;
}

void SdlPlatform::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    focusLostPending_ = paused;
    if (paused_) {
        releaseAll_ = true;  // keys and buttons held when focus went are let go
        pending_.clear();
        pausedCardDrawn_ = false;
        if (mixer_) mixer_->PauseAll();
    } else {
        if (mixer_) mixer_->ResumeAll();
        lastPace_ = 0;
    }
}

namespace {

// Whether a window manager looks after the window: without one (a bare X server) nothing honours
// a full-screen request, and SDL reports the display's size for a window that kept its own.
bool ManagedWindow(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || SDL_strcmp(driver, "x11") != 0) return true;
    int top = 0, left = 0, bottom = 0, right = 0;
    // A window manager frames a bordered window and publishes the frame's extents; with none
    // the extents stay 0.
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return true;
    return top != 0 || left != 0 || bottom != 0 || right != 0;
}

}  // namespace

void SdlPlatform::ToggleFullscreen() {
    if (window_ == nullptr) return;
    if (coveringDisplay_) {
        coveringDisplay_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        Relayout();
        return;
    }
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) {
        SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    }
    SDL_Rect display{};
    if (!full && !ManagedWindow(window_) &&
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) == 0) {
        // Nobody would resize the window for SDL's full screen: cover the display with it directly.
        coveringDisplay_ = true;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        Relayout();
        return;
    }
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Without a window manager nothing gives the window its old size back.
    if (full && windowedW_ > 0 && windowedH_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
    Relayout();
}

void SdlPlatform::Relayout() {
    if (window_ == nullptr || renderer_ == nullptr) return;
    SDL_GetWindowSize(window_, &laidOutW_, &laidOutH_);
    // The whole output again: the renderer keeps the old area when no size event reached it.
    SDL_RenderSetViewport(renderer_, nullptr);
    pausedCardDrawn_ = false;
    if (scene_) scene_->ForgetFrame();
}

void SdlPlatform::RelayoutIfResized() {
    if (window_ == nullptr) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w != laidOutW_ || h != laidOutH_) Relayout();
}

void SdlPlatform::PumpEvents() {
    // The first frame is on the screen before the search for devices begins.
    if (!audioTried_ && framesPresented_ > 0) {
        OpenAudio();
        controllers_ = std::make_unique<SdlControllers>();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                closeRequested_ = true;
                continue;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                SetPaused(true);
                continue;
            case SDL_WINDOWEVENT:
                OnWindowEvent(e.window.event);
                continue;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
                if (controllers_) controllers_->OnDeviceEvent(e);
                continue;
            case SDL_RENDER_DEVICE_RESET:
                if (scene_) scene_->ForgetTextures();
                pausedCardDrawn_ = false;
                continue;
            case SDL_RENDER_TARGETS_RESET:
                if (scene_) scene_->ForgetFrame();
                pausedCardDrawn_ = false;
                continue;
            default:
                break;
        }
        if (!IsInputEvent(e) || IsEmulatedMouse(e)) continue;
        if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.repeat) continue;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
        if (paused()) {
            // The game shows its own "Paused" card: the tap or key that wakes the window goes to
            // it (a tap on the card goes on with the game).
            bool resumes = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN ||
                           e.type == SDL_CONTROLLERBUTTONDOWN ||
                           (e.type == SDL_KEYDOWN && e.key.keysym.sym != SDLK_F11);
            if (!resumes) continue;
            SetPaused(false);
        }
        pending_.push_back(e);
    }
}

void SdlPlatform::OnWindowEvent(Uint8 event) {
    switch (event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            hasFocus_ = true;
            break;
        // X11 hides and shows a new window once while mapping it, before it ever has focus; only a
        // window the player was using can be left.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
            if (hasFocus_) SetPaused(true);
            if (event == SDL_WINDOWEVENT_FOCUS_LOST) hasFocus_ = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            SetPaused(true);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            Relayout();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            pausedCardDrawn_ = false;
            if (scene_) scene_->ForgetFrame();  // what the window showed may be gone
            break;
        default:
            break;
    }
}

engine::Vec2 SdlPlatform::WindowToReference(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Letterbox box = Letterbox::Fit(w, h);
    return {box.ToReferenceX(x), float(kReferenceHeight) - box.ToReferenceY(y)};
}

int SdlPlatform::FingerSlot(SDL_FingerID id, bool create) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingerUsed_[i] && fingers_[i] == id) return int(i);
    if (!create) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = id;
            return int(i);
        }
    return -1;
}

// Plays one event into the snapshot, or says it must wait for the next frame. Events that pile up
// within one frame (a slow frame, a synthetic flick) are spread out so that a press, the moves
// and the release each get a frame of their own: otherwise the game would see the press already
// at the end position and no swipe at all.
bool SdlPlatform::ApplyInputEvent(const SDL_Event& e, engine::InputState& input, unsigned& edges) {
    // Bits: 0 mouse moved, 1 mouse button edge, then per finger slot: moved, edge.
    constexpr unsigned kMouseMoved = 1u, kMouseEdge = 2u;
    auto fingerMoved = [](int slot) { return 1u << (2 + 2 * unsigned(slot)); };
    auto fingerEdge = [](int slot) { return 1u << (3 + 2 * unsigned(slot)); };
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (edges & kMouseEdge) return false;
            edges |= kMouseMoved;
            input.SetMousePosition(WindowToReference(float(e.motion.x), float(e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int b = MouseButton(e.button.button);
            if (b < 0) return true;
            if (edges & (kMouseEdge | kMouseMoved)) return false;
            edges |= kMouseEdge;
            input.SetMousePosition(WindowToReference(float(e.button.x), float(e.button.y)));
            input.SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            engine::Vec2 p = WindowToReference(e.tfinger.x * float(w), e.tfinger.y * float(h));
            int slot = FingerSlot(e.tfinger.fingerId, false);
            if (slot < 0 && e.type != SDL_FINGERDOWN) return true;  // a finger we never saw go down
            if (e.type == SDL_FINGERMOTION) {
                if (edges & fingerEdge(slot)) return false;
                edges |= fingerMoved(slot);
                input.TouchMoved(slot, p);
                return true;
            }
            if (e.type == SDL_FINGERDOWN) {
                if (slot < 0) slot = FingerSlot(e.tfinger.fingerId, true);
                if (slot < 0) return true;  // more fingers than the game tracks
                if (edges & (fingerEdge(slot) | fingerMoved(slot))) return false;
                edges |= fingerEdge(slot);
                input.TouchBegan(slot, p);
                return true;
            }
            if (edges & (fingerEdge(slot) | fingerMoved(slot))) return false;
            edges |= fingerEdge(slot);
            input.TouchEnded(slot, p);
            fingerUsed_[size_t(slot)] = false;
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            engine::KeyCode k;
            if (KeyFor(e.key.keysym.sym, k)) input.SetKey(k, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            if (controllers_) controllers_->Apply(e, input);
            return true;
        default:
            return true;
    }
}

void SdlPlatform::PollInput(engine::InputState& input) {
    if (releaseAll_) {
        input.ReleaseAll();
        if (controllers_) controllers_->Forget();
        releaseAll_ = false;
    }
    if (focusLostPending_) {
        input.SetFocusLost();
        focusLostPending_ = false;
    }
    unsigned edges = 0;
    size_t used = 0;
    while (used < pending_.size() && ApplyInputEvent(pending_[used], input, edges)) ++used;
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(used));
    if (extraInput_) extraInput_(input);
}

void SdlPlatform::Render(engine::Scene& /*scene*/) {
    engine::Engine* e = engine::Engine::Current();
    if (e == nullptr || scene_ == nullptr) return;
    const engine::DrawList& list = e->drawList();
    RelayoutIfResized();
    // The window still shows this picture: presenting it again would only cost a frame of drawing.
    if (scene_->SameAsLastFrame(list)) {
        ++framesSkipped_;
        return;
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    scene_->Draw(list);
    const Uint64 drawn = SDL_GetPerformanceCounter();
    SDL_RenderPresent(renderer_);
    if (frameTimer_) {
        const double msPerTick = 1000.0 / double(SDL_GetPerformanceFrequency());
        frameTimer_(double(drawn - start) * msPerTick,
                    double(SDL_GetPerformanceCounter() - drawn) * msPerTick);
    }
    scene_->EndFrame();
    scene_->RememberFrame(list);
    ++framesPresented_;
}

void SdlPlatform::RedrawPaused() {
    engine::Engine* e = engine::Engine::Current();
    // The frozen picture only changes when the window does, so a paused game draws nothing else.
    RelayoutIfResized();
    if (scene_ == nullptr || pausedCardDrawn_) return;
    pausedCardDrawn_ = true;
    if (e != nullptr) {
        scene_->Draw(e->drawList());
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderPresent(renderer_);
    scene_->EndFrame();
}

void SdlPlatform::PaceFrame(double frameSeconds) {
#ifdef __EMSCRIPTEN__
    // The browser paces frames itself (one per animation frame); a delay here would only spin.
    (void)frameSeconds;
    return;
#endif
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 now = SDL_GetPerformanceCounter();
    if (lastPace_ != 0) {
        double elapsed = double(now - lastPace_) / double(freq);
        double left = frameSeconds - elapsed;
        // vsync normally uses the whole frame up; this only bites where there is no vsync.
        if (left > 0.002) SDL_Delay(Uint32(left * 1000.0));
        now = SDL_GetPerformanceCounter();
    }
    lastPace_ = now;
}

bool SdlPlatform::OpenURL(const std::string& url) {
    // SDL starts the desktop's opener (xdg-open and the like) directly with the address as one argument.
    return SDL_OpenURL(url.c_str()) == 0;
}

bool SdlPlatform::SaveScreenshot(engine::Scene& /*scene*/, const std::string& file) {
    engine::Engine* e = engine::Engine::Current();
    if (e == nullptr || screenshots_ == nullptr) return false;
    return screenshots_->Save(e->BuildDrawList(), file);
}

const std::string& SdlPlatform::lastScreenshotError() const {
    static const std::string none = "no renderer";
    return screenshots_ ? screenshots_->lastError() : none;
}

double SdlPlatform::NowSeconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

int SdlPlatform::controllersConnected() const {
    return controllers_ ? controllers_->connected() : 0;
}

std::string SdlPlatform::rendererName() const {
    SDL_RendererInfo info{};
    if (renderer_ == nullptr || SDL_GetRendererInfo(renderer_, &info) != 0 || info.name == nullptr)
        return "none";
    return info.name;
}

std::string SdlPlatform::Name() const {
#ifdef __ANDROID__
    return "android";
#else
    return "desktop";
#endif
}

}  // namespace platform
