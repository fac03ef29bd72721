/*
 * Keeps two music sources and a pool of effect sources in step with the stored switches and volume
 * levels. Each source carries two separate factors: gain comes from the player's levels through
 * ApplyLevels, while volume belongs to the switches, the ramps and ducking, so changing a level
 * does not disturb a running ramp. Start collects the effect sources before it applies the levels
 * and switches, because both loop over that list. Music starts and fades through
 * VolumeLerpIncrease routines run on this object, and PlayMusic and StopMusic reread the stored
 * switch before they act.
 */
#include "game/audio/AudioManager.h"

#include <algorithm>

#include "engine/Math.h"
#include "engine/Prefs.h"
#include "game/core/AllLerp.h"
#include "game/ui/Settings.h"

namespace {
constexpr const char* kMusicKey = "music";
constexpr const char* kSfxKey = "sfx";
}  // namespace

void AudioManager::Start() {
    // Emptied first so that a second run would not list the same sources twice.
    audioSource.clear();
    std::vector<engine::AudioSource*> found;
    owner().FindAllOwn<engine::AudioSource>(found);
    for (engine::AudioSource* source : found) audioSource.emplace_back(source);
    ApplyLevels();
    CheckAudio();
}

void AudioManager::ApplyLevels() {
    musicLevel = Settings::MusicVolume();
    soundLevel = Settings::SoundVolume();
    for (auto& source : musicAudioSource)
        if (engine::AudioSource* s = source.get()) s->gain = float(musicLevel) / 100.0f;
    for (auto& source : audioSource)
        if (engine::AudioSource* s = source.get()) s->gain = float(soundLevel) / 100.0f;
}

void AudioManager::SetMusicLevel(int percent) {
    Settings::Set(Settings::kMusicVolume, percent);
    ApplyLevels();
}

void AudioManager::SetSoundLevel(int percent) {
    Settings::Set(Settings::kSoundVolume, percent);
    ApplyLevels();
}

void AudioManager::ShowSwitch(engine::Ref<engine::GameObject>& onLabel,
                              engine::Ref<engine::GameObject>& offLabel, bool on) {
    if (engine::GameObject* off = offLabel.get()) off->SetShown(!on);
    if (engine::GameObject* shown = onLabel.get()) shown->SetShown(on);
}

void AudioManager::CheckAudio() {
    // A stored 0 means on and 1 means off. A missing key also reads as 0, so music and sound are
    // on until the player switches them off.
    music = engine::Store::GetInt(kMusicKey, 0);
    if (music == 0) {
        ShowSwitch(musicOnText, musicOffText, true);
        canPlayMusic = true;
        PlayMusic(MenuMusic);
    } else if (music == 1) {
        StopMusicOnStart();
        canPlayMusic = false;
        ShowSwitch(musicOnText, musicOffText, false);
    }

    sfx = engine::Store::GetInt(kSfxKey, 0);
    if (sfx == 0) {
        ShowSwitch(sfxOnText, sfxOffText, true);
        ChangeSoundVolume(1);
        canPlaySound = true;
    } else if (sfx == 1) {
        ShowSwitch(sfxOnText, sfxOffText, false);
        ChangeSoundVolume(0);
        canPlaySound = false;
    }
}

void AudioManager::StopMusicOnStart() {
    for (auto& source : musicAudioSource) {
        if (engine::AudioSource* s = source.get()) s->volume = 0;
    }
}

void AudioManager::ChangeSoundVolume(float value) {
    for (auto& source : audioSource) {
        if (engine::AudioSource* s = source.get()) s->volume = value;
    }
}

engine::AudioSource* AudioManager::SilentAudioSource() {
    engine::AudioSource* first = musicAudioSource[0].get();
    // Source 0 is returned only while it is playing; otherwise the answer is source 1, whether
    // that one plays or not. PlayingMusicSource makes the same test and returns the other source
    // of the pair.
    if (first != nullptr && first->isPlaying()) return first;
    return musicAudioSource[1].get();
}

engine::AudioSource* AudioManager::PlayingMusicSource() {
    engine::AudioSource* first = musicAudioSource[0].get();
    if (first != nullptr && first->isPlaying()) return musicAudioSource[1].get();
    return first;
}

engine::AudioSource* AudioManager::SelectedSource() {
    for (auto it = audioSource.rbegin(); it != audioSource.rend(); ++it) {
        engine::AudioSource* s = it->get();
        if (s != nullptr && !s->isPlaying()) return s;
    }
    return nullptr;
}

