#pragma once
// Background music with volume ramps, every sound effect as a one-shot on a free effect source,
// and the two persisted switches (music, sound) with their labels on the menu.
#include <array>
#include <vector>

#include "engine/Audio.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/core/Singleton.h"

class AudioManager : public Singleton<AudioManager> {
public:
    // Music source 0 and music source 1; they sit on child objects so that they are not taken
    // for effect sources.
    std::array<engine::Ref<engine::AudioSource>, 2> musicAudioSource;
    engine::ClipId MenuMusic = 0;
    engine::ClipId GameMusic = 0;
    // The effect sources: every audio source on this manager's own object, collected at start.
    std::vector<engine::Ref<engine::AudioSource>> audioSource;
    engine::ClipId trafficHit = 0;
    engine::ClipId policeHit = 0;
    engine::ClipId winSFX = 0;
    engine::ClipId licenseCollected = 0;
    engine::ClipId carRoadPurchased = 0;
    engine::ClipId licenseMiss = 0;
    std::vector<engine::ClipId> starCollect;
    std::vector<engine::ClipId> carSwitchLane;
    engine::ClipId buttonPress = 0;
    bool canPlaySound = false;
    bool canPlayMusic = false;
    float SFX_VOLUME = 0.7f;
    float MUSIC_VOLUME = 0.7f;
    int music = 0;
    int sfx = 0;
    engine::Ref<engine::GameObject> musicOnText;
    engine::Ref<engine::GameObject> musicOffText;
    engine::Ref<engine::GameObject> sfxOnText;
    engine::Ref<engine::GameObject> sfxOffText;
    // The player's volumes, 0..100 % (the settings card); they scale what the switches let play.
    int musicLevel = 100;
    int soundLevel = 100;

    void Start() override;

    void PlayMusic(engine::ClipId clip);
    void StopMusic();
    void StopAndChangeMusic();
    void SFXOneShotSound(engine::ClipId clip);
    void RandomClip(int maxLimit, const std::vector<engine::ClipId>& clip);

    // Bound to the two switch buttons of the menu.
    void ToggleMusic();
    void ToggleSound();

    // While the game is paused the music plays on, quieter; its ramps stand still with the game.
    void DuckMusic(bool duck);

    void CheckAudio();
    void StopMusicOnStart();
    void ChangeSoundVolume(float value);
    // Sets a volume (0..100 %), keeps it in the store and applies it at once.
    void SetMusicLevel(int percent);
    void SetSoundLevel(int percent);
    // Puts the stored volumes on the music and effect sources.
    void ApplyLevels();

    engine::AudioSource* SilentAudioSource();
    engine::AudioSource* PlayingMusicSource();
    // The last effect source that is not playing; nullptr when every one is busy (the effect is
    // then dropped).
    engine::AudioSource* SelectedSource();

    engine::Routine VolumeLerpIncrease(engine::Ref<engine::AudioSource> audioS, float start, float end,
                                       float time, float speed);

private:
    static constexpr float kDuckedVolume = 0.3f;
    bool ducked = false;
    std::array<float, 2> volumeBeforeDuck{};
    // A switch's two labels: the on label while on, the off label while off.
    static void ShowSwitch(engine::Ref<engine::GameObject>& onLabel,
                           engine::Ref<engine::GameObject>& offLabel, bool on);
};
