#pragma once
// The player's settings, each in the store under a key of its own. The store answers 0 for a key
// never written, so every read names the setting's own default. The settings card
// (SettingsCard) writes them and applies them at once; the game reads them where they matter.
#include <string_view>

#include "engine/Messages.h"
#include "engine/Render.h"

class Settings {
public:
    // 0..100 %, default 100: on top of the music and sound switches, which keep their meaning.
    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kSoundVolume = "SoundVolume";
    // 0 or 1, default 0.
    static constexpr const char* kReducedMotion = "ReducedMotion";
    static constexpr const char* kColourAssist = "ColourAssist";
    static constexpr const char* kLargerText = "LargerText";
    // 0 = follow the system, 1..10 = the languages below.
    static constexpr const char* kLanguage = "Language";

    // The highest "Language": the game's own list of languages (engine/Messages.h), after 0.
    static constexpr int kLastLanguage = engine::messages::kLanguageCount;
    static constexpr int kVolumeStep = 10;
    // How much larger the HUD's and the cards' texts are with "larger text": those up to the
    // body text's size, the ones hard to read.
    static constexpr float kLargerTextScale = 1.2f;
    static constexpr int kLargerTextUpTo = 48;

    static int MusicVolume();
    static int SoundVolume();
    static bool ReducedMotion();
    static bool ColourAssist();
    static bool LargerText();
    static int Language();

    // Writes the key (clamped to its range); true when the value changed.
    static bool Set(std::string_view key, int value);

    // The language's texts follow the setting from here: called once when the scene starts and
    // again whenever the "Language" key changes, with the new value (0..10).
    static void LanguageChanged(int language);

    // A traffic, police or star picture by name, with its colour-assist pattern while that is on.
    static engine::SpriteId Picture(const char* sprite);
};
