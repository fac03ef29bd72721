#include "app/Game.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "app/replay/ReplayRecorder.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/FieldRegistry.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Render.h"
#include "engine/Ui.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/NullAudioDevice.h"
#include "platform/headless/ScriptedInput.h"
#include "platform/sdl/OffscreenScreenshot.h"
#include "platform/sdl/SdlPlatform.h"
#include "scene/SceneBuilders.h"

namespace app {

namespace {

constexpr float kSwipeDistance = 120;
constexpr int kSwipeMoveFrames = 3;
constexpr int kDragFrames = 6;
constexpr float kFrameTimeForDrag = 1.0f / 60.0f;
// A log that nobody reads is kept to this many characters, so a long run cannot eat memory.
constexpr size_t kMaxPendingLog = 1 << 20;

std::string Error(std::string_view reason) {
    return "error: " + std::string(reason);
}

platform::ScriptedPhase ToScripted(PointerPhase p) {
    switch (p) {
        case PointerPhase::Down:
            return platform::ScriptedPhase::Down;
        case PointerPhase::Move:
            return platform::ScriptedPhase::Move;
        case PointerPhase::Up:
            return platform::ScriptedPhase::Up;
    }
    return platform::ScriptedPhase::Move;
}

// A float as text that reads back to the same float.
std::string ExactText(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

// The scroll view's part of one frame of a drag: begin on the first, move, end on the last.
void DragStep(engine::ScrollView& s, int i, float dx) {
    constexpr int kMoves = kDragFrames - 1;
    if (i == 0) s.BeginDrag();
    if (i < kMoves)
        s.Drag(engine::Vec2{dx / float(kMoves), 0}, kFrameTimeForDrag);
    else
        s.EndDrag();
}

bool PadButtonOf(std::string_view name, engine::PadButton& button) {
    using engine::PadButton;
    static constexpr std::pair<std::string_view, PadButton> kButtons[] = {
        {"up", PadButton::Up},       {"down", PadButton::Down}, {"left", PadButton::Left},
        {"right", PadButton::Right}, {"a", PadButton::A},       {"b", PadButton::B},
        {"start", PadButton::Start}};
    for (const auto& [n, b] : kButtons)
        if (n == name) {
            button = b;
            return true;
        }
    return false;
}

bool DirectionOf(std::string_view dir, engine::Vec2& yDownStep) {
    if (dir == "left")
        yDownStep = {-1, 0};
    else if (dir == "right")
        yDownStep = {1, 0};
    else if (dir == "up")
        yDownStep = {0, -1};  // screen y grows downwards
    else if (dir == "down")
        yDownStep = {0, 1};
    else
        return false;
    return true;
}

bool KeyOf(std::string_view name, engine::KeyCode& key) {
    if (name == "left")
        key = engine::KeyCode::LeftArrow;
    else if (name == "right")
        key = engine::KeyCode::RightArrow;
    else if (name == "up")
        key = engine::KeyCode::UpArrow;
    else if (name == "down")
        key = engine::KeyCode::DownArrow;
    else if (name == "escape")
        key = engine::KeyCode::Escape;
    else
        return false;
    return true;
}

}  // namespace

Game::Game(GameOptions options) : options_(std::move(options)) {
    if (options_.assetsDir.empty()) options_.assetsDir = TWINLANE_SOURCE_ASSETS;
    // Most of a start is painting and synthesising; the window and the store open meanwhile.
    if (!options_.buildScene) scene::PrepareArtAndSound();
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
    cfg.memoryStore = options_.dataDir.empty();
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
    if (options_.buildScene) {
        options_.buildScene(engine_->scene());
    } else {
        scene::BuildGameScene(engine_->scene());
#ifdef __GLIBC__
        // The painting threads' heaps keep the scratch memory they freed; the game has no more
        // use for it (5 to 10 MB).
        malloc_trim(0);
#endif
        if (options_.recordReplays && !options_.dataDir.empty())
            recorder_ = std::make_unique<replay::ReplayRecorder>(
                *engine_, (std::filesystem::path(options_.dataDir) / "replays").string());
    }
}

Game::~Game() {
    // The engine goes first: its teardown still talks to the platform (audio, store).
    if (engine_) engine_->log().sink = nullptr;
    recorder_.reset();  // writes what it still holds
    engine_.reset();
    window_.reset();
    headless_.reset();
}

engine::Scene& Game::scene() {
    return engine_->scene();
}

platform::ScriptedInput& Game::input() {
    return headless_ ? headless_->scripted() : *windowInput_;
}

bool Game::quitRequested() const {
    return engine_->quitRequested() || (window_ && window_->closeRequested());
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
        window_->PaceFrame(dt);
        return;
    }
    engine_->Frame(dt);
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
    int fps = engine::Application::targetFrameRate > 0 ? engine::Application::targetFrameRate : 60;
    window_->PaceFrame(1.0 / double(fps));
    return true;
}

int Game::RunWindow(const std::function<void()>& beforeFrame) {
    if (!window_) return 1;
    while (!quitRequested()) {
        if (!WindowTick(beforeFrame) && window_->paused()) window_->WaitForEvent(100);
    }
    engine_->Shutdown();
    return 0;
}

std::string Game::Frames(int n) {
    if (n < 0) return Error("frames needs a count of 0 or more");
    for (int i = 0; i < n && !quitRequested(); ++i) Step();
    return "ok";
}

std::string Game::Seconds(double s) {
    if (!(s >= 0) || !std::isfinite(s)) return Error("seconds needs a time of 0 or more");
    return Frames(int(std::ceil(s * 60.0 - 1e-9)));
}

std::string Game::Swipe(std::string_view dir) {
    engine::Vec2 step;
    if (!DirectionOf(dir, step))
        return Error("swipe needs left, right, up or down, got '" + std::string(dir) + "'");
    engine::Vec2 p{kReferenceWidth * 0.5f, kReferenceHeight * 0.5f};
    input().Pointer(platform::ScriptedPhase::Down, p);
    Step();
    for (int i = 1; i <= kSwipeMoveFrames; ++i) {
        input().Pointer(platform::ScriptedPhase::Move,
                        p + step * (kSwipeDistance * float(i) / kSwipeMoveFrames));
        Step();
    }
    input().Pointer(platform::ScriptedPhase::Up, p + step * kSwipeDistance);
    Step();
    return "ok";
}

std::string Game::Key(std::string_view name) {
    engine::KeyCode key;
    if (!KeyOf(name, key))
        return Error("key needs left, right, up, down or escape, got '" + std::string(name) + "'");
    input().Key(key, true);
    Step();
    input().Key(key, false);
    Step();
    return "ok";
}

std::string Game::Pad(std::string_view name) {
    engine::PadButton button;
    if (!PadButtonOf(name, button))
        return Error("pad needs up, down, left, right, a, b or start, got '" + std::string(name) + "'");
    input().Pad(button, true);
    Step();
    input().Pad(button, false);
    Step();
    return "ok";
}

std::string Game::Pointer(PointerPhase phase, float x, float y) {
    input().Pointer(ToScripted(phase), {x, y});
    return "ok";
}

std::string Game::Touch(PointerPhase phase, float x, float y) {
    input().Touch(ToScripted(phase), {x, y});
    return "ok";
}

engine::GameObject* Game::FindActive(std::string_view name) {
    if (name.find('/') == std::string_view::npos) return scene().Find(name);
    engine::GameObject* o = scene().FindPath(name);
    return o && o->activeInHierarchy() && !o->IsDestroyed() ? o : nullptr;
}

std::string Game::Press(std::string_view name) {
    engine::GameObject* o = FindActive(name);
    if (o == nullptr) {
        if (scene().FindPath(name) != nullptr) return Error(std::string(name) + " is not active");
        return Error("no object named " + std::string(name));
    }
    auto* button = o->GetComponent<engine::Button>();
    if (button == nullptr) return Error(std::string(name) + " has no button");
    if (!button->interactable) return Error("button " + std::string(name) + " is not interactable");
    // The click lands where a pointer click would: in the input phase of the next frame.
    engine::Ref<engine::Button> ref(button);
    input().Call([ref] {
        if (engine::Button* b = ref.get()) b->Click();
    });
    if (recorder_) recorder_->NoteCall("press " + std::string(name));
    Step();
    return "ok";
}

std::string Game::Drag(std::string_view name, float dx) {
    engine::GameObject* o = scene().FindPath(name);
    if (o == nullptr) return Error("no object named " + std::string(name));
    auto* scroll = o->GetComponent<engine::ScrollView>();
    if (scroll == nullptr) return Error(std::string(name) + " has no scroll view");
    if (!o->activeInHierarchy()) return Error(std::string(name) + " is not active");
    engine::Ref<engine::ScrollView> ref(scroll);
    for (int i = 0; i < kDragFrames; ++i) {
        if (recorder_)
            recorder_->NoteCall("drag " + std::to_string(i) + " " + ExactText(dx) + " " + std::string(name));
        input().Call([ref, i, dx] {
            if (engine::ScrollView* s = ref.get()) DragStep(*s, i, dx);
        });
        Step();
    }
    return "ok";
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
        auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
        if (button && button->interactable) button->Click();
    } else if (verb == "drag") {
        std::string_view index = word(), distance = word();
        int i = 0;
        float dx = 0;
        std::from_chars(index.data(), index.data() + index.size(), i);
        std::from_chars(distance.data(), distance.data() + distance.size(), dx);
        engine::GameObject* o = scene().FindPath(call);
        if (auto* scroll = o ? o->GetComponent<engine::ScrollView>() : nullptr) DragStep(*scroll, i, dx);
    } else if (verb == "prefs") {
        std::string_view key = word();
        int value = 0;
        std::from_chars(call.data(), call.data() + call.size(), value);
        engine_->prefs().SetInt(key, value);
    }
}

