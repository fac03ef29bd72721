// Music and sound effects: the menu and level music with their ramps, the two persisted switches
// with their labels, and where one-shots play.
#include <gtest/gtest.h>

#include <string>

#include "engine/Audio.h"
#include "game/audio/AudioManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/NullAudioDevice.h"
#include "tests/ui/ScreenTestSupport.h"

namespace {

// A switch: the manager's flag and the two labels of its button.
struct Switch {
    const char* flag;
    const char* onLabel;
    const char* offLabel;
};
constexpr Switch kMusic{"AudioManager.canPlayMusic", "musicOnText.active", "musicOffText.active"};
constexpr Switch kSound{"AudioManager.canPlaySound", "sfxOnText.active", "sfxOffText.active"};

class Audio : public screentest::ScreenFixture {
protected:
    AudioManager& audio() { return *AudioManager::Instance(); }
    // The flag and the label shown agree with `on`.
    ::testing::AssertionResult Shows(const Switch& s, bool on) {
        return FieldsAre({{s.flag, on ? "true" : "false"},
                          {s.onLabel, on ? "true" : "false"},
                          {s.offLabel, on ? "false" : "true"}});
    }
};

TEST_F(Audio, FirstLaunchFadesTheMenuMusicIn) {
    // The switches are applied when the scene starts, in the first frame.
    Run("frames 1");
    EXPECT_TRUE(Shows(kMusic, true));
    EXPECT_TRUE(Shows(kSound, true));
    // Effect sources start at full volume; one-shots are scaled by SFX_VOLUME.
    EXPECT_EQ(Float("AudioManager.effectVolume"), 1.0f);
    Run("frames 44");
    EXPECT_EQ(Get("AudioManager.musicClip"), "music_menu");
    EXPECT_NEAR(Float("AudioManager.musicVolume"), 0.35f, 0.03f);
    Run("frames 47");
    EXPECT_FLOAT_EQ(Float("AudioManager.musicVolume"), 0.7f);
    // All the music is on source 1; source 0 stays idle.
    EXPECT_FALSE(audio().musicAudioSource[0]->isPlaying());
    EXPECT_TRUE(audio().musicAudioSource[1]->isPlaying());
    EXPECT_TRUE(audio().musicAudioSource[1]->loop);
}

TEST_F(Audio, MusicSwitchFadesOutStoresAndComesBack) {
    Run("seconds 2");
    ASSERT_EQ(Run("press ToggleMusic"), "ok");
    EXPECT_TRUE(Shows(kMusic, false));
    EXPECT_EQ(Run("prefs get music"), "1");
    // 1.6 s from 0.7 down to silence.
    Run("frames 47");
    EXPECT_NEAR(Float("AudioManager.musicVolume"), 0.35f, 0.03f);
    Run("frames 50");
    EXPECT_EQ(Float("AudioManager.musicVolume"), 0.0f);

    ASSERT_EQ(Run("press ToggleMusic"), "ok");
    EXPECT_EQ(Run("prefs get music"), "0");
    EXPECT_TRUE(Shows(kMusic, true));
    Run("seconds 1.6");
    EXPECT_EQ(Get("AudioManager.musicClip"), "music_menu");
    EXPECT_FLOAT_EQ(Float("AudioManager.musicVolume"), 0.7f);
}

TEST_F(Audio, MusicOffSurvivesARestartAndKeepsLevelsSilent) {
    Run("seconds 1");
    ASSERT_EQ(Run("press ToggleMusic"), "ok");
    RestartGame();
    Run("seconds 2");
    EXPECT_TRUE(Shows(kMusic, false));
    EXPECT_EQ(Get("AudioManager.musicClip"), "");
    ASSERT_EQ(Run("press PressPlay"), "ok");
    Run("seconds 3");
    EXPECT_EQ(Get("AudioManager.musicClip"), "");
    EXPECT_EQ(Float("AudioManager.musicVolume"), 0.0f);
}

TEST_F(Audio, SoundOffAndOnAgainPlaysEffectsAtSfxVolumeSquared) {
    Run("seconds 1");
    ASSERT_EQ(Run("press ToggleSound"), "ok");
    EXPECT_TRUE(Shows(kSound, false));
    EXPECT_EQ(Run("prefs get sfx"), "1");
    EXPECT_EQ(Float("AudioManager.effectVolume"), 0.0f);

    RestartGame();
    Run("frames 2");
    EXPECT_TRUE(Shows(kSound, false));
    EXPECT_EQ(Float("AudioManager.effectVolume"), 0.0f);

    ASSERT_EQ(Run("press ToggleSound"), "ok");
    EXPECT_EQ(Run("prefs get sfx"), "0");
    EXPECT_TRUE(Shows(kSound, true));
    const float heard = Float("AudioManager.effectVolume") * audio().SFX_VOLUME;
    EXPECT_NEAR(heard, 0.49f, 1e-6f);
    // What reaches the device is that same product.
    Run("frames 1");
    engine::AudioSource* source = audio().SelectedSource();
    ASSERT_NE(source, nullptr);
    EXPECT_NEAR(game().headless()->nullAudio().volumeOf(source->sourceId()), 0.7f, 1e-6f);
}

TEST_F(Audio, UnknownStoredSwitchValuesLeaveTheSceneAsItIs) {
    Run("prefs set music 7");
    Run("prefs set sfx 3");
    RestartGame();
    Run("seconds 2");
    EXPECT_TRUE(FieldsAre({{"AudioManager.canPlaySound", "false"}, {"AudioManager.effectVolume", "1"}}));
    // No music plays: every PlayMusic reads the switch as off.
    EXPECT_TRUE(FieldsAre({{"AudioManager.canPlayMusic", "false"}, {"AudioManager.musicClip", ""}}));
}

TEST_F(Audio, EverySwitchPressSoundsOnce) {
    Run("seconds 1");
    const int before = EffectsPlayed();
    Run("press ToggleSound");
    Run("press ToggleSound");
    Run("press ToggleMusic");
    EXPECT_EQ(EffectsPlayed() - before, 3);
}

TEST_F(Audio, EffectsGoToTheLastFreeSourceAndAreDroppedWhenAllAreBusy) {
    Run("frames 1");
    auto& sources = audio().audioSource;
    ASSERT_GE(sources.size(), 2u);
    EXPECT_EQ(audio().SelectedSource(), sources.back().get());

    // A source playing its own clip is busy.
    const engine::ClipId loop = engine::AudioClips::Find("music_menu");
    const auto busy = [loop](engine::AudioSource& s) {
        s.clip = loop;
        s.loop = true;
        s.Play();
    };
    busy(*sources.back());
    EXPECT_EQ(audio().SelectedSource(), sources[sources.size() - 2].get());

    for (auto& s : sources) busy(*s);
    EXPECT_EQ(audio().SelectedSource(), nullptr);
    const int before = EffectsPlayed();
    audio().SFXOneShotSound(audio().buttonPress);
    EXPECT_EQ(EffectsPlayed(), before);
}

TEST_F(Audio, EveryClipFieldHasASound) {
    AudioManager& a = audio();
    for (engine::ClipId clip : {a.MenuMusic, a.GameMusic, a.trafficHit, a.policeHit, a.winSFX,
                                a.licenseCollected, a.carRoadPurchased, a.licenseMiss, a.buttonPress}) {
        EXPECT_GT(engine::AudioClips::Get(clip).length(), 0.0f) << clip;
    }
    EXPECT_EQ(a.starCollect.size(), 3u);
    EXPECT_EQ(a.carSwitchLane.size(), 3u);
    for (engine::ClipId clip : a.starCollect) EXPECT_GT(engine::AudioClips::Get(clip).length(), 0.0f);
    for (engine::ClipId clip : a.carSwitchLane) EXPECT_GT(engine::AudioClips::Get(clip).length(), 0.0f);
}

class AudioInPlay : public screentest::ScreenFixture {};

TEST_F(AudioInPlay, AWonLevelFadesTheLevelMusicOutThenThePanelBringsTheMenuMusic) {
    Run("seconds 1");
    ASSERT_EQ(Run("press PressPlay"), "ok");
    ASSERT_TRUE(FollowHintsToTheEnd());
    // The win fades the level music from 0.7 to silence over 1.6 s.
    EXPECT_EQ(Get("AudioManager.musicClip"), "music_level");
    Run("frames 48");
    EXPECT_NEAR(Float("AudioManager.musicVolume"), 0.35f, 0.03f);
    // The panel opens once the cars have driven off; at the end of its pop-in the menu music
    // fades in over 1.5 s.
    ASSERT_TRUE(FramesUntil([&] { return Is("SwitchLevelPanel.active"); }, 60 * 10));
    ASSERT_TRUE(FramesUntil([&] { return Get("AudioManager.musicClip") == "music_menu"; }, 40));
    EXPECT_LT(Float("AudioManager.musicVolume"), 0.05f);
    Run("seconds 1.6");
    EXPECT_FLOAT_EQ(Float("AudioManager.musicVolume"), 0.7f);
}

}  // namespace
