#pragma once
// Audio sources through SDL's own audio device, mixed by us: every clip the game plays is mono
// PCM it synthesised, so a voice per source (its clip, loop, volume and playing state) and a
// small pool of voices for one-shots, so they never cut a source's own clip, are all it takes.
// SDL converts the mono 44.1 kHz mix to whatever the system plays.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Platform.h"

namespace platform {

class SdlAudioDevice : public engine::AudioDevice {
public:
    // Opens the device; ok() is false when there is none (the caller falls back).
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool ok() const { return device_ != 0; }

    void Play(uint32_t sourceId, engine::ClipId clip, bool loop, float volume) override;
    void Stop(uint32_t sourceId) override;
    void SetVolume(uint32_t sourceId, float volume) override;
    bool IsPlaying(uint32_t sourceId) override;
    void PlayOnce(uint32_t sourceId, engine::ClipId clip, float volume) override;
    void Pause(uint32_t sourceId) override;
    void Resume(uint32_t sourceId) override;

    // The whole device, for the window losing focus; the sources' own pauses stay as they are.
    void PauseAll();
    void ResumeAll();

    // For a process about to end: the mix stops at once and for good (SDL calls no more of it once
    // this returns), and the device is left for the exit to close. SDL's own close waits for its
    // device thread, which PulseAudio may not wake for two seconds after the device opened.
    void SilenceForExit();
    bool leftForExit() const { return leftForExit_; }
    SDL_AudioDeviceID deviceId() const { return device_; }

    static constexpr int kRate = 44100;

private:
    static constexpr size_t kOneShotVoices = 16;

    struct Voice {
        const int16_t* samples = nullptr;
        size_t length = 0;
        size_t at = 0;
        float volume = 1;
        bool loop = false;
        bool playing = false;
        bool paused = false;
        uint64_t started = 0;  // one-shots: the oldest gives way when all are busy
    };
    using Samples = std::vector<int16_t>;

    static void SDLCALL Mix(void* self, Uint8* stream, int bytes);
    void MixInto(int16_t* out, size_t count);
    // The device's own copy of a clip in its format, made the first time it plays (null: silent).
    const Samples* SamplesFor(engine::ClipId clip);
    Voice& VoiceOf(uint32_t sourceId);
    void Start(Voice& v, const Samples& s, bool loop, float volume);

    SDL_AudioDeviceID device_ = 0;
    bool leftForExit_ = false;
    std::vector<std::unique_ptr<Samples>> clips_;  // by clip id; null until first played
    std::vector<bool> clipTried_;
    std::vector<Voice> sources_;  // by source id
    Voice oneShots_[kOneShotVoices];
    uint64_t startCount_ = 0;
    std::vector<int32_t> sum_;  // the mix before clipping, sized once
};

}  // namespace platform
