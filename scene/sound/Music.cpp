// The two music loops. Each is eight bars over a four-chord progression, written note by note
// and rendered once; notes ringing past the last bar wrap round to the first, so the loop point
// is inaudible.
#include <array>
#include <map>
#include <tuple>
#include <vector>

#include "scene/sound/SoundCatalogue.h"
#include "scene/sound/Synth.h"

namespace scene::sound {

namespace {

struct Score {
    int bar;
    float beat;
    float note;
    float beats;  // held for
};

// Chords and bass lines repeat bar after bar: each distinct note is rendered once.
class NoteCache {
public:
    enum Instrument { kEPiano, kPluck, kPad, kBass, kLead };
    template <class Render>
    const Note& Get(Instrument instrument, float held, float note, uint32_t seed, Render render) {
        const Key key{instrument, held, note, seed};
        auto it = notes_.find(key);
        if (it == notes_.end()) it = notes_.emplace(key, render()).first;
        return it->second;
    }

private:
    using Key = std::tuple<int, float, float, uint32_t>;
    std::map<Key, Note> notes_;
};

// Frames from bar and beat at a tempo.
class Grid {
public:
    explicit Grid(float bpm) : beat_(60.0f / bpm) {}
    float Seconds(float beats) const { return beats * beat_; }
    int At(int bar, float beat) const { return Frames((float(bar) * 4.0f + beat) * beat_); }
    float Loop(int bars) const { return float(bars) * 4.0f * beat_; }

private:
    float beat_;
};

constexpr int kBars = 8;

// The menu: a relaxed C major with electric piano, a plucked melody, round bass and soft drums.
engine::AudioClip MenuLoop(const char* name) {
    const Grid g(92.0f);
    Mix mix(g.Loop(kBars), true);
    NoteCache cache;
    auto piano = [&](float held, float note) {
        return cache.Get(NoteCache::kEPiano, held, note, 0, [&] { return EPiano(held, note); });
    };
    auto bass = [&](float held, float note) {
        return cache.Get(NoteCache::kBass, held, note, 0, [&] { return Bass(held, note); });
    };

    // Cmaj7, Am7, Fmaj7, G, twice; voiced close so the hands barely move.
    const std::array<std::array<float, 4>, 4> chords = {{
        {60, 64, 67, 71},
        {57, 60, 64, 67},
        {57, 60, 64, 65},
        {55, 59, 62, 67},
    }};
    const std::array<float, 4> roots = {36, 45, 41, 43};
    for (int bar = 0; bar < kBars; ++bar) {
        const auto& chord = chords[size_t(bar % 4)];
        for (float note : chord) {
            mix.Add(g.At(bar, 0.0f), piano(g.Seconds(1.4f), note), 0.11f);
            mix.Add(g.At(bar, 2.5f), piano(g.Seconds(1.3f), note), 0.09f);
        }
        const float root = roots[size_t(bar % 4)];
        mix.Add(g.At(bar, 0.0f), bass(g.Seconds(1.4f), root), 0.24f);
        mix.Add(g.At(bar, 2.5f), bass(g.Seconds(0.9f), root), 0.2f);
        mix.Add(g.At(bar, 3.5f), bass(g.Seconds(0.4f), root + 7.0f), 0.17f);
    }

    const std::vector<Score> melody = {
        {0, 0, 76, 1},      {0, 1, 79, .5f},    {0, 1.5f, 81, .5f}, {0, 2, 79, 1},      {0, 3, 76, 1},
        {1, 0, 72, 1.5f},   {1, 1.5f, 74, .5f}, {1, 2, 76, 1},      {1, 3, 79, 1},      {2, 0, 81, 1.5f},
        {2, 1.5f, 79, .5f}, {2, 2, 76, 1},      {2, 3, 72, 1},      {3, 0, 74, 2},      {3, 2, 67, 1},
        {3, 3, 71, 1},      {4, 0, 76, .5f},    {4, .5f, 79, .5f},  {4, 1, 84, 1},      {4, 2, 83, 1},
        {4, 3, 79, 1},      {5, 0, 81, 1},      {5, 1, 79, .5f},    {5, 1.5f, 76, .5f}, {5, 2, 72, 1},
        {5, 3, 76, 1},      {6, 0, 77, 1},      {6, 1, 81, 1},      {6, 2, 84, 1},      {6, 3, 81, .5f},
        {6, 3.5f, 79, .5f}, {7, 0, 74, 1.5f},   {7, 1.5f, 76, .5f}, {7, 2, 74, 1},      {7, 3, 71, .5f},
        {7, 3.5f, 74, .5f},
    };
    uint32_t seed = 11;
    for (const Score& n : melody) {
        mix.Add(g.At(n.bar, n.beat), PluckString(g.Seconds(n.beats) + 0.5f, n.note, 0.55f, seed++), 0.42f);
    }

    const std::vector<float> kick = KickDrum(0.6f);
    const std::vector<float> snare = SnareDrum(21);
    const std::vector<float> hat = HiHat(0.05f, 31);
    for (int bar = 0; bar < kBars; ++bar) {
        mix.Add(g.At(bar, 0.0f), kick, 0.4f);
        mix.Add(g.At(bar, 2.5f), kick, 0.3f);
        mix.Add(g.At(bar, 1.0f), snare, 0.16f);
        mix.Add(g.At(bar, 3.0f), snare, 0.16f);
        for (int e = 0; e < 8; ++e) mix.Add(g.At(bar, 0.5f * float(e)), hat, e % 2 ? 0.09f : 0.05f);
    }
    return mix.ToClip(name, kMusicPeak);
}

// The level: a driving A minor with octave bass, a sixteenth-note arpeggio, a pad, four-on-the-
// floor drums and a lead that comes in for the second half.
engine::AudioClip LevelLoop(const char* name) {
    const Grid g(124.0f);
    Mix mix(g.Loop(kBars), true);
    NoteCache cache;

    // Am, F, C, G, twice.
    const std::array<std::array<float, 3>, 4> pads = {
        {{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62}}};
    const std::array<std::array<float, 4>, 4> arps = {
        {{69, 72, 76, 81}, {65, 69, 72, 77}, {67, 72, 76, 79}, {67, 71, 74, 79}}};
    const std::array<float, 4> roots = {45, 41, 48, 43};
    const std::array<float, 8> bassSteps = {0, 0, 12, 0, 0, 0, 12, 7};
    const std::array<int, 8> arpOrder = {0, 1, 2, 3, 2, 1, 2, 3};

    for (int bar = 0; bar < kBars; ++bar) {
        const size_t c = size_t(bar % 4);
        const float padHeld = g.Seconds(3.8f);
        for (float note : pads[c]) {
            mix.Add(g.At(bar, 0.0f),
                    cache.Get(NoteCache::kPad, padHeld, note, 0, [&] { return SawPad(padHeld, note); }),
                    0.065f);
        }
        const float bassHeld = g.Seconds(0.42f);
        for (int e = 0; e < 8; ++e) {
            const float note = roots[c] + bassSteps[size_t(e)];
            mix.Add(g.At(bar, 0.5f * float(e)),
                    cache.Get(NoteCache::kBass, bassHeld, note, 0, [&] { return Bass(bassHeld, note); }),
                    0.22f);
        }
        for (int s = 0; s < 16; ++s) {
            const float note = arps[c][size_t(arpOrder[size_t(s % 8)])];
            const float accent = s % 4 == 0 ? 1.0f : 0.7f;
            // The same pluck in the same place of the same chord: a repeat costs nothing.
            const uint32_t seed = 101 + uint32_t(c * 16 + size_t(s));
            mix.Add(g.At(bar, 0.25f * float(s)),
                    cache.Get(NoteCache::kPluck, 0.3f, note, seed,
                              [&] { return PluckString(0.3f, note, 0.7f, seed); }),
                    0.2f * accent);
        }
    }

    const std::vector<Score> lead = {
        {4, 0, 76, 1},      {4, 1, 79, .5f},     {4, 1.5f, 81, 1.5f}, {4, 3, 79, .5f},    {4, 3.5f, 76, .5f},
        {5, 0, 77, 1},      {5, 1, 76, .5f},     {5, 1.5f, 72, 1.5f}, {5, 3, 74, 1},      {6, 0, 76, 1},
        {6, 1, 79, .5f},    {6, 1.5f, 84, 1.5f}, {6, 3, 83, .5f},     {6, 3.5f, 79, .5f}, {7, 0, 81, 1.5f},
        {7, 1.5f, 79, .5f}, {7, 2, 74, 1},       {7, 3, 71, 1},
    };
    for (const Score& n : lead)
        mix.Add(g.At(n.bar, n.beat), PulseLead(g.Seconds(n.beats) * 0.9f, n.note), 0.09f);

    const std::vector<float> kick = KickDrum(1.0f);
    const std::vector<float> snare = SnareDrum(201);
    const std::vector<float> hat = HiHat(0.045f, 301);
    const std::vector<float> openHat = HiHat(0.25f, 302);
    for (int bar = 0; bar < kBars; ++bar) {
        for (int b = 0; b < 4; ++b) mix.Add(g.At(bar, float(b)), kick, 0.5f);
        mix.Add(g.At(bar, 1.0f), snare, 0.34f);
        mix.Add(g.At(bar, 3.0f), snare, 0.34f);
        for (int s = 0; s < 16; ++s) {
            if (s % 4 == 2) continue;  // the offbeat gets the open or the louder closed hat below
            mix.Add(g.At(bar, 0.25f * float(s)), hat, s % 2 ? 0.05f : 0.035f);
        }
        const bool open = bar % 4 == 3;
        for (int b = 0; b < 4; ++b) {
            const bool last = b == 3;
            mix.Add(g.At(bar, float(b) + 0.5f), open && last ? openHat : hat, open && last ? 0.09f : 0.1f);
        }
        if (bar == kBars - 1) {
            // A short roll into the top of the loop.
            for (int s = 0; s < 4; ++s)
                mix.Add(g.At(bar, 3.0f + 0.25f * float(s)), snare, 0.12f + 0.05f * float(s));
        }
    }
    return mix.ToClip(name, kMusicPeak);
}

}  // namespace

engine::AudioClip SynthesiseMenuMusic(const char* name) {
    return MenuLoop(name);
}
engine::AudioClip SynthesiseLevelMusic(const char* name) {
    return LevelLoop(name);
}

}  // namespace scene::sound