void AudioManager::PlayMusic(engine::ClipId clip) {
    canPlayMusic = engine::Store::GetInt(kMusicKey, 0) == 0;
    if (!canPlayMusic) return;
    engine::AudioSource* source = SilentAudioSource();
    if (source == nullptr) return;
    // Silenced before Play so the clip is not heard at its old volume before the ramp's first
    // step. The ramp runs at 1 / 1.5 per second and so takes 1.5 seconds.
    source->volume = 0;
    source->clip = clip;
    // Looping is set before Play so the device starts the clip as a loop.
    source->loop = true;
    source->Play();
    StartRoutine(VolumeLerpIncrease(source, 0, MUSIC_VOLUME, 1.5f, 1));
}

void AudioManager::StopMusic() {
    canPlayMusic = engine::Store::GetInt(kMusicKey, 0) == 0;
    if (!canPlayMusic) return;
    if (engine::AudioSource* source = SilentAudioSource()) {
        // The rate is 0.5 / 0.8 = 0.625 per second, so the fade takes 1.6 seconds. It only lowers
        // the volume; the source is not stopped at the end.
        StartRoutine(VolumeLerpIncrease(source, MUSIC_VOLUME, 0, 0.8f, 0.5f));
    }
    if (engine::AudioSource* idle = PlayingMusicSource()) idle->Stop();
}

void AudioManager::StopAndChangeMusic() {
    if (engine::AudioSource* source = PlayingMusicSource()) {
        StartRoutine(VolumeLerpIncrease(source, source->volume, 0, 1.5f, 1));
    }
}

void AudioManager::DuckMusic(bool duck) {
    // A repeated call must not get through: a second duck would save the lowered volume as the one
    // to restore. From 0.7 the first duck gives 0.21, and 0.7 is what has to come back.
    if (duck == ducked) return;
    ducked = duck;
    for (std::size_t i = 0; i < musicAudioSource.size(); ++i) {
        engine::AudioSource* source = musicAudioSource[i].get();
        if (source == nullptr) continue;
        if (duck) {
            volumeBeforeDuck[i] = source->volume;
            source->volume *= kDuckedVolume;
        } else {
            source->volume = volumeBeforeDuck[i];
        }
    }
}

void AudioManager::SFXOneShotSound(engine::ClipId clip) {
    if (engine::AudioSource* source = SelectedSource()) source->PlayOnce(clip, SFX_VOLUME);
}

void AudioManager::RandomClip(int maxLimit, const std::vector<engine::ClipId>& clip) {
    // With maxLimit 5 and three clips, count is 3 and the index is drawn from 0 to 2. An empty
    // list or a limit of 0 or less plays nothing.
    const int count = std::min(maxLimit, static_cast<int>(clip.size()));
    if (count <= 0) return;
    const int index = engine::Random::IntInclusive(0, count - 1);
    SFXOneShotSound(clip[static_cast<std::size_t>(index)]);
}

void AudioManager::ToggleMusic() {
    SFXOneShotSound(buttonPress);
    if (canPlayMusic) {
        ShowSwitch(musicOnText, musicOffText, false);
        // Fades out because "music" still reads 0 at this point.
        StopMusic();
        engine::Store::SetInt(kMusicKey, 1);
        canPlayMusic = false;
    } else {
        ShowSwitch(musicOnText, musicOffText, true);
        // Has to be written before PlayMusic, which returns early unless the stored switch reads 0
        // and which also sets canPlayMusic back to true.
        engine::Store::SetInt(kMusicKey, 0);
        PlayMusic(MenuMusic);
    }
    music = engine::Store::GetInt(kMusicKey, 0);
}

void AudioManager::ToggleSound() {
    SFXOneShotSound(buttonPress);
    if (canPlaySound) {
        ShowSwitch(sfxOnText, sfxOffText, false);
        ChangeSoundVolume(0);
        engine::Store::SetInt(kSfxKey, 1);
        canPlaySound = false;
    } else {
        ShowSwitch(sfxOnText, sfxOffText, true);
        ChangeSoundVolume(SFX_VOLUME);
        engine::Store::SetInt(kSfxKey, 0);
        canPlaySound = true;
    }
}

engine::Routine AudioManager::VolumeLerpIncrease(engine::Ref<engine::AudioSource> audioS, float start,
                                                 float end, float time, float speed) {
    // The ramp holds a Ref and looks the source up at each step, so it may outlive the source. It
    // answers true even then and runs on to its end without effect. Progress is clamped to 1, so
    // the last step uses t = 1 and reaches the end volume.
    return StepTimedProgress(speed / time, [audioS, start, end](float t) {
        if (engine::AudioSource* s = audioS.get()) s->volume = start + (end - start) * t;
        return true;
    });
}
