/*
 * Opens and closes the settings card with a scale tween, turns button presses into stored settings
 * and redraws the labels. Handlers change the setting first and call Refresh after, because
 * Refresh reads the values back through Settings and keeps no copy. Volumes go through the
 * AudioManager, switches and the language through Settings::Set.
 */
#include "game/ui/SettingsCard.h"

#include <cmath>
#include <string>

#include "engine/Prefs.h"
#include "engine/Tween.h"
#include "game/audio/AudioManager.h"
#include "game/ui/ActionManager.h"
#include "game/ui/GameText.h"
#include "game/ui/Settings.h"
#include "game/ui/UiHelpers.h"

namespace {

constexpr float kPopTime = 0.2f;

std::string Percent(int value) {
    // TRANSLATORS: a volume, "80 %".
    return ui::Fill(ui::Tr("%d %%"), {std::to_string(value)});
}

void ButtonSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->SFXOneShotSound(audio->buttonPress);
}

}  // namespace

void SettingsCard::Start() {
    // Runs before this card enlarges any label: the first call records the sizes that later calls
    // scale from.
    ApplyLargerText();
    Settings::LanguageChanged(Settings::Language());
    Refresh();
}

void SettingsCard::OpenSettings() {
    engine::GameObject* card = panel.get();
    ActionManager* screens = ActionManager::Instance();
    // A card still shrinking counts as shown, so it cannot be reopened until the close tween has
    // hidden it.
    if (card == nullptr || card->shownSelf() || (screens && screens->buttonPressed)) return;
    ButtonSound();
    Refresh();
    closing_ = false;
    card->transform().SetLocalScale({0, 0, 1});
    card->SetShown(true);
    engine::Tweens::ToScale(*card, {1, 1, 1}, kPopTime);
}

void SettingsCard::CloseSettings() {
    engine::GameObject* card = panel.get();
    // `closing_` stops a second press from starting another sound and tween during the 0.2 s of
    // the first.
    if (card == nullptr || !card->shownSelf() || closing_) return;
    ButtonSound();
    closing_ = true;
    engine::Ref<engine::GameObject> ref(card);
    engine::Tweens::ToScale(*card, {0, 0, 1}, kPopTime).Then([this, ref] {
        if (engine::GameObject* c = ref.get()) c->SetShown(false);
        closing_ = false;
    });
}

bool SettingsCard::CloseOnBack() {
    engine::GameObject* card = panel.get();
    if (card == nullptr || !card->shownSelf()) return false;
    // Does nothing while the card is already shrinking, but the key still counts as taken.
    CloseSettings();
    return true;
}

// `step` counts tens of percent: at 80, -1 asks for 70. The sum is not limited here, so at 100 a
// step of 1 asks for 110.
void SettingsCard::MusicVolume(int step) {
    ButtonSound();
    if (AudioManager* audio = AudioManager::Instance())
        audio->SetMusicLevel(Settings::MusicVolume() + step * Settings::kVolumeStep);
    Refresh();
}

void SettingsCard::SoundVolume(int step) {
    if (AudioManager* audio = AudioManager::Instance())
        audio->SetSoundLevel(Settings::SoundVolume() + step * Settings::kVolumeStep);
    // After the change, so the sound plays at the new volume.
    ButtonSound();
    Refresh();
}

void SettingsCard::Switch(const char* key) {
    ButtonSound();
    // The default 0 has to match the switches' rows in Settings.cpp: a switch never written then
    // reads as off, and its first press stores 1.
    Settings::Set(key, engine::Store::GetInt(key, 0) == 1 ? 0 : 1);
    Refresh();
}

void SettingsCard::ToggleReducedMotion() {
    Switch(Settings::kReducedMotion);
}

void SettingsCard::ToggleColourAssist() {
    // The road's pictures are chosen when a level builds them, and levels start from here.
    Switch(Settings::kColourAssist);
}

void SettingsCard::ToggleLargerText() {
    Switch(Settings::kLargerText);
    ApplyLargerText();
}

void SettingsCard::ChangeLanguage(int step) {
    ButtonSound();
    const int count = Settings::kLastLanguage + 1;
    // With ten languages `count` is 11: a step of -1 from 0 gives -1, then 10, and a step of 1
    // from 10 gives 0. Adding `count` is needed because % keeps the minus sign.
    Settings::Set(Settings::kLanguage, ((Settings::Language() + step) % count + count) % count);
    Refresh();
}

void SettingsCard::ShowSwitch(engine::Ref<engine::Text>& caption, engine::Ref<engine::Image>& face, bool on) {
    ui::SetText(caption, on ? ui::Tr("ON") : ui::Tr("OFF"));
    if (engine::Image* f = face.get()) f->sprite = on ? onFace : offFace;
}

void SettingsCard::Refresh() {
    ui::SetText(musicVolumeText, Percent(Settings::MusicVolume()));
    ui::SetText(soundVolumeText, Percent(Settings::SoundVolume()));
    // Each language by its own name; only "System" is a word of the current one.
    const int language = Settings::Language();
    ui::SetText(languageText, language == 0
                                  ? ui::Tr("System")
                                  : std::string(engine::messages::kLanguages[language - 1].nativeName));
    ShowSwitch(reducedMotionText, reducedMotionFace, Settings::ReducedMotion());
    ShowSwitch(colourAssistText, colourAssistFace, Settings::ColourAssist());
    ShowSwitch(largerTextText, largerTextFace, Settings::LargerText());
}

void SettingsCard::ApplyLargerText() {
    // Once the list has entries it is not gathered again, so labels added under the roots later
    // keep their size.
    if (sized_.empty()) {
        std::vector<engine::Text*> found;
        for (auto& root : largerTextRoots)
            if (engine::GameObject* r = root.get()) r->FindAllBelow<engine::Text>(found, true);
        // Titles, numbers and button captions are large already; the smaller words grow.
        for (engine::Text* t : found)
            if (t->fontSize <= Settings::kLargerTextUpTo)
                sized_.push_back({engine::Ref<engine::Text>(t), t->fontSize});
    }
    // Sizes are scaled from the recorded base, not the current size, so repeated switching does
    // not add up: 30 becomes 36 and then 30 again, and 48 becomes 58 (57.6 rounded).
    const float scale = Settings::LargerText() ? Settings::kLargerTextScale : 1.0f;
    for (Sized& s : sized_)
        if (engine::Text* t = s.text.get()) t->fontSize = int(std::lround(float(s.base) * scale));
}
