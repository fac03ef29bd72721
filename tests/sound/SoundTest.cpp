// The synthesised clips: every name the audio manager asks for exists and sounds, nothing clips
// or clicks, the music loops join seamlessly, and the variants really differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/Engine.h"
#include "game/audio/AudioManager.h"
#include "scene/sound/ClipNames.h"
#include "scene/sound/SoundCatalogue.h"
#include "scene/sound/Synth.h"

namespace {

// Checks the clips through their sample values, not by ear. Clips() synthesises the whole set on
// first use and shares it between the tests, Find() looks a clip up by name, and Measure() reduces
// its samples to levels that are compared with fixed bounds. Music and effects are told apart by
// name and held to different limits for loudness, length and how they end. The last test steps a
// headless game and compares the engine's own clip table with this set, so both must agree on
// names, lengths and samples.
struct Levels {
    double peak = 0;  // of full scale
    double rms = 0;
    double mean = 0;
    int atFullScale = 0;
};

Levels Measure(const engine::AudioClip& clip) {
    Levels l;
    double sum = 0, squares = 0;
    for (int16_t s : clip.samples) {
        const double v = double(s) / 32768.0;
        l.peak = std::max(l.peak, std::fabs(v));
        sum += v;
        squares += v * v;
        // Both -32768 and -32767 count as the negative end, so a signal clamped symmetrically to
        // ±32767 is caught on either side.
        if (s == 32767 || s <= -32767) ++l.atFullScale;
    }
    // Dividing by at least 1 gives an empty clip levels of 0 instead of NaN, so it fails the
    // loudness checks plainly.
    const double n = double(std::max<size_t>(clip.samples.size(), 1));
    l.mean = sum / n;
    l.rms = std::sqrt(squares / n);
    return l;
}

// Built once and never changed, so pointers from Find() stay valid from one test to the next.
const std::vector<engine::AudioClip>& Clips() {
    static const std::vector<engine::AudioClip> clips = scene::sound::SynthesiseClips();
    return clips;
}

const engine::AudioClip* Find(const std::string& name) {
    for (const engine::AudioClip& c : Clips()) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

bool IsMusic(const std::string& name) {
    return name == scene::clips::kMenuMusic || name == scene::clips::kGameMusic;
}

TEST(SynthesisedSound, EveryClipNameIsMadeOnceInTheListedOrder) {
    const auto& clips = Clips();
    // Asserted, not just expected, because the loop uses the clip index to read kAll.
    ASSERT_EQ(clips.size(), scene::clips::kAll.size());
    for (size_t i = 0; i < clips.size(); ++i) {
        EXPECT_EQ(clips[i].name, scene::clips::kAll[i]);
        EXPECT_EQ(clips[i].channels, 1) << clips[i].name;
        EXPECT_GT(clips[i].sampleRate, 8000) << clips[i].name;
    }
}

TEST(SynthesisedSound, EveryClipIsAudibleWithoutClippingOrOffset) {
    for (const char* name : scene::clips::kAll) {
        SCOPED_TRACE(name);
        const engine::AudioClip* clip = Find(name);
        ASSERT_NE(clip, nullptr);
        const Levels l = Measure(*clip);
        EXPECT_GT(l.peak, 0.2);
        EXPECT_LE(l.peak, IsMusic(name) ? scene::sound::kMusicPeak + 0.001
                                        : scene::sound::kLoudestEffectPeak + 0.001);
        EXPECT_EQ(l.atFullScale, 0);
        EXPECT_GT(l.rms, IsMusic(name) ? 0.05 : 0.02);
        // An offset is a click whenever the clip starts or stops.
        EXPECT_LT(std::fabs(l.mean), 0.01);
    }
}

// The device adds every voice into one output: at the game's volumes the louder music and the
// two loudest effects at once (a crash on a star pickup) still stay under full scale.
TEST(SynthesisedSound, TheMusicAndTheTwoLoudestEffectsTogetherDoNotClip) {
    app::Game game;
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    double music = 0;
    std::vector<double> effects;
    for (const char* name : scene::clips::kAll) {
        const double peak = Measure(*Find(name)).peak;
        if (IsMusic(name))
            music = std::max(music, peak);
        else
            effects.push_back(peak);
    }
    std::sort(effects.rbegin(), effects.rend());
    ASSERT_GE(effects.size(), 2u);
    const double worst = music * audio->MUSIC_VOLUME + (effects[0] + effects[1]) * audio->SFX_VOLUME;
    EXPECT_LT(worst, 1.0) << "music " << music << ", effects " << effects[0] << " and " << effects[1];
}

TEST(SynthesisedSound, MusicLoopsLongAndEffectsStayShort) {
    for (const char* name : scene::clips::kAll) {
        SCOPED_TRACE(name);
        const float length = Find(name)->length();
        if (IsMusic(name)) {
            // A short loop drones within a minute.
            EXPECT_GT(length, 12.0f);
            EXPECT_LT(length, 40.0f);
        } else {
            EXPECT_GT(length, 0.05f);
            EXPECT_LT(length, 2.0f);
        }
    }
}

TEST(SynthesisedSound, LoopsJoinWithoutAJumpAndEffectsEndInSilence) {
    for (const char* name : scene::clips::kAll) {
        SCOPED_TRACE(name);
        const auto& s = Find(name)->samples;
        ASSERT_GT(s.size(), 2u);
        if (IsMusic(name)) {
            // The step from the last sample to the first is no bigger than the loop's own steps.
            int biggestStep = 0;
            // The samples are promoted to int before subtracting, so even a step of 65535 does not
            // overflow.
            for (size_t i = 1; i < s.size(); ++i)
                biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
            EXPECT_LE(std::abs(s.front() - s.back()), biggestStep);
            // An absolute cap of 4096, since one large jump inside the loop would make the
            // comparison above too lenient.
            EXPECT_LT(std::abs(s.front() - s.back()), 32768 / 8);
        } else {
            // The end must lie within about 0.3% of full scale, while the start may reach about
            // 6%.
            EXPECT_LT(std::abs(s.back()), 100);
            EXPECT_LT(std::abs(s.front()), 2000);
        }
    }
}

TEST(SynthesisedSound, VariantsSoundDifferentAndSynthesisRepeatsExactly) {
    for (const auto& variants : {scene::clips::kStarCollect, scene::clips::kCarSwitchLane}) {
        // A set drops equal sample vectors, so its size matches the number of variants only if no
        // two are identical.
        std::set<std::vector<int16_t>> distinct;
        for (const char* name : variants) distinct.insert(Find(name)->samples);
        EXPECT_EQ(distinct.size(), variants.size()) << variants[0];
    }
    // Every run hears the same clips.
    EXPECT_EQ(scene::sound::SynthesiseStar("again", 1).samples, Find(scene::clips::kStarCollect[1])->samples);
    // Made afresh under another name, the samples must still match: neither the name nor earlier
    // synthesis may affect them.
    EXPECT_EQ(scene::sound::SynthesiseTrafficHit("again").samples, Find(scene::clips::kTrafficHit)->samples);
}

TEST(SynthesisedSound, AGameKnowsEveryLengthUpFrontAndSynthesisesAClipOnlyWhenItsSamplesAreWanted) {
    app::Game game;  // headless: nothing is heard
    for (int i = 0; i < 5; ++i) game.Step();
    ASSERT_EQ(engine::AudioClips::Count(), Clips().size());
    for (const engine::AudioClip& made : Clips()) {
        SCOPED_TRACE(made.name);
        const engine::ClipId id = engine::AudioClips::Find(made.name);
        ASSERT_NE(id, 0u);
        EXPECT_TRUE(engine::AudioClips::Get(id).samples.empty());
        // Compared exactly: the length given without samples must equal the one that the finished
        // samples yield.
        EXPECT_EQ(engine::AudioClips::Get(id).length(), made.length());
    }
    const engine::ClipId star = engine::AudioClips::Find(scene::clips::kStarCollect[2]);
    EXPECT_EQ(engine::AudioClips::WithSamples(star).samples, Find(scene::clips::kStarCollect[2])->samples);
    // Asking for one clip's samples must not synthesise the others.
    EXPECT_TRUE(engine::AudioClips::Get(engine::AudioClips::Find(scene::clips::kWin)).samples.empty());
    // A device that keeps its own copy lets go of the clip's; asked again, it comes back the same.
    engine::AudioClips::DropSamples(star);
    EXPECT_TRUE(engine::AudioClips::Get(star).samples.empty());
    EXPECT_EQ(engine::AudioClips::Get(star).length(), Find(scene::clips::kStarCollect[2])->length());
    EXPECT_EQ(engine::AudioClips::WithSamples(star).samples, Find(scene::clips::kStarCollect[2])->samples);
}

}  // namespace
