#pragma once
// Audio sources through SDL2_mixer: one mixer channel per source (its clip, loop, volume and
// playing state), a small group of extra channels for one-shots so they never cut the source's
// own clip, and mixer chunks made once per clip from the engine's PCM.
#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

#include "engine/Platform.h"

namespace platform {

class SdlAudioDevice : public engine::AudioDevice {
public:
    // Opens the mixer; ok() is false when there is no audio device (the caller falls back).
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool ok() const { return open_; }

    void Play(uint32_t sourceId, engine::ClipId clip, bool loop, float volume) override;
    void Stop(uint32_t sourceId) override;
    void SetVolume(uint32_t sourceId, float volume) override;
    bool IsPlaying(uint32_t sourceId) override;
    void PlayOnce(uint32_t sourceId, engine::ClipId clip, float volume) override;
    void Pause(uint32_t sourceId) override;
    void Resume(uint32_t sourceId) override;

    // The whole mixer, for the window losing focus.
    void PauseAll();
    void ResumeAll();

private:
    static constexpr int kOneShotChannels = 16;
    static constexpr int kOneShotGroup = 1;

    Mix_Chunk* ChunkFor(engine::ClipId clip);
    int ChannelFor(uint32_t sourceId);  // allocates a channel the first time a source plays

    bool open_ = false;
    int frequency_ = 44100;
    Uint16 format_ = AUDIO_S16SYS;
    int channels_ = 2;
    int allocated_ = 0;
    std::vector<int> channelOf_;  // source id -> mixer channel, -1 none
    struct Chunk {
        Mix_Chunk* chunk = nullptr;
        bool made = false;
    };
    std::vector<Chunk> chunks_;  // clip id -> chunk
    std::vector<int> pausedByUs_;
};

}  // namespace platform
