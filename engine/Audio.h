#pragma once
// Audio clips (plain PCM registered by name) and audio sources. A source plays through one
// channel of the platform's AudioDevice, addressed by the source's id.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<int16_t> samples;  // interleaved when stereo
    int channels = 1;
    float length() const {
        return sampleRate > 0 && channels > 0 ? float(samples.size()) / float(channels) / float(sampleRate)
                                              : 0.f;
    }
};

using ClipId = uint32_t;  // 0 = none

class AudioClips {
public:
    static ClipId Register(AudioClip clip);  // a known name is replaced under the same id
    static ClipId Find(std::string_view name);
    static const AudioClip& Get(ClipId id);  // an empty clip for 0 or unknown ids
    static size_t Count();
};

class AudioSource : public Component {
public:
    ClipId clip = 0;
    bool loop = false;
    float volume = 1;
    bool playOnAwake = false;
    bool mute = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOnce(ClipId oneShot, float volumeScale = 1);
    bool isPlaying() const;
    uint32_t sourceId() const { return sourceId_; }

    // Pushes volume/mute changes to the device (the engine calls it once per frame).
    void SyncVolume();

protected:
    void Attached() override;
    void Detached() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float EffectiveVolume() const { return mute ? 0.f : volume; }
    uint32_t sourceId_ = 0;
    float sentVolume_ = -1;
    bool paused_ = false;
};

}  // namespace engine
