#include "platform/headless/NullAudioDevice.h"

#include <algorithm>

#include "engine/Audio.h"

namespace platform {

NullAudioDevice::Channel& NullAudioDevice::At(uint32_t sourceId) {
    // Room for every source of the scene at the first sound (the menu's music), so a source's
    // first one-shot in play does not grow the list.
    if (sourceId >= channels_.size()) channels_.resize(std::max<size_t>(size_t(sourceId) + 1, 64));
    return channels_[sourceId];
}

const NullAudioDevice::Channel* NullAudioDevice::Find(uint32_t sourceId) const {
    return sourceId < channels_.size() ? &channels_[sourceId] : nullptr;
}

void NullAudioDevice::Play(uint32_t sourceId, engine::ClipId clip, bool loop, float volume) {
    Channel& c = At(sourceId);
    c.clip = clip;
    c.length = engine::AudioClips::Get(clip).length();
    c.remaining = c.length;
    c.loop = loop;
    c.volume = volume;
    c.paused = false;
    // An empty clip ends at once unless it loops (then it "plays" silence until stopped).
    c.playing = c.length > 0 || loop;
}

void NullAudioDevice::Stop(uint32_t sourceId) {
    if (sourceId < channels_.size()) {
        channels_[sourceId].playing = false;
        channels_[sourceId].paused = false;
    }
}

void NullAudioDevice::SetVolume(uint32_t sourceId, float volume) {
    At(sourceId).volume = volume;
}

bool NullAudioDevice::IsPlaying(uint32_t sourceId) {
    const Channel* c = Find(sourceId);
    return c != nullptr && c->playing && !c->paused;
}

void NullAudioDevice::PlayOnce(uint32_t sourceId, engine::ClipId clip, float /*volume*/) {
    // One-shots mix over the source's clip and do not change its playing state.
    ++At(sourceId).oneShots;
    // Room for every clip at the first one-shot: a clip first played in a level grows nothing.
    if (clip >= clipOneShots_.size())
        clipOneShots_.resize(std::max<size_t>(size_t(clip) + 1, engine::AudioClips::Count() + 1));
    ++clipOneShots_[clip];
}

void NullAudioDevice::Pause(uint32_t sourceId) {
    if (sourceId < channels_.size() && channels_[sourceId].playing) channels_[sourceId].paused = true;
}

void NullAudioDevice::Resume(uint32_t sourceId) {
    if (sourceId < channels_.size()) channels_[sourceId].paused = false;
}

void NullAudioDevice::Update(float dt) {
    for (Channel& c : channels_) {
        if (!c.playing || c.paused || c.length <= 0) continue;
        c.remaining -= dt;
        // The tolerance stops float drift from stretching a clip by a frame.
        if (c.remaining > 1e-5f) continue;
        if (c.loop) {
            while (c.remaining <= 1e-5f) c.remaining += c.length;
        } else {
            c.playing = false;
            c.remaining = 0;
        }
    }
}

engine::ClipId NullAudioDevice::clipOf(uint32_t sourceId) const {
    const Channel* c = Find(sourceId);
    return c ? c->clip : 0;
}

float NullAudioDevice::volumeOf(uint32_t sourceId) const {
    const Channel* c = Find(sourceId);
    return c ? c->volume : 0;
}

int NullAudioDevice::oneShotsOf(uint32_t sourceId) const {
    const Channel* c = Find(sourceId);
    return c ? c->oneShots : 0;
}

int NullAudioDevice::oneShotsOfClip(engine::ClipId clip) const {
    return clip < clipOneShots_.size() ? clipOneShots_[clip] : 0;
}

}  // namespace platform
