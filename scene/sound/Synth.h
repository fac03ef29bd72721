#pragma once
// Building blocks of the game's synthesised sound: a float mix, band-limited oscillators, a
// plucked string, envelopes and filters. Everything is deterministic (noise is seeded), so every
// run and every platform hears the same clips.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Audio.h"

namespace scene::sound {

// Headroom: the device adds every voice into one output, so the clips keep their peaks low
// enough that the music and the two loudest effects at once, at the game's volumes, stay under
// full scale. Effects give their loudness relative to the loudest one (1).
inline constexpr float kMusicPeak = 0.45f;
inline constexpr float kLoudestEffectPeak = 0.5f;

inline constexpr int kRate = 44100;
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 2.0f * kPi;

// MIDI note to Hz (69 = A4 = 440 Hz).
inline float NoteHz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}
inline int Frames(float seconds) {
    return int(std::lround(seconds * float(kRate)));
}

// A mono mix in floats. A looping mix wraps what is written past its end round to the start, so
// notes ringing over the loop point fade out under the next pass instead of being cut off.
class Mix {
public:
    Mix(float seconds, bool loops) : samples(size_t(Frames(seconds)), 0.0f), loops_(loops) {}
    int size() const { return int(samples.size()); }
    void Add(int at, float v) {
        const int n = size();
        if (at < 0) return;
        if (at >= n) {
            if (!loops_) return;
            at %= n;
        }
        samples[size_t(at)] += v;
    }
    void Add(int at, const std::vector<float>& part, float gain) {
        // The part up to the end in one plain loop; the rest wraps (or is dropped) sample by sample.
        const int n = size();
        const int direct = at >= 0 && at < n ? std::min(int(part.size()), n - at) : 0;
        float* out = samples.data() + (direct > 0 ? at : 0);
        for (int i = 0; i < direct; ++i) out[i] += part[size_t(i)] * gain;
        for (size_t i = size_t(direct); i < part.size(); ++i) Add(at + int(i), part[i] * gain);
    }
    // Scales the mix to the given peak (of full scale) and rounds it to 16 bits. One-shots get a few
    // milliseconds of fade at the end so a cut never clicks.
    engine::AudioClip ToClip(const char* name, float peak) const;

    std::vector<float> samples;

private:
    bool loops_;
};

// Seeded white noise in [-1, 1].
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(int32_t(state_)) * (1.0f / 2147483648.0f);
    }

private:
    uint32_t state_;
};

// A sine read from a table: the music runs millions of oscillator steps at start-up.
inline constexpr int kSinTableSize = 4096;
const float* SinTable();             // kSinTableSize + 1 entries, the last equal to the first
inline float FastSin(float phase) {  // phase in cycles
    float whole = float(int(phase));
    if (whole > phase) whole -= 1.0f;
    const float x = (phase - whole) * float(kSinTableSize);
    const int i = int(x) < kSinTableSize ? int(x) : kSinTableSize - 1;
    const float* t = SinTable();
    return t[i] + (t[i + 1] - t[i]) * (x - float(i));
}

// Band-limited saw and pulse (polyBLEP), phase in cycles [0, 1), dt = Hz / rate.
float Saw(float phase, float dt);
float Pulse(float phase, float dt, float width);

// One-pole low-pass.
class LowPass {
public:
    explicit LowPass(float hz) { SetCutoff(hz); }
    void SetCutoff(float hz) { a_ = 1.0f - std::exp(-kTwoPi * hz / float(kRate)); }
    float Step(float x) { return y_ += a_ * (x - y_); }

private:
    float a_ = 1;
    float y_ = 0;
};

// State-variable filter (two integrators); band-pass and low-pass outputs. It runs at twice the
// sample rate so it stays stable up to high cut-offs.
class Svf {
public:
    void Set(float hz, float q) {
        f_ = 2.0f * std::sin(kPi * std::fmin(hz, float(kRate) / 3.0f) / float(2 * kRate));
        damp_ = 1.0f / q;
    }
    void Step(float x) {
        for (int pass = 0; pass < 2; ++pass) {
            low += f_ * band;
            const float high = x - low - damp_ * band;
            band += f_ * high;
        }
    }
    float low = 0;
    float band = 0;

private:
    float f_ = 0.1f;
    float damp_ = 1;
};

// Attack, decay to sustain, release after the note is let go: a linear attack, exponential rest.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.2f;  // time constant
    float sustain = 0.5f;
    float release = 0.1f;  // time constant
    // How long the note sounds in all: held plus its audible release.
    float Length(float held) const { return held + release * 4.0f; }
};

// Steps an Adsr one frame at a time (the music runs millions of frames at start-up, so no
// exponentials per frame).
class Envelope {
public:
    Envelope(const Adsr& a, float held)
        : attackStep_(1.0f / std::fmax(1.0f, a.attack * float(kRate))),
          decayMul_(std::exp(-1.0f / (a.decay * float(kRate)))),
          releaseMul_(std::exp(-1.0f / (a.release * float(kRate)))),
          sustain_(a.sustain),
          heldFrames_(Frames(held)) {}
    float Next() {
        const float out = level_;
        if (frame_++ >= heldFrames_) {
            level_ *= releaseMul_;
        } else if (attacking_) {
            level_ += attackStep_;
            if (level_ >= 1.0f) {
                level_ = 1.0f;
                attacking_ = false;
            }
        } else {
            level_ = sustain_ + (level_ - sustain_) * decayMul_;
        }
        return out;
    }

private:
    float attackStep_, decayMul_, releaseMul_, sustain_;
    int heldFrames_;
    int frame_ = 0;
    float level_ = 0;
    bool attacking_ = true;
};

// Instruments: each renders one note at full gain, as long as it sounds.
using Note = std::vector<float>;
Note EPiano(float held, float note);
Note PluckString(float seconds, float note, float brightness, uint32_t seed);
Note SawPad(float held, float note);
Note Bass(float held, float note);
Note PulseLead(float held, float note);

// Drum hits, rendered once and added wherever they fall.
std::vector<float> KickDrum(float punch);
std::vector<float> SnareDrum(uint32_t seed);
std::vector<float> HiHat(float seconds, uint32_t seed);

}  // namespace scene::sound