std::string Game::GetObjectProperty(std::string_view name, std::string_view prop) {
    engine::GameObject* o = scene().FindPath(name);
    if (o == nullptr) return Error("no object or manager named " + std::string(name));
    const engine::Transform& t = o->transform();
    auto value = [](engine::Value v) { return engine::FormatValue(v); };
    if (prop == "active") return value(o->activeSelf());
    if (prop == "activeInHierarchy") return value(o->activeInHierarchy());
    if (prop == "x") return value(t.position().x);
    if (prop == "y") return value(t.position().y);
    if (prop == "scaleX") return value(t.localScale().x);
    if (prop == "scaleY") return value(t.localScale().y);
    if (prop == "rotation") return value(t.rotationZ());
    if (prop == "text") {
        auto* text = o->GetComponentInChildren<engine::Text>(true);
        if (text == nullptr) return Error(std::string(name) + " has no text label");
        return text->text;
    }
    if (prop == "alpha") {
        if (auto* image = o->GetComponent<engine::Image>()) return value(image->color.a);
        if (auto* sprite = o->GetComponent<engine::SpriteRenderer>()) return value(sprite->color.a);
        if (auto* text = o->GetComponent<engine::Text>()) return value(text->color.a);
        return Error(std::string(name) + " has no image or sprite");
    }
    if (prop == "interactable") {
        auto* button = o->GetComponent<engine::Button>();
        if (button == nullptr) return Error(std::string(name) + " has no button");
        return value(button->interactable);
    }
    return Error("unknown property '" + std::string(prop) +
                 "' (active, activeInHierarchy, text, x, y, scaleX, scaleY, rotation, alpha, interactable)");
}

