/*
 * Owns the subsystems and drives them one frame at a time: input, UI, physics, updates and tweens,
 * routines, late updates and audio, drawing, then removal of destroyed objects. The static calls
 * for time, input, sprites and clips find their engine through gCurrent, which the constructor,
 * the destructor and Frame set and restore. With no engine, lookups give an empty or default
 * result, while registering a sprite or clip aborts. Sprites and clips can be declared without
 * data, which a source callback supplies when first needed.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Time.h"

namespace engine {

namespace {
Engine* gCurrent = nullptr;
}

Engine* Engine::Current() {
    return gCurrent;
}

// For calls that make no sense without an engine; code that can fall back on a default asks
// Current and checks for null.
Engine& Engine::Require() {
    if (!gCurrent) {
        std::fputs("twinlane: engine call made with no Engine running\n", stderr);
        std::abort();
    }
    return *gCurrent;
}

Engine::Engine(Platform& platform, EngineConfig cfg) : platform_(platform), cfg_(std::move(cfg)) {
    // Engines nest: the one that was current is remembered here and becomes current again in the
    // destructor. They must therefore be destroyed in the reverse order of their construction, or
    // gCurrent ends up pointing at a dead engine.
    previous_ = gCurrent;
    gCurrent = this;
    log_.echo = cfg_.echoLog;
    // A static outlives the engine, so without this reset a rate set under an earlier engine would
    // carry over.
    Application::targetFrameRate = -1;
    Random::Seed(cfg_.seed);
    physics_ = std::make_unique<PhysicsWorld>();
    routines_ = std::make_unique<RoutineScheduler>();
    tweens_ = std::make_unique<TweenSystem>();
    prefs_ = std::make_unique<PrefsStore>(cfg_.store);
    scene_ = std::make_unique<Scene>(*this);
    audioSources_.reserve(64);
    spriteRenderers_.reserve(256);
    particleEmitters_.reserve(16);
    canvases_.reserve(16);
    if (!cfg_.memoryStore) {
        std::string dir = cfg_.dataDir.empty() ? platform_.DefaultDataDir() : cfg_.dataDir;
        prefs_->Open(dir);
    }
}

Engine::~Engine() {
    gCurrent = this;  // hooks that run during teardown still reach this engine
    // The scene goes first, while tweens, routines, physics and the store still exist for its
    // hooks to use. The store closes after it, so a value saved by a hook still reaches an open
    // store.
    scene_->Clear();
    tweens_->Clear();
    routines_->Clear();
    physics_->Clear();
    ui_.Clear();
    prefs_->Close();
    scene_.reset();
    gCurrent = previous_;
}

void Engine::Shutdown() {
    // Makes a second call harmless, so the quit hooks are sent once. The destructor does not call
    // Shutdown, so the host has to do it while the scene is still alive.
    if (shutdown_) return;
    shutdown_ = true;
    scene_->SendApplicationQuit();
}

void Engine::Frame(float dt) {
    // Restored at both exits, so a frame of one engine can run inside a frame of another.
    Engine* outer = gCurrent;
    gCurrent = this;
    ++frame_;
    dt_ = dt;
    prefs_->Tick(dt);  // the store's news to the log; a retry when saving fails

    phase_ = 1;
    input_.BeginFrame();
    // The UI hit-tests against the last frame's picture: a backend that draws nothing has it
    // built only now, and only when a pointer event is about to arrive (nothing has moved since).
    if (!drawListCurrent_ && platform_.pointerInputPending()) drawList_.Build(*scene_);
    platform_.PollInput(input_);
    if (inputTap) inputTap(input_, dt);
    // While a film plays the game stands still: time_, UI, physics, updates and routines are all
    // skipped, though frame_ still counts. In the frame where the film ends, the scene is drawn as
    // it stood, and the simulation goes on in the next one.
    if (film_) {
        if (film_->Advance(dt, input_))
            film_->Picture(drawList_);
        else {
            film_ = nullptr;
            drawList_.Build(*scene_);
        }
        phase_ = 6;
        platform_.Render(*scene_);
        phase_ = 0;
        gCurrent = outer;
        return;
    }
    time_ += double(dt);
    ui_.Process(dt);

    // A pause asked for by this frame's UI counts from here; one asked for later, from the next
    // frame, so every phase of a frame sees the same state.
    const bool paused = paused_;
    // An empty id means no restriction, which is what an unpaused frame passes. A pause with a
    // keeper runs the updates, routines and late updates for that object alone; a pause without
    // one must skip those calls, since passing the empty id would run everything. Physics and
    // tweens stop in either case.
    const ObjectId only = paused ? keeper_ : ObjectId{};

    phase_ = 2;
    if (!paused) physics_->Step(dt);

    phase_ = 3;
    if (!paused || !(only == ObjectId{})) scene_->RunStartAndUpdate(frame_, only);
    if (!paused) tweens_->Step(dt, frame_);

    phase_ = 4;
    if (!paused || !(only == ObjectId{})) routines_->Step(dt, only);

    phase_ = 5;
    if (!paused || !(only == ObjectId{})) scene_->RunLateUpdate(frame_, only);
    // After the late updates, so a volume changed by any hook of this frame reaches the device
    // before its Update. It runs during a pause as well.
    for (size_t i = 0; i < audioSources_.size(); ++i) audioSources_[i]->SyncVolume();
    platform_.audio().Update(dt);

    phase_ = 6;
    drawListCurrent_ = platform_.drawsFrames() || drawListWanted_;
    if (drawListCurrent_) drawList_.Build(*scene_);
    platform_.Render(*scene_);

    phase_ = 7;
    // Last of all, because the draw list points into text components, which have to outlive
    // Render.
    scene_->FlushDestroyed();
    phase_ = 0;
    gCurrent = outer;
}

const DrawList& Engine::BuildDrawList() {
    if (film_)
        film_->Picture(drawList_);
    else
        drawList_.Build(*scene_);
    return drawList_;
}

// --- Time ---

float Time::frameTime() {
    return Engine::Current() ? Engine::Current()->frameTime() : 0.f;
}
float Time::time() {
    // A float grows coarse as time adds up: past 262144 seconds, about three days, it moves in
    // steps of 1/32 second. Use timePrecise for long runs.
    return Engine::Current() ? float(Engine::Current()->time()) : 0.f;
}
double Time::timePrecise() {
    return Engine::Current() ? Engine::Current()->time() : 0.0;
}
uint64_t Time::frameCount() {
    return Engine::Current() ? Engine::Current()->frameCount() : 0;
}
double Time::realSeconds() {
    return Engine::Current() ? Engine::Current()->platform().NowSeconds() : 0.0;
}
std::chrono::system_clock::time_point Time::wallClock() {
    const Engine* e = Engine::Current();
    // A clock in the config replaces the system's, so a host can decide what date the game sees.
    return e && e->config().wallClock ? e->config().wallClock() : std::chrono::system_clock::now();
}

// --- Application ---

bool Application::OpenURL(const std::string& url) {
    return Engine::Require().platform().OpenURL(url);
}
void Application::Quit() {
    Engine::Require().RequestQuit();
}
std::string Application::platform() {
    return Engine::Current() ? Engine::Current()->platform().Name() : "headless";
}
bool Application::isQuitting() {
    return Engine::Current() && Engine::Current()->quitRequested();
}

// --- Input ---

namespace {
const InputState& In() {
    // One shared blank state, so input can be queried with no engine running.
    static const InputState none;
    return Engine::Current() ? Engine::Current()->input() : none;
}
}  // namespace

bool Input::MousePressed(int b) {
    return In().MousePressed(b);
}
bool Input::MouseHeld(int b) {
    return In().MouseHeld(b);
}
bool Input::MouseReleased(int b) {
    return In().MouseReleased(b);
}
Vec2 Input::mousePosition() {
    return In().mousePosition();
}
int Input::TouchCount() {
    return In().TouchCount();
}
Touch Input::TouchAt(int i) {
    return In().TouchAt(i);
}
bool Input::KeyPressed(KeyCode k) {
    return In().KeyPressed(k);
}
bool Input::KeyHeld(KeyCode k) {
    return In().KeyHeld(k);
}
bool Input::KeyReleased(KeyCode k) {
    return In().KeyReleased(k);
}
bool Input::PadPressed(PadButton b) {
    return In().PadPressed(b);
}
bool Input::PadHeld(PadButton b) {
    return In().PadHeld(b);
}
bool Input::AnyPressed() {
    return In().AnyPressed();
}
bool Input::AnyKeyOrPadPressed() {
    return In().AnyKeyOrPadPressed();
}
bool Input::FocusLost() {
    return In().FocusLost();
}

// --- Sprites ---

namespace {
const SpriteData& EmptySprite() {
    static const SpriteData empty;
    return empty;
}

// Sprites and clips are numbered index + 1 (0 = none) and named uniquely.
template <class T>
uint32_t IdByName(const std::vector<T>& items, std::string_view name) {
    // A linear scan by name, so callers on a hot path should keep the id. The item at index 0
    // gives id 1.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return uint32_t(i + 1);
    return 0;
}
}  // namespace

SpriteId Sprites::Register(std::string name, Bitmap rgba, float pixelsPerUnit, Vec2 pivot) {
    auto& reg = Engine::Require().sprites();
    if (SpriteId id = IdByName(reg.sprites, name)) {
        // Replaced in place, so ids already handed out show the new picture, and the raised
        // version tells holders of a copy to refresh it. A new name grows the vector instead,
        // which can invalidate references returned by Get.
        reg.sprites[id - 1] = SpriteData{std::move(name), std::move(rgba), pixelsPerUnit, pivot};
        ++reg.versions[id - 1];
        return id;
    }
    reg.sprites.push_back(SpriteData{std::move(name), std::move(rgba), pixelsPerUnit, pivot});
    reg.versions.push_back(1);
    return SpriteId(reg.sprites.size());
}

SpriteId Sprites::Find(std::string_view name) {
    Engine* e = Engine::Current();
    return e ? SpriteId(IdByName(e->sprites().sprites, name)) : 0;
}

const SpriteData& Sprites::Get(SpriteId id) {
    Engine* e = Engine::Current();
    if (!e || id == 0 || id > e->sprites().sprites.size()) return EmptySprite();
    return e->sprites().sprites[id - 1];
}

size_t Sprites::Count() {
    return Engine::Current() ? Engine::Current()->sprites().sprites.size() : 0;
}

SpriteId Sprites::Declare(std::string name, int w, int h, float pixelsPerUnit, Vec2 pivot) {
    Bitmap sized;
    sized.w = w;
    sized.h = h;
    return Register(std::move(name), std::move(sized), pixelsPerUnit, pivot);
}

void Sprites::SetPixelSource(PixelSource source) {
    auto& reg = Engine::Require().sprites();
    reg.source = std::move(source);
    // The source answers only for sprites registered before this call. With 40 of them, id 41
    // added later is neither fetched nor dropped, so declare first and set the source afterwards.
    // Clearing the source sets 0, which stops dropping too.
    reg.fromSource = reg.source ? reg.sprites.size() : 0;
}

void Sprites::DropPixels(SpriteId id) {
    Engine* e = Engine::Current();
    if (!e || id == 0 || id > e->sprites().fromSource) return;
    // swap, not clear: the memory goes back.
    std::vector<uint32_t>().swap(e->sprites().sprites[id - 1].image.rgba);
}

namespace {
bool Held(const Bitmap& b) {
    // A declared 64 x 32 sprite has no pixels against an expected 2048, so it is not held. A 0 x 0
    // bitmap counts as held and is never fetched.
    return b.rgba.size() == size_t(b.w) * size_t(b.h);
}
}  // namespace

bool Sprites::HasPixels(SpriteId id) {
    Engine* e = Engine::Current();
    return e && id != 0 && id <= e->sprites().sprites.size() && Held(e->sprites().sprites[id - 1].image);
}

const SpriteData& Sprites::WithPixels(SpriteId id) {
    FetchPixels(std::span<const SpriteId>(&id, 1));
    // Can still come back without pixels, when there is no source or it did not deliver this
    // sprite.
    return Get(id);
}

void Sprites::FetchPixels(std::span<const SpriteId> ids) {
    Engine* e = Engine::Current();
    if (!e) return;
    auto& reg = e->sprites();
    if (!reg.source) return;
    std::vector<std::string_view> wanted;
    for (SpriteId id : ids) {
        if (id == 0 || id > reg.fromSource || Held(reg.sprites[id - 1].image)) continue;
        // A view into the registry's own string, read again after the source returns. The source
        // must not register sprites while it runs, as that could move or replace the names.
        std::string_view name = reg.sprites[id - 1].name;
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end()) wanted.push_back(name);
    }
    if (wanted.empty()) return;
    // Only what was asked for is kept: what the source made alongside may never be shown, and
    // is made again (or read back from a cache) when it is.
    for (SpriteData& made : reg.source(wanted)) {
        if (std::find(wanted.begin(), wanted.end(), std::string_view(made.name)) == wanted.end()) continue;
        SpriteId at = SpriteId(IdByName(reg.sprites, made.name));
        if (at == 0 || at > reg.fromSource) continue;
        Bitmap& held = reg.sprites[at - 1].image;
        if (Held(held)) continue;
        // Remaking the same picture is no change, so the version rises only when the size differs
        // from the declared one. The pivot and pixels per unit stay as registered.
        if (made.image.w != held.w || made.image.h != held.h) ++reg.versions[at - 1];
        held = std::move(made.image);
    }
}

uint32_t Sprites::Version(SpriteId id) {
    Engine* e = Engine::Current();
    // Versions start at 1, so 0 can stand for an unknown id.
    if (!e || id == 0 || id > e->sprites().versions.size()) return 0;
    return e->sprites().versions[id - 1];
}

// --- AudioClips ---

ClipId AudioClips::Register(AudioClip clip) {
    auto& v = Engine::Require().clips().clips;
    if (ClipId id = IdByName(v, clip.name)) {
        v[id - 1] = std::move(clip);
        return id;
    }
    v.push_back(std::move(clip));
    return ClipId(v.size());
}

ClipId AudioClips::Find(std::string_view name) {
    Engine* e = Engine::Current();
    return e ? ClipId(IdByName(e->clips().clips, name)) : 0;
}

const AudioClip& AudioClips::Get(ClipId id) {
    static const AudioClip empty;
    Engine* e = Engine::Current();
    if (!e || id == 0 || id > e->clips().clips.size()) return empty;
    return e->clips().clips[id - 1];
}

size_t AudioClips::Count() {
    return Engine::Current() ? Engine::Current()->clips().clips.size() : 0;
}

ClipId AudioClips::Declare(std::string name, int sampleRate, int channels, size_t samples) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = sampleRate;
    clip.channels = channels;
    clip.declaredSamples = samples;
    return Register(std::move(clip));
}

void AudioClips::SetSampleSource(SampleSource source) {
    Engine::Require().clips().source = std::move(source);
}

const AudioClip& AudioClips::WithSamples(ClipId id) {
    Engine* e = Engine::Current();
    if (!e || id == 0 || id > e->clips().clips.size()) return Get(id);
    ClipRegistry& reg = e->clips();
    AudioClip& held = reg.clips[id - 1];
    // Only a clip that is empty but declared with a length asks the source, so one registered with
    // its samples is returned as it is.
    if (held.samples.empty() && held.declaredSamples > 0 && reg.source) {
        AudioClip made = reg.source(held.name);
        // Samples at another rate or channel count would play wrongly under the declared format,
        // so they are discarded and the clip stays empty.
        if (made.sampleRate == held.sampleRate && made.channels == held.channels) {
            // The real count replaces the declared one: if 44100 were declared and 44000 made,
            // sampleCount now gives 44000. An empty result sets 0, so the source is not asked
            // again.
            held.declaredSamples = made.samples.size();
            held.samples = std::move(made.samples);
        }
    }
    return held;
}

void AudioClips::DropSamples(ClipId id) {
    Engine* e = Engine::Current();
    // Without a source the samples could not be made again, so they are kept.
    if (!e || id == 0 || id > e->clips().clips.size() || !e->clips().source) return;
    AudioClip& held = e->clips().clips[id - 1];
    held.declaredSamples = held.samples.size();
    // Swapping with an empty vector releases the memory, where clear would keep the capacity.
    std::vector<int16_t>().swap(held.samples);
}

}  // namespace engine
