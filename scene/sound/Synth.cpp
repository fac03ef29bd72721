/*
 * Renders notes and drum hits into float buffers and turns a finished mix into a 16-bit clip. The
 * enveloped instruments size their buffer from the envelope, then per frame read an oscillator at
 * the current phase, shape it, and advance the phase by Hz / rate. Wrap brings the phase back into
 * [0, 1), the range Saw and Pulse expect. Oscillator, filter and envelope state lives within one
 * call; calls share just the sine table, which is filled on first use and not changed after.
 */
#include "scene/sound/Synth.h"

#include <algorithm>
#include <array>

namespace scene::sound {

namespace {

// The polyBLEP correction that takes the alias-heavy edge out of a naive jump.
float Blep(float t, float dt) {
    // Just after the jump: the correction runs from -1 at t = 0 to 0 at t = dt, so it joins the
    // untouched part without a step.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    // Just before the jump: it rises from 0 at t = 1 - dt towards 1 at t = 1.
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// floor() is a library call on baseline x86-64; a truncation is not.
float Wrap(float phase) {
    // The cast rounds towards zero, so negatives need the step down: -0.25 gives whole = 0, then
    // -1, and the result is 0.75.
    float whole = float(int(phase));
    if (whole > phase) whole -= 1.0f;
    return phase - whole;
}

}  // namespace

engine::AudioClip Mix::ToClip(const char* name, float peak) const {
    // Works on a copy, so the mix itself stays unscaled and unfaded.
    std::vector<float> out = samples;
    if (!loops_) {
        // A mix shorter than the fade is faded over its whole length. The last sample (i = 0)
        // becomes exactly zero. Loops skip this, as a dip at the end would be heard on each pass.
        const int fade = std::min(size(), Frames(0.006f));
        for (int i = 0; i < fade; ++i) out[out.size() - 1 - size_t(i)] *= float(i) / float(fade);
    }
    float top = 0;
    for (float v : out) top = std::max(top, std::fabs(v));
    // A silent mix has no peak to divide by; scale 0 keeps it silent.
    const float scale = top > 0 ? peak / top : 0.0f;
    engine::AudioClip clip;
    clip.name = name;
    clip.sampleRate = kRate;
    clip.channels = 1;
    clip.samples.resize(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const float v = std::clamp(out[i] * scale, -1.0f, 1.0f) * 32767.0f;
        // The cast truncates, so half a step is added away from zero first to round to nearest:
        // -2.7 becomes -3.2, then -3.
        clip.samples[i] = int16_t(v < 0 ? v - 0.5f : v + 0.5f);
    }
    return clip;
}

const float* SinTable() {
    // A function-local static is initialised once even if several threads arrive together. The
    // extra last entry lets FastSin read t[i + 1] at the top index.
    static const std::array<float, kSinTableSize + 1> table = [] {
        std::array<float, kSinTableSize + 1> t{};
        for (int i = 0; i <= kSinTableSize; ++i)
            t[size_t(i)] = std::sin(kTwoPi * float(i) / float(kSinTableSize));
        return t;
    }();
    return table.data();
}

float Saw(float phase, float dt) {
    // The naive saw drops from 1 to -1 at the wrap; subtracting the correction brings both sides
    // to 0 there.
    return 2.0f * phase - 1.0f - Blep(phase, dt);
}

float Pulse(float phase, float dt, float width) {
    float v = phase < width ? 1.0f : -1.0f;
    v += Blep(phase, dt);
    // The falling edge sits at phase = width, so the phase is shifted to put that edge at 0. With
    // width 0.35 the levels after centring are 1.3 and -0.7, which average to zero over a cycle.
    v -= Blep(Wrap(phase + 1.0f - width), dt);
    // Centred: an uneven pulse carries an offset that would click at every start and stop.
    return v - (2.0f * width - 1.0f);
}

Note EPiano(float held, float note) {
    // Two-operator FM: the modulator's index falls off, so the strike is bright and the ring mellow.
    const Adsr shape{0.002f, 1.1f, 0.0f, 0.18f};
    // Sustain is 0, so a long held note dies away by itself with a time constant of 1.1 s.
    Envelope env(shape, held);
    const float dt = NoteHz(note) / float(kRate);
    // Multiplying by this every frame shrinks the index to 1/e after 0.25 s without calling exp
    // per frame.
    const float indexMul = std::exp(-1.0f / (0.25f * float(kRate)));
    const float tineMul = std::exp(-1.0f / (0.015f * float(kRate)));
    float index = 1.6f, tine = 0.6f * 0.05f;
    float phase = 0, tinePhase = 0;
    Note out(size_t(Frames(shape.Length(held))));
    for (float& v : out) {
        float mod = (0.25f + index) * 0.16f * FastSin(phase);
        // The tine's strike is over within a tenth of a second; past that it would only decay
        // into denormals, which are slow.
        if (tine > 1e-5f) {
            mod += tine * FastSin(tinePhase);
            tine *= tineMul;
        }
        v = FastSin(phase + mod) * env.Next();
        index *= indexMul;
        phase = Wrap(phase + dt);
        tinePhase = Wrap(tinePhase + 14.0f * dt);
    }
    return out;
}

Note PluckString(float seconds, float note, float brightness, uint32_t seed) {
    // Karplus-Strong: a burst of noise circulating in a delay line one period long, averaged a
    // little each pass, rings like a plucked string.
    const float hz = NoteHz(note);
    // Rounded to whole frames: A4 gives 44100 / 440 = 100.2, so 100. At least two cells are needed
    // to average a cell with its neighbour.
    const int period = std::max(2, int(std::lround(float(kRate) / hz)));
    std::vector<float> line(static_cast<size_t>(period));
    Noise noise(seed);
    LowPass tone(600.0f + 9000.0f * brightness);
    for (float& v : line) v = tone.Step(noise.Next());
    // Keeps the ring time about the same whatever the pitch.
    const float loss = std::pow(0.001f, 1.0f / (seconds * hz));
    const int n = Frames(seconds);
    const int fade = Frames(0.02f);
    Note out(static_cast<size_t>(n));
    size_t k = 0;
    for (int i = 0; i < n; ++i) {
        const size_t next = k + 1 == line.size() ? 0 : k + 1;
        const float v = line[k];
        // Each cell is rewritten once per period, about seconds * hz times in all, so the loss
        // multiplies up to 0.001 by the end of the note.
        line[k] = loss * (0.5f * (v + line[next]));
        k = next;
        // Both ends are ramped: the first 40 frames rise from 0, and the last 20 ms fall to 1/882
        // of full level.
        const float tail = i > n - fade ? float(n - i) / float(fade) : 1.0f;
        const float attack = i < 40 ? float(i) / 40.0f : 1.0f;
        out[size_t(i)] = v * tail * attack;
    }
    return out;
}

Note SawPad(float held, float note) {
    const Adsr shape{0.15f, 0.9f, 0.65f, 0.22f};
    Envelope env(shape, held);
    const float hz = NoteHz(note);
    // The two saws sit 0.4% above and below the note, so at 440 Hz they beat about 3.5 times a
    // second.
    const float dtA = hz * 1.004f / float(kRate);
    const float dtB = hz * 0.996f / float(kRate);
    LowPass lp1(1500.0f), lp2(1500.0f);
    float a = 0.13f, b = 0.61f;  // start apart so the pair does not thump in phase
    Note out(size_t(Frames(shape.Length(held))));
    for (float& v : out) {
        v = lp2.Step(lp1.Step(Saw(a, dtA) + Saw(b, dtB))) * env.Next();
        a = Wrap(a + dtA);
        b = Wrap(b + dtB);
    }
    return out;
}

Note Bass(float held, float note) {
    const Adsr shape{0.004f, 0.22f, 0.55f, 0.04f};
    Envelope env(shape, held);
    const float dt = NoteHz(note) / float(kRate);
    LowPass lp(500.0f);
    float phase = 0;
    Note out(size_t(Frames(shape.Length(held))));
    for (float& v : out) {
        v = (FastSin(phase) + 0.45f * lp.Step(Saw(phase, dt))) * env.Next();
        phase = Wrap(phase + dt);
    }
    return out;
}

Note PulseLead(float held, float note) {
    const Adsr shape{0.006f, 0.16f, 0.55f, 0.08f};
    Envelope env(shape, held);
    const float hz = NoteHz(note);
    LowPass lp1(2800.0f), lp2(4000.0f);
    float phase = 0, vibrato = 0;
    Note out(size_t(Frames(shape.Length(held))));
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(kRate);
        // Vibrato comes in once the note has settled.
        const float depth = std::clamp((t - 0.15f) * 4.0f, 0.0f, 1.0f) * 0.004f;
        const float dt = hz * (1.0f + depth * FastSin(vibrato)) / float(kRate);
        out[i] = lp2.Step(lp1.Step(Pulse(phase, dt, 0.35f))) * env.Next();
        phase = Wrap(phase + dt);
        vibrato = Wrap(vibrato + 5.5f / float(kRate));
    }
    return out;
}

std::vector<float> KickDrum(float punch) {
    std::vector<float> out(size_t(Frames(0.38f)));
    float phase = 0;
    Noise click(7);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(kRate);
        // With punch 1 the pitch falls from 168 Hz towards 48 Hz. The phase is accumulated step by
        // step, so the sweep never makes the wave jump.
        const float hz = 48.0f + 120.0f * punch * std::exp(-t / 0.035f);
        phase = Wrap(phase + hz / float(kRate));
        float v = FastSin(phase) * std::exp(-t / 0.16f);
        if (t < 0.003f) v += 0.25f * click.Next() * (1.0f - t / 0.003f);
        out[i] = v;
    }
    return out;
}

std::vector<float> SnareDrum(uint32_t seed) {
    std::vector<float> out(size_t(Frames(0.26f)));
    Noise noise(seed);
    LowPass body(900.0f);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(kRate);
        const float hz = 180.0f + 60.0f * std::exp(-t / 0.01f);
        phase = Wrap(phase + hz / float(kRate));
        const float x = noise.Next();
        // Noise minus its low-passed copy leaves the high part.
        const float rattle = (x - body.Step(x)) * std::exp(-t / 0.065f);
        out[i] = 0.55f * FastSin(phase) * std::exp(-t / 0.04f) + 0.75f * rattle;
    }
    return out;
}

std::vector<float> HiHat(float seconds, uint32_t seed) {
    std::vector<float> out(size_t(Frames(seconds)));
    Noise noise(seed);
    LowPass lp(6500.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(kRate);
        const float x = noise.Next();
        // The time constant is a quarter of the length, so the hit has fallen to e^-4, about 2%,
        // where the buffer ends.
        out[i] = (x - lp.Step(x)) * std::exp(-t / (seconds * 0.25f));
    }
    return out;
}

}  // namespace scene::sound
