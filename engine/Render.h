#pragma once
// What the world shows: sprites (plain RGBA images registered by name), sprite renderers, the
// camera, a small particle emitter and an animator with named triggers. Drawing itself is the
// platform's job; it walks the DrawList the engine fills each frame.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Function.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {

// A picture in memory (the UI widget is the one called Image). Pixels are 0xRRGGBBAA, row 0 at
// the TOP of the picture.
struct Bitmap {
    int w = 0, h = 0;
    std::vector<uint32_t> rgba;

    Bitmap() = default;
    Bitmap(int width, int height, uint32_t fill = 0)
        : w(width), h(height), rgba(size_t(width) * size_t(height), fill) {}
    uint32_t& at(int x, int y) { return rgba[size_t(y) * size_t(w) + size_t(x)]; }
    uint32_t at(int x, int y) const { return rgba[size_t(y) * size_t(w) + size_t(x)]; }
};

using SpriteId = uint32_t;  // 0 = none

struct SpriteData {
    std::string name;
    Bitmap image;
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};  // fraction of the picture, from its bottom-left
    Vec2 worldSize() const { return {float(image.w) / pixelsPerUnit, float(image.h) / pixelsPerUnit}; }
};

// The current engine's sprite registry (cleared with the engine).
class Sprites {
public:
    // Registering a name again replaces the picture under the same id.
    static SpriteId Register(std::string name, Bitmap rgba, float pixelsPerUnit, Vec2 pivot = {0.5f, 0.5f});
    static SpriteId Find(std::string_view name);  // 0 when unknown
    static const SpriteData& Get(SpriteId id);    // an empty sprite for 0 or unknown ids
    static size_t Count();
    // Bumped whenever a picture changes, so a backend can tell its texture cache is stale.
    static uint32_t Version(SpriteId id);

    // A sprite whose size is known before its pixels exist: they come from the pixel source the
    // first time something asks for them.
    static SpriteId Declare(std::string name, int w, int h, float pixelsPerUnit, Vec2 pivot = {0.5f, 0.5f});

    // Pixels nobody reads need not be held: a backend that draws nothing never asks for them, a
    // window lets go of them once a texture holds them. Their sizes stay; the pixel source makes
    // the pictures (again), the same to the bit, when pixels are asked for (a texture, a
    // screenshot, a lost graphics device). Given the names wanted, it returns at least those; it
    // may return more that it made alongside. The source covers every sprite registered before
    // it is set.
    using PixelSource = std::function<std::vector<SpriteData>(std::span<const std::string_view> names)>;
    static void SetPixelSource(PixelSource source);
    static void DropPixels(SpriteId id);
    static bool HasPixels(SpriteId id);
    // The sprite with its pixels (made first where they are missing).
    static const SpriteData& WithPixels(SpriteId id);
    // Makes the missing pixels of all these sprites with one call to the source, so it can paint
    // them side by side.
    static void FetchPixels(std::span<const SpriteId> ids);
};

class SpriteRenderer : public Component {
public:
    SpriteId sprite = 0;
    Color color{};
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    Vec2 size{0, 0};  // world size before the transform's scale; 0 = the sprite's own size

protected:
    void Attached() override;
    void Detached() override;
};

class Camera : public Component {
public:
    float orthographicSize = 9.6f;  // half the visible height in world units
    Color background{0, 0, 0, 1};

    static Camera* main();  // the first active camera

    // Reference-pixel (1080 x 1920, y up) <-> world conversions through this camera.
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    float pixelsPerUnit() const;  // reference pixels per world unit
};

class ParticleEmitter : public Component {
public:
    enum class Space { Local, World };
    static constexpr int kMaxParticles = 256;

    Space simulationSpace = Space::Local;
    float emissionRate = 10;  // particles per second while playing
    int burstCount = 0;       // emitted at once by Play
    float duration = 1;       // seconds of emission per Play
    bool loop = false;
    bool playOnAwake = false;
    float lifetime = 1;
    float speedMin = 1, speedMax = 2;
    float angleMin = 0, angleMax = 360;  // launch direction, degrees from +x
    float startSize = 0.5f, endSize = 0.5f;
    Color startColor{}, endColor{1, 1, 1, 0};
    Vec2 gravity{};
    SpriteId sprite = 0;
    int sortingOrder = 0;

    void Play();
    void Stop();   // stops emitting; live particles fade out
    void Clear();  // removes live particles
    void Emit(int n);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return count_; }

    struct Particle {
        Vec2 position;  // emitter space or world space, by simulationSpace
        Vec2 velocity;
        float age = 0, life = 1;
    };
    const Particle& particle(int i) const { return particles_[size_t(i)]; }
    // The particle's world position, colour and size now.
    Vec2 ParticleWorldPosition(int i) const;
    Color ParticleColor(int i) const;
    float ParticleSize(int i) const;

    void OnCreated() override;
    void Update() override;

protected:
    void Attached() override;
    void Detached() override;

private:
    std::array<Particle, kMaxParticles> particles_{};
    int count_ = 0;
    float playTime_ = 0, emitDebt_ = 0;
    bool playing_ = false;
};

// Named states that the scene defines and triggers that play them. A state is a routine (on the
// animator's object) so it can drive tweens, waits and sprite swaps.
class StatePlayer : public Component {
public:
    using State = std::function<Routine(GameObject&)>;

    void AddState(std::string name, State state);
    // Cue(name) plays the state the trigger maps to (by default the state of that name).
    void AddCue(std::string trigger, std::string stateName);
    void Cue(std::string_view trigger);
    void ClearCue(std::string_view trigger);
    void Play(std::string_view stateName);
    const std::string& currentState() const { return current_; }
    bool HasState(std::string_view name) const;

    void OnShown() override;

private:
    struct Entry {
        std::string name;
        State state;
    };
    std::vector<Entry> states_;
    std::vector<std::pair<std::string, std::string>> triggers_;
    std::string current_;
    std::string pendingTrigger_;
    RoutineHandle running_{};
};

}  // namespace engine
