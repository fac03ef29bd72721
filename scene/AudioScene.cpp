// The audio manager: its effect sources on its own object, the two music sources on children,
// every clip by name, and the menu's switch labels (built with the screens).
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/FieldRegistry.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "game/audio/AudioManager.h"
#include "scene/SceneBuilders.h"
#include "scene/sound/ClipNames.h"

namespace scene {

namespace {

// Enough for the busiest moment: a crash, a lane move, star pickups and a button together.
constexpr int kEffectSources = 8;

// Clips must be declared before this runs. An unknown name yields id 0, which is stored like any
// other, so a missing clip costs a warning and not the scene.
engine::ClipId Clip(const char* name) {
    const engine::ClipId id = engine::AudioClips::Find(name);
    if (id == 0) engine::Log::Warning(std::string("Audio: no clip named \"") + name + "\"; it plays silence");
    return id;
}

template <std::size_t N>
std::vector<engine::ClipId> Clips(const std::array<const char*, N>& names) {
    // A missing clip keeps its place as 0, so ids[i] still belongs to names[i].
    std::vector<engine::ClipId> ids;
    for (const char* name : names) ids.push_back(Clip(name));
    return ids;
}

// Finds a label by name, so the screens must be built first; a missing one is logged and comes
// back as a null reference.
engine::Ref<engine::GameObject> Label(engine::Scene& scene, const char* name) {
    engine::GameObject* label = scene.FindAny(name);
    if (label == nullptr)
        engine::Log::Warning(std::string("Audio: the switch label \"") + name + "\" is missing");
    return label;
}

// Each getter looks the manager up when it is read and captures no pointer to it, so the fields
// can be read before a manager exists or after it is gone.
void RegisterFields() {
    constexpr const char* cls = "AudioManager";
    // One lambda serves every member type: T is the member's type without its reference, and T{}
    // (false or 0, for instance) is the answer when there is no manager.
    auto expose = [cls](const char* field, auto AudioManager::*member) {
        engine::DriverFields::Register(cls, field, [member]() -> engine::Value {
            AudioManager* audio = AudioManager::Instance();
            using T = std::remove_cvref_t<decltype(audio->*member)>;
            if (audio == nullptr) return T{};
            return audio->*member;
        });
    };
    expose("canPlaySound", &AudioManager::canPlaySound);
    expose("canPlayMusic", &AudioManager::canPlayMusic);
    expose("SFX_VOLUME", &AudioManager::SFX_VOLUME);
    expose("MUSIC_VOLUME", &AudioManager::MUSIC_VOLUME);
    expose("music", &AudioManager::music);
    expose("sfx", &AudioManager::sfx);
    // What is audible, for checks from the driver: the music source that carries the music, and
    // the volume of the effect sources.
    engine::DriverFields::Register(cls, "musicVolume", []() -> engine::Value {
        AudioManager* audio = AudioManager::Instance();
        // Both music fields read the source this call returns; without a manager or a source the
        // volume reads 0.
        engine::AudioSource* source = audio ? audio->SilentAudioSource() : nullptr;
        return source ? source->volume : 0.0f;
    });
    engine::DriverFields::Register(cls, "musicClip", []() -> engine::Value {
        AudioManager* audio = AudioManager::Instance();
        engine::AudioSource* source = audio ? audio->SilentAudioSource() : nullptr;
        // A source that has stopped may still hold its clip, so playing is checked first and
        // silence reads as an empty name.
        if (source == nullptr || !source->isPlaying()) return std::string{};
        return engine::AudioClips::Get(source->clip).name;
    });
    engine::DriverFields::Register(cls, "effectVolume", []() -> engine::Value {
        AudioManager* audio = AudioManager::Instance();
        // The first effect source stands for them all; the checks run from manager to list to
        // reference, as each needs the one before.
        if (audio == nullptr || audio->audioSource.empty() || !audio->audioSource.front()) return 0.0f;
        return audio->audioSource.front()->volume;
    });
}

}  // namespace

void BuildAudioScene(engine::Scene& scene) {
    engine::GameObject& holder = scene.CreateObject("AudioManager");
    // The effect sources are already on the object when the manager is added to it.
    for (int i = 0; i < kEffectSources; ++i) holder.AddComponent<engine::AudioSource>();
    AudioManager& audio = holder.AddComponent<AudioManager>();

    for (int i = 0; i < 2; ++i) {
        // The children are named musicAudioSource0 and musicAudioSource1, matching their index in
        // the manager's array.
        engine::GameObject& music = scene.CreateObject("musicAudioSource" + std::to_string(i), &holder);
        audio.musicAudioSource[static_cast<std::size_t>(i)] = &music.AddComponent<engine::AudioSource>();
    }

    audio.MenuMusic = Clip(clips::kMenuMusic);
    audio.GameMusic = Clip(clips::kGameMusic);
    audio.trafficHit = Clip(clips::kTrafficHit);
    audio.policeHit = Clip(clips::kPoliceHit);
    audio.winSFX = Clip(clips::kWin);
    audio.licenseCollected = Clip(clips::kLicenseCollected);
    audio.carRoadPurchased = Clip(clips::kCarRoadPurchased);
    audio.licenseMiss = Clip(clips::kLicenseMiss);
    audio.starCollect = Clips(clips::kStarCollect);
    audio.carSwitchLane = Clips(clips::kCarSwitchLane);
    audio.buttonPress = Clip(clips::kButtonPress);

    audio.musicOnText = Label(scene, "musicOnText");
    audio.musicOffText = Label(scene, "musicOffText");
    audio.sfxOnText = Label(scene, "sfxOnText");
    audio.sfxOffText = Label(scene, "sfxOffText");

    RegisterFields();
}

}  // namespace scene
