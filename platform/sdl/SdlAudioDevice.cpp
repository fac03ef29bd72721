#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#if defined(__linux__) && !defined(__ANDROID__)
#include <unistd.h>
#endif

namespace platform {

namespace {

int MixVolume(float v) {
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// While the audio device opens, what the sound libraries write to stderr goes to a scratch file:
// without a sound card they write a page of their own errors. Once the device is open (or not),
// the page is dropped when the game says in one line that it plays on silent, and handed on
// otherwise.
class QuietStderr {
public:
    QuietStderr() {
#if defined(__linux__) && !defined(__ANDROID__)
        std::fflush(stderr);
        scratch_ = std::tmpfile();
        saved_ = scratch_ != nullptr ? dup(STDERR_FILENO) : -1;
        if (saved_ >= 0) dup2(fileno(scratch_), STDERR_FILENO);
#endif
    }
    ~QuietStderr() {
        Restore(true);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

    // Back to the real stderr; `handOn` copies what was written meanwhile to it.
    void Restore(bool handOn) {
#if defined(__linux__) && !defined(__ANDROID__)
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
        if (handOn) {
            std::rewind(scratch_);
            char buffer[512];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, scratch_)) > 0)
                std::fwrite(buffer, 1, n, stderr);
        }
        std::fclose(scratch_);
        scratch_ = nullptr;
#else
        (void)handOn;
#endif
    }

private:
    std::FILE* scratch_ = nullptr;
    int saved_ = -1;
};

}  // namespace

SdlAudioDevice::SdlAudioDevice() {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        quiet.Restore(false);
        std::fprintf(stderr, "twinlane: no audio (%s); playing silently\n", SDL_GetError());
        return;
    }
    // Every clip is mono at 44.1 kHz and nothing is panned: a device in that format plays the
    // clips as they are, without a converted copy of each (the system spreads it to the speakers).
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) {
        quiet.Restore(false);
        std::fprintf(stderr, "twinlane: cannot open the audio device (%s); playing silently\n",
                     Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    quiet.Restore(true);
    open_ = true;
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    allocated_ = Mix_AllocateChannels(kOneShotChannels + 16);
    // One-shots pick a free channel of their own group; source channels are only ever addressed by number.
    Mix_GroupChannels(0, kOneShotChannels - 1, kOneShotGroup);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Chunk& c : chunks_)
        if (c.chunk) {
            SDL_free(c.chunk->abuf);
            c.chunk->abuf = nullptr;
            Mix_FreeChunk(c.chunk);
        }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::ChunkFor(engine::ClipId clip) {
    if (clip == 0) return nullptr;
    if (clip >= chunks_.size()) chunks_.resize(size_t(clip) + 1);
    Chunk& c = chunks_[clip];
    if (c.made) return c.chunk;
    c.made = true;
    const engine::AudioClip& pcm = engine::AudioClips::WithSamples(clip);
    if (pcm.samples.empty() || pcm.channels <= 0 || pcm.sampleRate <= 0) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(pcm.channels), pcm.sampleRate, format_, Uint8(channels_),
                          frequency_) < 0) {
        std::fprintf(stderr, "twinlane: cannot convert the sound %s (%s)\n", pcm.name.c_str(),
                     SDL_GetError());
        return nullptr;
    }
    const size_t bytes = pcm.samples.size() * sizeof(int16_t);
    cvt.len = int(bytes);
    cvt.buf = static_cast<Uint8*>(SDL_malloc(bytes * size_t(std::max(1, cvt.len_mult))));
    if (cvt.buf == nullptr) return nullptr;
    std::memcpy(cvt.buf, pcm.samples.data(), bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        SDL_free(cvt.buf);
        return nullptr;
    }
    // The chunk does not own the buffer (allocated = 0); it is freed with the chunk above.
    c.chunk = Mix_QuickLoad_RAW(cvt.buf, Uint32(cvt.needed ? cvt.len_cvt : cvt.len));
    if (c.chunk == nullptr) {
        SDL_free(cvt.buf);
        return nullptr;
    }
    // The chunk holds the sound now, in the device's format: the clip's own copy can go.
    engine::AudioClips::DropSamples(clip);
    return c.chunk;
}

int SdlAudioDevice::ChannelFor(uint32_t sourceId) {
    if (sourceId >= channelOf_.size()) channelOf_.resize(size_t(sourceId) + 1, -1);
    int& ch = channelOf_[sourceId];
    if (ch >= 0) return ch;
    int next = kOneShotChannels + 0;
    for (int used : channelOf_) next = std::max(next, used + 1);
    if (next >= allocated_) allocated_ = Mix_AllocateChannels(std::max(allocated_ * 2, next + 1));
    Mix_GroupChannel(next, -1);
    ch = next;
    return ch;
}

void SdlAudioDevice::Play(uint32_t sourceId, engine::ClipId clip, bool loop, float volume) {
    if (!open_) return;
    int ch = ChannelFor(sourceId);
    Mix_HaltChannel(ch);
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) return;
    Mix_Volume(ch, MixVolume(volume));
    Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
}

void SdlAudioDevice::Stop(uint32_t sourceId) {
    if (open_ && sourceId < channelOf_.size() && channelOf_[sourceId] >= 0)
        Mix_HaltChannel(channelOf_[sourceId]);
}

void SdlAudioDevice::SetVolume(uint32_t sourceId, float volume) {
    if (open_) Mix_Volume(ChannelFor(sourceId), MixVolume(volume));
}

bool SdlAudioDevice::IsPlaying(uint32_t sourceId) {
    if (!open_ || sourceId >= channelOf_.size() || channelOf_[sourceId] < 0) return false;
    int ch = channelOf_[sourceId];
    return Mix_Playing(ch) != 0 && Mix_Paused(ch) == 0;
}

void SdlAudioDevice::PlayOnce(uint32_t /*sourceId*/, engine::ClipId clip, float volume) {
    if (!open_) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) return;
    int ch = Mix_GroupAvailable(kOneShotGroup);
    if (ch < 0) ch = Mix_GroupOldest(kOneShotGroup);
    if (ch < 0) return;
    Mix_Volume(ch, MixVolume(volume));
    Mix_PlayChannel(ch, chunk, 0);
}

void SdlAudioDevice::Pause(uint32_t sourceId) {
    if (open_ && sourceId < channelOf_.size() && channelOf_[sourceId] >= 0) Mix_Pause(channelOf_[sourceId]);
}

void SdlAudioDevice::Resume(uint32_t sourceId) {
    if (open_ && sourceId < channelOf_.size() && channelOf_[sourceId] >= 0) Mix_Resume(channelOf_[sourceId]);
}

void SdlAudioDevice::PauseAll() {
    if (!open_) return;
    // Only what is audible now is paused, so resuming leaves the game's own pauses alone.
    pausedByUs_.clear();
    for (int ch = 0; ch < allocated_; ++ch) {
        if (Mix_Playing(ch) != 0 && Mix_Paused(ch) == 0) {
            Mix_Pause(ch);
            pausedByUs_.push_back(ch);
        }
    }
}

void SdlAudioDevice::ResumeAll() {
    if (!open_) return;
    for (int ch : pausedByUs_) Mix_Resume(ch);
    pausedByUs_.clear();
}

}  // namespace platform
