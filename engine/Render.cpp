/*
 * Converts between world and screen through the camera, simulates particles and plays named states
 * as routines. An emitter fills a packed array through Emit, and Update ages and moves what is in
 * it; the position, colour and size queries work from that array on demand. A state player maps a
 * trigger to a state and runs one state routine at a time, holding a trigger back while its object
 * is hidden. Renderers and emitters list themselves with the engine while attached.
 */
#include "engine/Render.h"

#include <cmath>

#include "engine/BlockPool.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Ui.h"

namespace engine {

// --- Camera ---

Camera* Camera::main() {
    return Engine::Current() ? Engine::Current()->scene().FindFirstOfType<Camera>() : nullptr;
}

float Camera::pixelsPerUnit() const {
    // With the 1920-pixel reference height and a size of 9.6 this is 1920 / 19.2 = 100. The
    // fallback of 1 keeps ScreenToWorldPoint from dividing by 0.
    return orthographicSize > 0 ? kReferenceHeight / (orthographicSize * 2) : 1.f;
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 c = transform().position();
    float ppu = pixelsPerUnit();
    // The camera's position lands mid-screen: at 100 pixels per unit, a point one unit to its
    // right has x = 540 + 100 = 640.
    return {kReferenceWidth * 0.5f + (world.x - c.x) * ppu, kReferenceHeight * 0.5f + (world.y - c.y) * ppu};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    Vec3 c = transform().position();
    float ppu = pixelsPerUnit();
    return {c.x + (screen.x - kReferenceWidth * 0.5f) / ppu, c.y + (screen.y - kReferenceHeight * 0.5f) / ppu,
            0};
}

// --- ParticleEmitter ---

// Levels spawn emitters with their traffic; too big for the block pool, each one would be a
// heap allocation in play.
static_assert(sizeof(ParticleEmitter) <= kBlockPoolMaxSize, "ParticleEmitter outgrew the block pool");

void ParticleEmitter::OnCreated() {
    if (playOnAwake) Play();
}

// Restarts the emission clock but keeps the particles still alive; only Clear removes those.
void ParticleEmitter::Play() {
    playing_ = true;
    playTime_ = 0;
    emitDebt_ = 0;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleEmitter::Stop() {
    playing_ = false;
}

void ParticleEmitter::Clear() {
    count_ = 0;
}

void ParticleEmitter::Emit(int n) {
    Vec3 origin = transform().position();
    // Particles beyond kMaxParticles are dropped, not queued for later.
    for (int i = 0; i < n && count_ < kMaxParticles; ++i) {
        Particle& p = particles_[size_t(count_++)];
        float a = Random::Uniform(angleMin, angleMax) * Maths::kRadiansPerDegree;
        float v = Random::IntInclusive(speedMin, speedMax);
        p.velocity = {std::cos(a) * v, std::sin(a) * v};
        // World particles stay behind when the emitter moves; local ones start at its origin and
        // follow its transform.
        p.position = simulationSpace == Space::World ? origin.xy() : Vec2{};
        p.age = 0;
        // Never 0, because the colour and size queries divide by life.
        p.life = lifetime > 0 ? lifetime : 0.001f;
    }
}

void ParticleEmitter::Update() {
    float dt = Time::frameTime();
    if (playing_) {
        playTime_ += dt;
        // Carries the fraction of a particle over to later frames. At 10 per second and 0.016 s
        // frames the debt grows by 0.16, so the seventh frame reaches 1.12, emits one and keeps
        // 0.12.
        emitDebt_ += emissionRate * dt;
        int n = int(emitDebt_);
        emitDebt_ -= float(n);
        if (n > 0) Emit(n);
        if (!loop && playTime_ >= duration) playing_ = false;
    }
    // Age and move; dead particles are swapped out, so the array stays packed.
    for (int i = 0; i < count_;) {
        Particle& p = particles_[size_t(i)];
        p.age += dt;
        if (p.age >= p.life) {
            // i stays put, since the particle moved in from the end has not been aged yet.
            p = particles_[size_t(--count_)];
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
}

Vec2 ParticleEmitter::ParticleWorldPosition(int i) const {
    const Particle& p = particles_[size_t(i)];
    if (simulationSpace == Space::World) return p.position;
    return transform().TransformPoint(Vec3(p.position)).xy();
}

Color ParticleEmitter::ParticleColor(int i) const {
    const Particle& p = particles_[size_t(i)];
    return Color::Lerp(startColor, endColor, Maths::ClampToUnit(p.age / p.life));
}

float ParticleEmitter::ParticleSize(int i) const {
    const Particle& p = particles_[size_t(i)];
    return Maths::Lerp(startSize, endSize, p.age / p.life);
}

// --- StatePlayer ---

void StatePlayer::AddState(std::string name, State state) {
    // Adding a name again replaces its routine in place; a run already started goes on.
    for (auto& e : states_)
        if (e.name == name) {
            e.state = std::move(state);
            return;
        }
    states_.push_back({std::move(name), std::move(state)});
}

void StatePlayer::AddCue(std::string trigger, std::string stateName) {
    triggers_.emplace_back(std::move(trigger), std::move(stateName));
}

bool StatePlayer::HasState(std::string_view name) const {
    for (auto& e : states_)
        if (e.name == name) return true;
    return false;
}

void StatePlayer::Cue(std::string_view trigger) {
    std::string_view state = trigger;
    // The first cue added for a trigger wins; a trigger without one is taken as a state name.
    for (auto& [t, s] : triggers_)
        if (t == trigger) {
            state = s;
            break;
        }
    if (!owner().shownInTree()) {
        // Holds one trigger, so a later cue replaces an earlier one. The name is mapped to a state
        // again when OnShown replays it.
        pendingTrigger_ = std::string(trigger);  // played when the object is active again
        return;
    }
    Play(state);
}

void StatePlayer::ClearCue(std::string_view trigger) {
    if (pendingTrigger_ == trigger) pendingTrigger_.clear();
}

// An unknown name changes nothing, and the state now playing carries on.
void StatePlayer::Play(std::string_view stateName) {
    for (auto& e : states_)
        if (e.name == stateName) {
            // The old routine is stopped first, so two states do not drive the object together. If
            // the object is hidden, current_ still changes but no routine starts.
            StopRoutine(running_);
            current_ = e.name;
            if (e.state && owner().shownInTree()) running_ = StartRoutine(e.state(owner()));
            return;
        }
}

void StatePlayer::OnShown() {
    if (!pendingTrigger_.empty()) {
        std::string t = std::move(pendingTrigger_);
        // Emptied before Cue, which may store the trigger again if the object is still hidden.
        pendingTrigger_.clear();
        Cue(t);
    }
}

}  // namespace engine

namespace engine {

void SpriteRenderer::Attached() {
    Engine::Require().spriteRenderers().push_back(this);
}
void SpriteRenderer::Detached() {
    // The engine's list holds bare pointers, so the entry has to go before the component does.
    std::erase(Engine::Require().spriteRenderers(), this);
}
void ParticleEmitter::Attached() {
    Engine::Require().particleEmitters().push_back(this);
}
void ParticleEmitter::Detached() {
    std::erase(Engine::Require().particleEmitters(), this);
}

}  // namespace engine
