// The effect clips: short, with their own envelopes, loud where the moment is big (a crash, a
// win) and light where it repeats (lane moves, stars, buttons).
#include <algorithm>
#include <cmath>

#include "scene/sound/SoundCatalogue.h"
#include "scene/sound/Synth.h"

namespace scene::sound {

namespace {

enum class Wave { Sine, Triangle, Square };

// One tone gliding exponentially from `fromHz` to `toHz`, with a linear attack and an exponential
// decay (time constant `decay`).
void Tone(Mix& mix, float start, float seconds, float fromHz, float toHz, Wave wave, float gain, float attack,
          float decay) {
    const int at = Frames(start);
    const int n = Frames(seconds);
    LowPass soften(3500.0f);
    const float glide = std::pow(toHz / fromHz, 1.0f / float(std::max(n, 1)));
    const float fall = std::exp(-1.0f / (decay * float(kRate)));
    const int attackFrames = std::max(1, Frames(attack));
    float phase = 0, hz = fromHz, level = 1;
    for (int i = 0; i < n; ++i) {
        const float dt = hz / float(kRate);
        hz *= glide;
        float v = 0;
        switch (wave) {
            case Wave::Sine:
                v = FastSin(phase);
                break;
            case Wave::Triangle:
                v = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
                break;
            case Wave::Square:
                v = soften.Step(Pulse(phase, dt, 0.5f));
                break;
        }
        phase += dt;
        if (phase >= 1.0f) phase -= 1.0f;
        const float env = std::min(1.0f, float(i) / float(attackFrames)) * level;
        level *= fall;
        mix.Add(at + i, v * env * gain);
    }
}

// A struck bell: inharmonic partials, the high ones dying first.
void Bell(Mix& mix, float start, float hz, float ring, float gain) {
    struct Partial {
        float ratio, level, decay;
    };
    constexpr Partial partials[] = {{1.0f, 1.0f, 1.0f}, {2.76f, 0.45f, 0.45f}, {5.40f, 0.22f, 0.25f}};
    for (const Partial& p : partials) {
        Tone(mix, start, ring * 4.0f * p.decay, hz * p.ratio, hz * p.ratio, Wave::Sine, gain * p.level,
             0.002f, ring * p.decay);
    }
}

// Filtered noise whose band sweeps from `fromHz` to `toHz`; shaped by `env(t/seconds)`.
template <class Env>
void NoiseSweep(Mix& mix, float start, float seconds, float fromHz, float toHz, float q, float gain,
                uint32_t seed, Env env, bool lowPass = false) {
    const int at = Frames(start);
    const int n = Frames(seconds);
    Noise noise(seed);
    Svf filter;
    for (int i = 0; i < n; ++i) {
        const float u = float(i) / float(n);
        if (i % 32 == 0) filter.Set(fromHz * std::pow(toHz / fromHz, u), q);
        filter.Step(noise.Next());
        mix.Add(at + i, (lowPass ? filter.low : filter.band) * env(u) * gain);
    }
}

float Hump(float u) {
    return std::sin(kPi * std::sqrt(u));
}  // quick rise, longer fall

}  // namespace

engine::AudioClip SynthesiseButton(const char* name) {
    Mix mix(0.09f, false);
    Tone(mix, 0, 0.09f, 1300.0f, 620.0f, Wave::Sine, 1.0f, 0.001f, 0.018f);
    Tone(mix, 0, 0.03f, 2600.0f, 2000.0f, Wave::Triangle, 0.25f, 0.0005f, 0.005f);
    return mix.ToClip(name, kLoudestEffectPeak * 0.611f);
}

engine::AudioClip SynthesiseLaneMove(const char* name, int variant) {
    // A swoosh of air; the variants differ in pitch and sweep so repeats do not drone.
    const float centres[] = {900.0f, 1200.0f, 1550.0f};
    const float c = centres[variant % 3];
    Mix mix(0.22f, false);
    NoiseSweep(mix, 0, 0.22f, c * 0.55f, c * 1.7f, 2.2f, 1.0f, 400u + uint32_t(variant), Hump);
    return mix.ToClip(name, kLoudestEffectPeak * 0.467f);
}

engine::AudioClip SynthesiseStar(const char* name, int variant) {
    // Two rising blips a fifth apart, on three pitches of one pentatonic scale.
    const float roots[] = {88.0f, 91.0f, 93.0f};  // E6, G6, A6
    const float root = roots[variant % 3];
    Mix mix(0.32f, false);
    Tone(mix, 0.0f, 0.14f, NoteHz(root) * 0.97f, NoteHz(root), Wave::Triangle, 0.8f, 0.002f, 0.05f);
    Tone(mix, 0.055f, 0.26f, NoteHz(root + 7.0f) * 0.98f, NoteHz(root + 7.0f), Wave::Triangle, 0.8f, 0.002f,
         0.08f);
    Tone(mix, 0.055f, 0.2f, NoteHz(root + 19.0f), NoteHz(root + 19.0f), Wave::Sine, 0.18f, 0.002f, 0.05f);
    return mix.ToClip(name, kLoudestEffectPeak * 0.556f);
}

engine::AudioClip SynthesiseLicenseCollected(const char* name) {
    // A bright rising chime: the licence is the goal of a learning level.
    Mix mix(0.7f, false);
    const float notes[] = {84.0f, 88.0f, 91.0f, 96.0f};  // C7 E7 G7 C8, softened by the sine bell
    for (int i = 0; i < 4; ++i) Bell(mix, 0.045f * float(i), NoteHz(notes[i] - 12.0f), 0.14f, 0.6f);
    return mix.ToClip(name, kLoudestEffectPeak * 0.722f);
}

engine::AudioClip SynthesiseLicenseMiss(const char* name) {
    // Two falling, buzzy notes: clearly a miss, not harsh.
    Mix mix(0.5f, false);
    Tone(mix, 0.0f, 0.16f, NoteHz(55.0f), NoteHz(54.0f), Wave::Square, 0.8f, 0.004f, 0.12f);
    Tone(mix, 0.15f, 0.35f, NoteHz(51.0f), NoteHz(49.0f), Wave::Square, 0.8f, 0.004f, 0.16f);
    return mix.ToClip(name, kLoudestEffectPeak * 0.444f);
}

engine::AudioClip SynthesiseTrafficHit(const char* name) {
    // A crash: a low thump, a burst of crunching noise that darkens as it dies, and bits of glass.
    Mix mix(0.95f, false);
    Tone(mix, 0.0f, 0.5f, 120.0f, 35.0f, Wave::Sine, 1.0f, 0.001f, 0.16f);
    NoiseSweep(
        mix, 0.0f, 0.9f, 5000.0f, 220.0f, 0.9f, 1.6f, 501u, [](float u) { return std::exp(-u * 5.0f); },
        true);
    Noise pick(502);
    for (int i = 0; i < 7; ++i) {
        const float start = 0.04f + 0.045f * float(i) + 0.02f * std::fabs(pick.Next());
        const float hz = 3200.0f + 2400.0f * std::fabs(pick.Next());
        Tone(mix, start, 0.12f, hz, hz, Wave::Sine, 0.12f, 0.001f, 0.025f);
    }
    return mix.ToClip(name, kLoudestEffectPeak);
}

engine::AudioClip SynthesisePoliceHit(const char* name) {
    // A heavy bump with a metallic clang, then a short rising siren chirp: a police car pushed off.
    Mix mix(0.75f, false);
    Tone(mix, 0.0f, 0.35f, 95.0f, 45.0f, Wave::Sine, 0.9f, 0.001f, 0.1f);
    const float clang[] = {310.0f, 523.0f, 797.0f, 1130.0f};
    for (int i = 0; i < 4; ++i) {
        Tone(mix, 0.0f, 0.6f, clang[i], clang[i] * 0.99f, Wave::Sine, 0.3f / float(i + 1), 0.001f,
             0.18f / float(i + 1));
    }
    NoiseSweep(mix, 0.0f, 0.15f, 3000.0f, 800.0f, 1.2f, 0.8f, 601u, [](float u) { return 1.0f - u; });
    Tone(mix, 0.12f, 0.22f, 720.0f, 1080.0f, Wave::Square, 0.16f, 0.01f, 0.12f);
    return mix.ToClip(name, kLoudestEffectPeak * 0.944f);
}

engine::AudioClip SynthesiseWin(const char* name) {
    // A rising fanfare into a held major chord.
    Mix mix(1.5f, false);
    const float run[] = {72.0f, 76.0f, 79.0f, 84.0f};
    for (int i = 0; i < 4; ++i) mix.Add(Frames(0.09f * float(i)), PulseLead(0.08f, run[i]), 0.5f);
    const float chord[] = {72.0f, 76.0f, 79.0f, 84.0f};
    for (float note : chord) {
        mix.Add(Frames(0.36f), PulseLead(0.7f, note), 0.3f);
        mix.Add(Frames(0.36f), EPiano(0.6f, note - 12.0f), 0.2f);
    }
    NoiseSweep(mix, 0.36f, 1.1f, 9000.0f, 6000.0f, 0.7f, 0.12f, 701u,
               [](float u) { return std::exp(-u * 4.0f); });
    return mix.ToClip(name, kLoudestEffectPeak * 0.889f);
}

engine::AudioClip SynthesisePurchase(const char* name) {
    // Ka-ching: a click, two coin bells and a shimmer.
    Mix mix(0.8f, false);
    NoiseSweep(mix, 0.0f, 0.03f, 4000.0f, 2000.0f, 1.0f, 0.6f, 801u, [](float u) { return 1.0f - u; });
    Bell(mix, 0.0f, NoteHz(83.0f), 0.16f, 0.7f);
    Bell(mix, 0.08f, NoteHz(88.0f), 0.22f, 0.7f);
    NoiseSweep(mix, 0.08f, 0.6f, 7000.0f, 9000.0f, 3.0f, 0.25f, 802u,
               [](float u) { return std::exp(-u * 5.0f); });
    return mix.ToClip(name, kLoudestEffectPeak * 0.833f);
}

}  // namespace scene::sound
