/*
 * Reads and writes the settings through one table of ranges and defaults. The getters go through
 * Read, which clamps what the store holds, and Set clamps with the same row before it writes, so
 * both sides agree on the limits. Picture chooses between two sprites by the colour-assist
 * setting.
 */
#include "game/ui/Settings.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/Prefs.h"

namespace {

struct Range {
    std::string_view key;
    int low, high, fallback;
};

constexpr Range kRanges[] = {
    {Settings::kMusicVolume, 0, 100, 100}, {Settings::kSoundVolume, 0, 100, 100},
    {Settings::kReducedMotion, 0, 1, 0},   {Settings::kColourAssist, 0, 1, 0},
    {Settings::kLargerText, 0, 1, 0},      {Settings::kLanguage, 0, Settings::kLastLanguage, 0},
};

const Range& RangeOf(std::string_view key) {
    for (const Range& r : kRanges)
        if (r.key == key) return r;
    // A key without a row gets the first row's limits, 0..100 with default 100.
    return kRanges[0];
}

// A value from an older or edited save outside the range reads as the nearest one allowed.
int Read(std::string_view key) {
    const Range& r = RangeOf(key);
    return std::clamp(engine::Store::GetInt(key, r.fallback), r.low, r.high);
}

}  // namespace

int Settings::MusicVolume() {
    return Read(kMusicVolume);
}
int Settings::SoundVolume() {
    return Read(kSoundVolume);
}
bool Settings::ReducedMotion() {
    return Read(kReducedMotion) == 1;
}
bool Settings::ColourAssist() {
    return Read(kColourAssist) == 1;
}
bool Settings::LargerText() {
    return Read(kLargerText) == 1;
}
int Settings::Language() {
    return Read(kLanguage);
}

bool Settings::Set(std::string_view key, int value) {
    const Range& r = RangeOf(key);
    value = std::clamp(value, r.low, r.high);
    // The raw value is compared too: a stored 150 reads as 100, but setting 100 still replaces it
    // and returns true.
    if (Read(key) == value && engine::Store::GetInt(key, r.fallback) == value) return false;
    engine::Store::SetInt(key, value);
    // Comes after the write because the texts read the language back from the store.
    if (key == kLanguage) LanguageChanged(value);
    return true;
}

engine::SpriteId Settings::Picture(const char* sprite) {
    if (ColourAssist()) {
        // On the stack: pictures are also looked up while a level plays (a pickup's burst).
        char name[96];
        const int n = std::snprintf(name, sizeof name, "%s_assist", sprite);
        // A name too long for the buffer, or without an assist sprite, falls through to the plain
        // picture.
        if (n > 0 && size_t(n) < sizeof name)
            if (engine::SpriteId assist = engine::Sprites::Find(std::string_view(name, size_t(n))))
                return assist;
    }
    return engine::Sprites::Find(sprite);
}
