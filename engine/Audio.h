#pragma once
// Audio clips (plain PCM registered by name) and audio sources. A source plays through one
// channel of the platform's AudioDevice, addressed by the source's id.
#include <cstdint>
#include <functional>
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
    size_t declaredSamples = 0;  // how many samples a clip has whose samples are not made yet
    size_t sampleCount() const { return samples.empty() ? declaredSamples : samples.size(); }
    float length() const {
        return sampleRate > 0 && channels > 0 ? float(sampleCount()) / float(channels) / float(sampleRate)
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

    // A clip whose length is known before its samples exist: only a device that plays sound
    // asks for them, through the sample source, which makes the clip of that name.
    static ClipId Declare(std::string name, int sampleRate, int channels, size_t samples);
    using SampleSource = std::function<AudioClip(std::string_view name)>;
    static void SetSampleSource(SampleSource source);
    // The clip with its samples (made first where they are missing).
    static const AudioClip& WithSamples(ClipId id);
    // A device that keeps its own converted copy lets go of the clip's (made again if asked).
    static void DropSamples(ClipId id);
};

class AudioSource : public Component {
public:
    ClipId clip = 0;
    bool loop = false;
    float volume = 1;
    bool playOnAwake = false;
    bool mute = false;
    // The player's volume setting for this kind of sound (0..1), on top of `volume`, so the
    // game's own fades and ramps keep their values.
    float gain = 1;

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
    void OnShown() override;
    void OnHidden() override;

private:
    float EffectiveVolume() const { return mute ? 0.f : volume * gain; }
    uint32_t sourceId_ = 0;
    float sentVolume_ = -1;
    bool paused_ = false;
};

}  // namespace engine
