#pragma once
// An audio device that plays nothing but keeps each source's playing state honest: a clip plays
// for its length in frame time, a looping clip plays until stopped.
#include <cstdint>
#include <vector>

#include "engine/Platform.h"

namespace platform {

class NullAudioDevice : public engine::AudioDevice {
public:
    void Play(uint32_t sourceId, engine::ClipId clip, bool loop, float volume) override;
    void Stop(uint32_t sourceId) override;
    void SetVolume(uint32_t sourceId, float volume) override;
    bool IsPlaying(uint32_t sourceId) override;
    void PlayOnce(uint32_t sourceId, engine::ClipId clip, float volume) override;
    void Pause(uint32_t sourceId) override;
    void Resume(uint32_t sourceId) override;
    void Update(float dt) override;

    // For tests: what a source was last asked to play, how many one-shots it has played, and
    // how many one-shots of a clip have played from any source.
    engine::ClipId clipOf(uint32_t sourceId) const;
    float volumeOf(uint32_t sourceId) const;
    int oneShotsOf(uint32_t sourceId) const;
    int oneShotsOfClip(engine::ClipId clip) const;
    // Every looping source still playing (or paused): fn(sourceId, clip, volume, paused).
    template <class Fn>
    void ForEachLoop(Fn&& fn) const {
        for (size_t id = 0; id < channels_.size(); ++id) {
            const Channel& c = channels_[id];
            if (c.playing && c.loop) fn(uint32_t(id), c.clip, c.volume, c.paused);
        }
    }

private:
    struct Channel {
        engine::ClipId clip = 0;
        float length = 0;
        float remaining = 0;
        float volume = 1;
        int oneShots = 0;
        bool loop = false;
        bool playing = false;
        bool paused = false;
    };
    Channel& At(uint32_t sourceId);
    const Channel* Find(uint32_t sourceId) const;
    std::vector<Channel> channels_;  // indexed by source id; grows only when a new source first plays
    std::vector<int> clipOneShots_;  // indexed by clip id; grows only when a new clip first plays once
};

}  // namespace platform
