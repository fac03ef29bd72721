#pragma once
// The settings card over the menu: the music and sound volumes, reduced motion, colour assist,
// larger text, the language, and how to play with each input device. Every change is written
// to its key at once and applied at once (Settings). Sits on an object that stays active, so
// what the settings change is applied at start too, before the card is ever opened.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Ui.h"
#include "game/core/Singleton.h"

class SettingsCard : public Singleton<SettingsCard> {
public:
    // The card (SettingsPanel), shown over the menu.
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> musicVolumeText;
    engine::Ref<engine::Text> soundVolumeText;
    engine::Ref<engine::Text> languageText;
    // The three switches' captions and faces.
    engine::Ref<engine::Text> reducedMotionText;
    engine::Ref<engine::Text> colourAssistText;
    engine::Ref<engine::Text> largerTextText;
    engine::Ref<engine::Image> reducedMotionFace;
    engine::Ref<engine::Image> colourAssistFace;
    engine::Ref<engine::Image> largerTextFace;
    engine::SpriteId onFace = 0;
    engine::SpriteId offFace = 0;
    // Whose labels "larger text" enlarges: the HUD and the cards (set by the scene).
    std::vector<engine::Ref<engine::GameObject>> largerTextRoots;

    void Start() override;

    // Bound to the card's buttons and to the menu's OpenSettings.
    void OpenSettings();
    void CloseSettings();
    void MusicVolume(int step);
    void SoundVolume(int step);
    void ToggleReducedMotion();
    void ToggleColourAssist();
    void ToggleLargerText();
    void ChangeLanguage(int step);

    // The back key on the open card closes it; true when the card took the key.
    bool CloseOnBack();
    // Writes the card's labels from the store.
    void Refresh();
    // Puts every label under `largerTextRoots` at its own size, or larger.
    void ApplyLargerText();

private:
    struct Sized {
        engine::Ref<engine::Text> text;
        int base = 0;
    };
    std::vector<Sized> sized_;
    bool closing_ = false;
    void Switch(const char* key);
    void ShowSwitch(engine::Ref<engine::Text>& caption, engine::Ref<engine::Image>& face, bool on);
};
