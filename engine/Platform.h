#pragma once
// The backend interface, implemented by platform/headless and platform/sdl.
#include <cstdint>
#include <string>

#include "engine/Audio.h"

namespace engine {

class InputState;
class Scene;

// One channel per audio source, addressed by AudioSource::sourceId(). Clips are read with
// AudioClips::Get(id).
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void Play(uint32_t sourceId, ClipId clip, bool loop, float volume) = 0;
    virtual void Stop(uint32_t sourceId) = 0;
    virtual void SetVolume(uint32_t sourceId, float volume) = 0;
    virtual bool IsPlaying(uint32_t sourceId) = 0;
    virtual void PlayOnce(uint32_t sourceId, ClipId clip, float volume) = 0;
    virtual void Pause(uint32_t sourceId) { Stop(sourceId); }
    virtual void Resume(uint32_t sourceId) { (void)sourceId; }
    // Once per frame with the frame time (a null device advances its playing state here).
    virtual void Update(float dt) { (void)dt; }
};

class Platform {
public:
    virtual ~Platform() = default;
    // Writes this frame's input into the snapshot (BeginFrame has already run).
    virtual void PollInput(InputState& input) = 0;
    // Draws the frame; the engine has filled Engine::drawList() just before.
    virtual void Render(Scene& scene) = 0;
    // A backend that draws nothing (headless) is spared the draw list; the engine then builds
    // it only for a frame whose input the UI hit-tests against it (a pointer press or release).
    virtual bool drawsFrames() const { return true; }
    virtual bool pointerInputPending() const { return false; }
    virtual AudioDevice& audio() = 0;
    // Starts the system's URL opener directly (never through a shell).
    virtual bool OpenURL(const std::string& url) = 0;
    virtual bool SaveScreenshot(Scene& scene, const std::string& file) = 0;
    virtual std::string DefaultDataDir() = 0;
    virtual double NowSeconds() = 0;
    // "headless", "desktop" or "android".
    virtual std::string Name() const { return "headless"; }
};

}  // namespace engine
