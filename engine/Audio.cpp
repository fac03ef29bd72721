/*
 * Forwards each source's playback to the platform's audio device, under an id taken when the
 * source attaches. The engine's list of sources lets each frame call SyncVolume, and sentVolume_
 * remembers the level last sent.
 */
#include "engine/Audio.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

namespace {
AudioDevice& Device() {
    return Engine::Require().platform().audio();
}
}  // namespace

void AudioSource::Attached() {
    Engine& e = Engine::Require();
    sourceId_ = e.NextAudioSourceId();
    e.audioSources().push_back(this);
}

void AudioSource::Detached() {
    Engine& e = Engine::Require();
    Device().Stop(sourceId_);
    std::erase(e.audioSources(), this);
}

void AudioSource::OnShown() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnHidden() {
    Stop();
}

void AudioSource::Play() {
    paused_ = false;
    if (!clip) return;
    sentVolume_ = EffectiveVolume();
    Device().Play(sourceId_, clip, loop, sentVolume_);
}

void AudioSource::Stop() {
    paused_ = false;
    Device().Stop(sourceId_);
}

void AudioSource::Pause() {
    paused_ = true;
    Device().Pause(sourceId_);
}

void AudioSource::UnPause() {
    // Play and Stop clear the flag, so an UnPause after either does nothing.
    if (!paused_) return;
    paused_ = false;
    Device().Resume(sourceId_);
}

void AudioSource::PlayOnce(ClipId oneShot, float volumeScale) {
    if (!oneShot) return;
    // With volume 0.5, gain 0.8 and scale 0.5 the device gets 0.2; a muted source sends 0.
    Device().PlayOnce(sourceId_, oneShot, EffectiveVolume() * volumeScale);
}

bool AudioSource::isPlaying() const {
    return Device().IsPlaying(sourceId_);
}

void AudioSource::SyncVolume() {
    float v = EffectiveVolume();
    if (v != sentVolume_) {
        sentVolume_ = v;
        Device().SetVolume(sourceId_, v);
    }
}

}  // namespace engine
