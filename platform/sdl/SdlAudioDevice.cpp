/*
 * Mixes the game's sounds into one mono 16-bit stream, which SDL pulls through a callback on its
 * own thread. The game's calls set up voices, one per source id and a separate pool for one-shots,
 * and MixInto sums those that are playing. A clip is converted to the device's format at its first
 * use and kept, so a voice can hold a bare pointer into it. Both threads use the voices, so the
 * game touches their state under Locked. Without a device the constructor says so and the game
 * goes on silently.
 */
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

// Keeping volume within 0 to 1 also bounds the mix's integer gain at 256.
float Gain(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Holds the device's callback off while the game changes what plays.
class Locked {
public:
    explicit Locked(SDL_AudioDeviceID d) : d_(d) {
        if (d_) SDL_LockAudioDevice(d_);
    }
    ~Locked() {
        if (d_) SDL_UnlockAudioDevice(d_);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    SDL_AudioDeviceID d_;
};

// While the audio device opens, what the sound libraries write to stderr goes to a scratch file:
// without a sound card they write a page of their own errors. Once the device is open (or not),
// the page is dropped when the game says in one line that it plays on silent, and handed on
// otherwise.
class QuietStderr {
public:
    QuietStderr() {
#if defined(__linux__) && !defined(__ANDROID__)
        // Text already buffered belongs to the real stderr, so it is flushed before the descriptor
        // changes.
        std::fflush(stderr);
        scratch_ = std::tmpfile();
        // The swap is made on the descriptor, so it also catches libraries that write without this
        // stdio stream. saved_ at -1 means nothing was redirected, and Restore then does nothing.
        saved_ = scratch_ != nullptr ? dup(STDERR_FILENO) : -1;
        if (saved_ >= 0) dup2(fileno(scratch_), STDERR_FILENO);
#endif
    }
    ~QuietStderr() {
        // Covers a path that leaves without calling Restore; after an explicit call saved_ is -1
        // and this has no effect.
        Restore(true);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

    // Back to the real stderr; `handOn` copies what was written meanwhile to it.
    void Restore(bool handOn) {
#if defined(__linux__) && !defined(__ANDROID__)
        if (saved_ < 0) return;
        // Flushed while the descriptor still leads to the scratch file, so buffered library output
        // lands there and not on the real stderr.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
        if (handOn) {
            // The redirected descriptor shares its file position with scratch_, which therefore
            // stands at the end of what was written.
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
        // Restored before the message is printed, or the message would be dropped with the
        // captured text.
        quiet.Restore(false);
        std::fprintf(stderr, "twinlane: no audio (%s); playing silently\n", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Mix;
    // The callback gets this object's address, so the object must stay where it is while the
    // device is open.
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our mono mix to what the system plays.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        quiet.Restore(false);
        std::fprintf(stderr, "twinlane: cannot open the audio device (%s); playing silently\n",
                     SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    quiet.Restore(true);
    // SDL opens a device paused, so sizing the buffer before the unpause keeps the callback from
    // seeing it empty. MixInto needs a size above zero: chunks of zero samples would never finish
    // its loop.
    sum_.resize(have.samples > 0 ? have.samples : 1024);
    SDL_PauseAudioDevice(device_, 0);
}

// The device closes before the members go, because the mix reads voices and samples they own.
// After SilenceForExit it is left open and paused instead.
SdlAudioDevice::~SdlAudioDevice() {
    if (device_ == 0 || leftForExit_) return;
    SDL_CloseAudioDevice(device_);  // the callback has stopped when this returns
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL SdlAudioDevice::Mix(void* self, Uint8* stream, int bytes) {
    static_cast<SdlAudioDevice*>(self)->MixInto(reinterpret_cast<int16_t*>(stream),
                                                size_t(bytes) / sizeof(int16_t));
}

void SdlAudioDevice::MixInto(int16_t* out, size_t count) {
    // The device's thread, with the game held off: nothing here allocates.
    for (size_t done = 0; done < count;) {
        // A request longer than the buffer is mixed in pieces: 2500 samples with a buffer of 1024
        // go as 1024, 1024 and 452.
        const size_t n = std::min(count - done, sum_.size());
        std::fill_n(sum_.begin(), n, 0);
        auto add = [&](Voice& v) {
            if (!v.playing || v.paused || v.samples == nullptr || v.length == 0) return;
            // Volume in 256ths: 0.5 becomes 128, so a sample of 10000 adds 1280000, which the
            // final division turns into 5000. One voice adds at most 32768 * 256 in size, so a
            // 32-bit sum has room for 256 voices at their loudest.
            const int32_t gain = int32_t(std::lround(v.volume * 256.0f));
            for (size_t i = 0; i < n; ++i) {
                // Checked before each read, so a loop wraps within a chunk without a gap. A clip
                // that ends exactly with a chunk is marked finished only in the next one, where it
                // adds nothing.
                if (v.at >= v.length) {
                    if (!v.loop) {
                        v.playing = false;
                        return;
                    }
                    v.at = 0;
                }
                sum_[i] += int32_t(v.samples[v.at++]) * gain;
            }
        };
        for (Voice& v : sources_) add(v);
        for (Voice& v : oneShots_) add(v);
        // Clamped after all voices are summed: two samples of 30000 at full volume give 32767
        // instead of wrapping to a negative value.
        for (size_t i = 0; i < n; ++i) out[done + i] = int16_t(std::clamp(sum_[i] / 256, -32768, 32767));
        done += n;
    }
}

const SdlAudioDevice::Samples* SdlAudioDevice::SamplesFor(engine::ClipId clip) {
    if (clip == 0) return nullptr;
    if (clip >= clips_.size()) {
        clips_.resize(size_t(clip) + 1);
        clipTried_.resize(size_t(clip) + 1, false);
    }
    if (clipTried_[clip]) return clips_[clip].get();
    // Marked before the attempt, so a clip that cannot be used is tried, and reported, only once;
    // later calls return null at once.
    clipTried_[clip] = true;
    const engine::AudioClip& pcm = engine::AudioClips::WithSamples(clip);
    if (pcm.samples.empty() || pcm.channels <= 0 || pcm.sampleRate <= 0) return nullptr;
    auto made = std::make_unique<Samples>();
    if (pcm.channels == 1 && pcm.sampleRate == kRate) {
        *made = pcm.samples;
    } else {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(pcm.channels), pcm.sampleRate, AUDIO_S16SYS, 1,
                              kRate) < 0) {
            std::fprintf(stderr, "twinlane: cannot convert the sound %s (%s)\n", pcm.name.c_str(),
                         SDL_GetError());
            return nullptr;
        }
        const size_t bytes = pcm.samples.size() * sizeof(int16_t);
        // SDL converts in place and may need len_mult times the input's size on the way; len_cvt
        // then tells how many bytes are the result.
        std::vector<Uint8> buffer(bytes * size_t(std::max(1, cvt.len_mult)));
        std::memcpy(buffer.data(), pcm.samples.data(), bytes);
        cvt.buf = buffer.data();
        cvt.len = int(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        made->resize(size_t(cvt.len_cvt) / sizeof(int16_t));
        std::memcpy(made->data(), buffer.data(), made->size() * sizeof(int16_t));
    }
    // The device holds the sound now, in its format: the clip's own copy can go.
    engine::AudioClips::DropSamples(clip);
    Locked lock(device_);  // the list may move; voices point at the copies, which do not
    clips_[clip] = std::move(made);
    return clips_[clip].get();
}

// Growing can move the voices while the callback walks them, hence the lock. A returned reference
// holds only until the next growth.
SdlAudioDevice::Voice& SdlAudioDevice::VoiceOf(uint32_t sourceId) {
    if (sourceId >= sources_.size()) {
        Locked lock(device_);
        sources_.resize(size_t(sourceId) + 1);
    }
    return sources_[sourceId];
}

// The caller holds the device lock, so the mix cannot meet a new pointer with an old length. The
// running start number lets PlayOnce find the oldest voice.
void SdlAudioDevice::Start(Voice& v, const Samples& s, bool loop, float volume) {
    v.samples = s.data();
    v.length = s.size();
    v.at = 0;
    v.volume = Gain(volume);
    v.loop = loop;
    v.playing = true;
    v.paused = false;
    v.started = ++startCount_;
}

void SdlAudioDevice::Play(uint32_t sourceId, engine::ClipId clip, bool loop, float volume) {
    if (!ok()) return;
    // Loading and converting come before the lock, so a slow first use does not hold off the
    // callback.
    const Samples* s = SamplesFor(clip);
    Voice& v = VoiceOf(sourceId);
    Locked lock(device_);
    // A clip without samples still ends what the source was playing.
    if (s == nullptr) {
        v.playing = false;
        return;
    }
    Start(v, *s, loop, volume);
}

void SdlAudioDevice::Stop(uint32_t sourceId) {
    if (!ok() || sourceId >= sources_.size()) return;
    Locked lock(device_);
    sources_[sourceId].playing = false;
    sources_[sourceId].paused = false;
}

void SdlAudioDevice::SetVolume(uint32_t sourceId, float volume) {
    if (!ok()) return;
    Voice& v = VoiceOf(sourceId);
    Locked lock(device_);
    v.volume = Gain(volume);
}

// The lock matters for reading too, since the mix clears `playing` on its own thread when a clip
// ends.
bool SdlAudioDevice::IsPlaying(uint32_t sourceId) {
    if (!ok() || sourceId >= sources_.size()) return false;
    Locked lock(device_);
    return sources_[sourceId].playing && !sources_[sourceId].paused;
}

// One-shots are not tied to their source, so stopping or pausing that source leaves them sounding.
void SdlAudioDevice::PlayOnce(uint32_t /*sourceId*/, engine::ClipId clip, float volume) {
    if (!ok()) return;
    const Samples* s = SamplesFor(clip);
    if (s == nullptr) return;
    Locked lock(device_);
    Voice* free = nullptr;
    // Takes the first idle voice, else the one started longest ago: with all busy and start
    // numbers 7, 4 and 9, the voice with 4 is cut off.
    for (Voice& v : oneShots_) {
        if (!v.playing) {
            free = &v;
            break;
        }
        if (free == nullptr || v.started < free->started) free = &v;
    }
    Start(*free, *s, false, volume);
}

void SdlAudioDevice::Pause(uint32_t sourceId) {
    if (!ok() || sourceId >= sources_.size()) return;
    Locked lock(device_);
    if (sources_[sourceId].playing) sources_[sourceId].paused = true;
}

// Pausing leaves the read position alone, so the clip goes on from the same sample.
void SdlAudioDevice::Resume(uint32_t sourceId) {
    if (!ok() || sourceId >= sources_.size()) return;
    Locked lock(device_);
    sources_[sourceId].paused = false;
}

// Stops the whole device and leaves each voice's own paused flag as it was, so sources paused one
// by one stay paused after ResumeAll.
void SdlAudioDevice::PauseAll() {
    if (ok()) SDL_PauseAudioDevice(device_, 1);
}

void SdlAudioDevice::ResumeAll() {
    if (ok() && !leftForExit_) SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioDevice::SilenceForExit() {
    if (!ok()) return;
    // The pause is set under the device's lock, which SDL holds around every call of the mix.
    SDL_PauseAudioDevice(device_, 1);
    // From here on ResumeAll does nothing and the destructor leaves the device open.
    leftForExit_ = true;
}

}  // namespace platform