std::string Game::Get(std::string_view expr) {
    size_t dot = expr.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == expr.size())
        return Error("get needs Class.field or NAME.prop, got '" + std::string(expr) + "'");
    std::string_view name = expr.substr(0, dot);
    std::string_view field = expr.substr(dot + 1);
    if (engine::Inspector::HasClass(name)) {
        if (std::optional<engine::Value> v = engine::Inspector::Get(name, field))
            return engine::FormatValue(*v);
        // A manager's own scene object still answers the object properties.
        std::string fromObject = GetObjectProperty(name, field);
        if (fromObject.rfind("error: ", 0) != 0) return fromObject;
        return Error(std::string(name) + " has no field '" + std::string(field) + "'");
    }
    return GetObjectProperty(name, field);
}

std::string Game::Count(std::string_view name) {
    int n = 0;
    scene().ForEachObject([&](const engine::GameObject& o) {
        if (o.activeInHierarchy() && !o.IsDestroyed() && o.name == name) ++n;
    });
    return std::to_string(n);
}

std::string Game::PrefsGet(std::string_view key) {
    if (key.empty()) return Error("prefs get needs a key");
    return std::to_string(engine_->prefs().GetInt(key, 0));
}

std::string Game::PrefsSet(std::string_view key, int value) {
    if (key.empty()) return Error("prefs set needs a key");
    // The next frame of a level plays with the new value; a replay sets it at the same point.
    if (recorder_) recorder_->NoteCall("prefs " + std::string(key) + " " + std::to_string(value));
    bool durable = engine_->prefs().SetInt(key, value);
    // A memory-only store (no data folder) is asked for; a failing save file is not.
    if (!durable && engine_->prefs().persistent()) return Error(engine_->prefs().lastError());
    if (!durable && !options_.dataDir.empty()) {
        const std::string& why = engine_->prefs().lastError();
        return Error(why.empty() ? "the value is kept in memory only; the save file cannot be written" : why);
    }
    return "ok";
}

std::string Game::AdMode(std::string_view mode) {
    if (mode != "ready" && mode != "skip" && mode != "fail" && mode != "none")
        return Error("ad mode needs ready, skip, fail or none, got '" + std::string(mode) + "'");
    if (std::optional<std::string> reply = engine::Inspector::RunCommand("ad mode", mode)) return *reply;
    return Error("this scene has no ad service");
}

std::string Game::Screenshot(const std::string& file) {
    if (file.empty()) return Error("screenshot needs a file name");
    if (engine_->platform().SaveScreenshot(scene(), file)) return "ok";
    const std::string& why = window_ ? window_->lastScreenshotError() : screenshots_->lastError();
    return Error(why.empty() ? "cannot write the screenshot " + file : why);
}

std::string Game::Traffic() {
    if (std::optional<std::string> reply = engine::Inspector::RunCommand("traffic", "")) return *reply;
    return Error("this scene has no traffic");
}

std::string Game::Log() {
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
