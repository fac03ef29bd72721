// The settings card over the menu (SettingsPanel), the menu's button that opens it (OpenSettings),
// and the holder that applies the settings from the start.
#include <functional>
#include <string>

#include "engine/FieldRegistry.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/audio/AudioManager.h"
#include "game/ui/ActionManager.h"
#include "game/ui/GameText.h"
#include "game/ui/Settings.h"
#include "game/ui/SettingsCard.h"
#include "scene/SceneBuilders.h"
#include "scene/ui/Look.h"
#include "scene/ui/UiSprites.h"
#include "scene/ui/Widgets.h"

namespace scene {

namespace {

using engine::GameObject;
using engine::Vec2;
using sprites::ButtonColor;
using ui::Anchor;
namespace look = ui::look;

// Builds the settings card and ties its buttons to one SettingsCard component. BuildSettingsScene
// makes that component first, then the canvas and its rows. Each row's builder places a label and
// its buttons, and the texts and faces that can change are stored in the component. A press goes
// through On, which holds a handle to the component and calls one of its methods. The rows share
// one vertical grid, RowY, and the how-to-play text hangs below the last of them. The card starts
// hidden, and a button on the menu opens it. Last, the current settings and audio levels are
// registered as fields for the driver.
const Vec2 kFull{engine::kReferenceWidth, engine::kReferenceHeight};
// Measured from the card's top edge, downwards being negative: row 0 sits at -230 and row 5 at
// -930. The step has to stay above 120, the height of a label, or neighbouring rows overlap.
constexpr float kFirstRow = -230;
constexpr float kRowStep = 140;
// A label ends short of its row's first button: the steppers' comes sooner than the switches'.
constexpr Vec2 kStepperLabel{390, 120};
// From the left margin at -465 this runs to 85, and the switch, 250 wide round 225, starts at 100.
// Widening either one by more than 15 makes them touch.
constexpr Vec2 kSwitchLabel{550, 120};
constexpr float kLabelLeft = -465;  // the labels run from the card's left margin
// The stepper's label ends at -465 + 390 = -75 and the first button's left edge is at -55, which
// leaves 20 between them.
constexpr Vec2 kStepButton{110, 110};
// A stepper's buttons, and its value between them: as wide as the longest language name.
constexpr float kStepDownX = 0;
// The second button's right edge is at 410 + 55 = 465, the mirror of kLabelLeft, so the row fills
// the card evenly to both margins.
constexpr float kStepUpX = 410;
constexpr Vec2 kSwitchButton{250, 110};
constexpr float kSwitchX = 225;

// The card's own buttons call the card through its handle.
std::function<void()> On(engine::Ref<SettingsCard> card, void (SettingsCard::*fn)()) {
    // The handle and the method pointer are copied into the closure. A press that comes after the
    // card is gone finds a null handle and does nothing.
    return [card, fn] {
        if (SettingsCard* c = card.get()) (c->*fn)();
    };
}
// The same for methods that take a step. The step is fixed when the row is built, so one method
// serves both buttons of a stepper, with -1 for the left one and 1 for the right one.
std::function<void()> On(engine::Ref<SettingsCard> card, void (SettingsCard::*fn)(int), int step) {
    return [card, fn, step] {
        if (SettingsCard* c = card.get()) (c->*fn)(step);
    };
}

// Rows count from 0 at the top. Row 2, for example, is at -230 - 2 * 140 = -510.
float RowY(int row) {
    return kFirstRow - kRowStep * float(row);
}

// One line: with larger text a long label comes down towards its normal size rather than wrap.
void RowLabel(engine::Scene& scene, GameObject& card, int row, const char* text, Vec2 size) {
    ::ui::Translate(
        ui::Label(scene, "label", &card, Anchor::Top, {kLabelLeft + size.x * 0.5f, RowY(row)}, size, text,
                  {theme::font::kBody, look::kDarkText, true, engine::Text::MiddleLeft, theme::font::kBody}));
}

// The name is the scene object's name and the caption is what the player sees. Captions are passed
// on as they are, without Translate, which suits signs such as - and <.
engine::Button& StepButton(engine::Scene& scene, GameObject& card, const std::string& name, float x, int row,
                           const char* caption, std::function<void()> onClick) {
    return ui::MakeButton(scene, name, &card, Anchor::Top, {x, RowY(row)}, kStepButton, look::kWhite,
                          ui::Sprite(sprites::ButtonRound(ButtonColor::Blue)), caption,
                          {theme::font::kButton, look::kOnFace, true}, std::move(onClick));
}

// A row with - and + round a value: the volumes, and (with < and >) the language.
engine::Text& StepperRow(engine::Scene& scene, GameObject& card, int row, const char* title,
                         const std::string& down, const std::string& up, const char* downCaption,
                         const char* upCaption, const std::string& valueName, std::function<void()> onDown,
                         std::function<void()> onUp) {
    RowLabel(scene, card, row, title, kStepperLabel);
    StepButton(scene, card, down, kStepDownX, row, downCaption, std::move(onDown));
    StepButton(scene, card, up, kStepUpX, row, upCaption, std::move(onUp));
    // The value is centred between the buttons at (0 + 410) / 2 = 205 and is 410 - 0 - 110 = 300
    // wide, so it reaches from 55 to 355, exactly the buttons' inner edges. It starts empty, and
    // the caller keeps the returned text so that it can be filled in.
    return ui::Label(scene, valueName, &card, Anchor::Top, {(kStepDownX + kStepUpX) * 0.5f, RowY(row)},
                     {kStepUpX - kStepDownX - kStepButton.x, 120}, "",
                     {theme::font::kSmall, look::kDarkText, true});
}

// Hands its two changeable parts back through the references: the caption and the button's face.
// It builds them as "OFF" on grey whatever the stored setting is, so the real state has to be put
// in afterwards.
void SwitchRow(engine::Scene& scene, GameObject& card, int row, const char* title, const std::string& name,
               std::function<void()> onClick, engine::Ref<engine::Text>& caption,
               engine::Ref<engine::Image>& face) {
    RowLabel(scene, card, row, title, kSwitchLabel);
    engine::Button& b = ui::MakeButton(scene, name, &card, Anchor::Top, {kSwitchX, RowY(row)}, kSwitchButton,
                                       look::kWhite, ui::Sprite(sprites::ButtonWide(ButtonColor::Grey)),
                                       "OFF", look::ButtonLabel(), std::move(onClick));
    // The face is the Image on the button's own object, while the caption is a Text on a child
    // object. The lookup goes by the child's name, so "caption" has to match the name MakeButton
    // gives it.
    face = b.owner().FindOwn<engine::Image>();
    caption = b.owner().transform().Find("caption")->owner().FindOwn<engine::Text>();
}

void HowToPlay(engine::Scene& scene, GameObject& card) {
    // Takes the place of a seventh row: RowY(6) is -1070, and 20 more makes -1090. If a row is
    // added to the card, this index has to move down with it.
    const float top = RowY(6) - 20;
    ::ui::Translate(ui::Label(scene, "howToPlayTitle", &card, Anchor::Top, {0, top}, {880, 80},
                              N_("HOW TO PLAY"), {theme::font::kBody, look::kDarkText, true}));
    struct Line {
        const char* name;
        const char* text;
    };
    // N_ only marks the texts for the catalogues, and ::ui::Translate ties each label to its
    // message. The leading :: is needed because ui alone means scene::ui here.
    const Line lines[] = {
        {"howToPlayTouch",
         N_("Touch or mouse: swipe left, right, up or down to move both cars; tap a button.")},
        {"howToPlayKeys",
         N_("Keyboard: the arrows steer, P pauses. On the screens the arrows or Tab move the focus, Enter or "
            "Space press, Esc goes back.")},
        {"howToPlayPad", N_("Controller: the D-pad or the left stick steers, Start pauses. On the screens "
                            "the D-pad moves the "
                            "focus, A presses, B goes back.")},
    };
    float y = top - 90;
    for (const Line& line : lines) {
        ::ui::Translate(ui::Label(scene, line.name, &card, Anchor::Top, {0, y}, {880, 150}, line.text,
                                  {theme::font::kTiny, look::kDarkText, false}));
        // Each block is 150 high, so a step of 160 leaves 10 between them: they sit at -1180,
        // -1340 and -1500. A translation has to fit its block's height to stay clear of the next
        // one.
        y -= 160;
    }
}

void BuildCard(engine::Scene& scene, GameObject& canvas, SettingsCard& settings) {
    // Every button gets a copy of this handle rather than the reference, because the closures stay
    // with the buttons after this function returns.
    const engine::Ref<SettingsCard> ref(&settings);
    GameObject& root = ui::FillNode(scene, "SettingsPanel", &canvas);
    // Takes the presses that miss the card, so nothing on the menu reacts under it.
    ui::Picture(scene, "dimmer", &root, Anchor::Center, {0, 0}, kFull, look::kWhite,
                ui::Sprite(sprites::kDimmer));
    GameObject& card =
        ui::Picture(scene, "card", &root, Anchor::Center, {0, 0}, look::V(theme::ui::kPanelShop),
                    look::kWhite, ui::Sprite(sprites::kPanelShop))
            .owner();
    ::ui::Translate(ui::Label(scene, "title", &card, Anchor::Top, {0, -22}, {560, 110}, N_("SETTINGS"),
                              look::Title(look::kOnFace)));
    engine::Button& close = ui::MakeButton(scene, "CloseSettings", &card, Anchor::TopLeft, {40, -10},
                                           look::V(theme::ui::kButtonRound) * 0.8f, look::kWhite,
                                           ui::Sprite(sprites::ButtonRound(ButtonColor::Red)), "",
                                           look::Body(), On(ref, &SettingsCard::CloseSettings));
    ui::Icon(scene, "icon", &close.owner(), Anchor::Center, {0, 0}, look::V(theme::ui::kIcon) * 0.8f,
             sprites::kIconBack);

    // The row numbers are written out by hand from 0 to 5. They must stay unique and without gaps,
    // since RowY alone decides where a row lands.
    settings.musicVolumeText = &StepperRow(
        scene, card, 0, N_("Music volume"), "MusicVolumeDown", "MusicVolumeUp", "-", "+", "musicVolumeText",
        On(ref, &SettingsCard::MusicVolume, -1), On(ref, &SettingsCard::MusicVolume, 1));
    settings.soundVolumeText = &StepperRow(
        scene, card, 1, N_("Sound volume"), "SoundVolumeDown", "SoundVolumeUp", "-", "+", "soundVolumeText",
        On(ref, &SettingsCard::SoundVolume, -1), On(ref, &SettingsCard::SoundVolume, 1));
    // SwitchRow fills the two references in the component directly, whereas StepperRow returns its
    // text to be stored.
    SwitchRow(scene, card, 2, N_("Reduced motion"), "ReducedMotion",
              On(ref, &SettingsCard::ToggleReducedMotion), settings.reducedMotionText,
              settings.reducedMotionFace);
    SwitchRow(scene, card, 3, N_("Colour assist"), "ColourAssist", On(ref, &SettingsCard::ToggleColourAssist),
              settings.colourAssistText, settings.colourAssistFace);
    SwitchRow(scene, card, 4, N_("Larger text"), "LargerText", On(ref, &SettingsCard::ToggleLargerText),
              settings.largerTextText, settings.largerTextFace);
    settings.languageText = &StepperRow(scene, card, 5, N_("Language"), "LanguagePrevious", "LanguageNext",
                                        "<", ">", "languageText", On(ref, &SettingsCard::ChangeLanguage, -1),
                                        On(ref, &SettingsCard::ChangeLanguage, 1));
    HowToPlay(scene, card);

    // Both faces are looked up once here and kept in the component. The grey one is the sprite
    // SwitchRow starts every switch with.
    settings.onFace = ui::Sprite(sprites::ButtonWide(ButtonColor::Green));
    settings.offFace = ui::Sprite(sprites::ButtonWide(ButtonColor::Grey));
    settings.panel = &root;
    // Only the panel is hidden. The component lives on an object of its own, outside this canvas,
    // so hiding the card does not hide its holder.
    root.SetShown(false);
}

// Beside the shop button at the top of the menu.
void BuildMenuButton(engine::Scene& scene, SettingsCard& settings) {
    // Found by name, so the menu has to be built already. Without it the button is left out and
    // the rest of the card still works.
    GameObject* menu = scene.FindAny("MenuPanel");
    if (menu == nullptr) return;
    const engine::Ref<SettingsCard> ref(&settings);
    const Vec2 size = look::V(theme::ui::kButtonRound);
    // The x offset leaves room for one round button of the same size at the safe edge, then a gap
    // of 28.
    engine::Button& open = ui::MakeButton(scene, "OpenSettings", menu, Anchor::TopLeft,
                                          {look::kSafeSide + size.x + 28, -look::kSafeTop}, size,
                                          look::kWhite, ui::Sprite(sprites::ButtonRound(ButtonColor::Blue)),
                                          "", look::Body(), On(ref, &SettingsCard::OpenSettings));
    ui::Icon(scene, "icon", &open.owner(), Anchor::Center, {0, 0}, look::V(theme::ui::kIcon),
             sprites::kIconSettings);
}

// The card's handle is passed to Expose, but the values come from Settings itself, so they do not
// depend on what the card's texts show.
void RegisterFields(const engine::Ref<SettingsCard>& card) {
    for (const char* key : {Settings::kMusicVolume, Settings::kSoundVolume, Settings::kReducedMotion,
                            Settings::kColourAssist, Settings::kLargerText, Settings::kLanguage}) {
        // A string of its own for each closure, so that the == tests below compare the text of the
        // keys.
        const std::string k = key;
        Expose(card, "Settings", k, [k](SettingsCard&) {
            // The returns must all have one type for the lambda to compile, hence the int casts on
            // the switches. Larger text is the fall-through: a key added to the list above without
            // a test here would read as that setting.
            if (k == Settings::kMusicVolume) return Settings::MusicVolume();
            if (k == Settings::kSoundVolume) return Settings::SoundVolume();
            if (k == Settings::kLanguage) return Settings::Language();
            if (k == Settings::kReducedMotion) return int(Settings::ReducedMotion());
            if (k == Settings::kColourAssist) return int(Settings::ColourAssist());
            return int(Settings::LargerText());
        });
    }
    // The manager is looked up at each read, so this can be registered before it exists. Until
    // then the level reads 0.
    engine::DriverFields::Register("AudioManager", "musicLevel", []() -> engine::Value {
        AudioManager* audio = AudioManager::Instance();
        return audio ? audio->musicLevel : 0;
    });
    engine::DriverFields::Register("AudioManager", "soundLevel", []() -> engine::Value {
        AudioManager* audio = AudioManager::Instance();
        return audio ? audio->soundLevel : 0;
    });
}

}  // namespace

// Call this after the menu and the other canvases are built. The menu and the text roots are found
// by name at this moment, and a root that is not there yet is skipped and not looked for again
// here.
void BuildSettingsScene(engine::Scene& scene) {
    SettingsCard& settings = scene.CreateObject("SettingsCard").AddComponent<SettingsCard>();
    // Over the menu and its pop-ups, under the "Paused" card and the fade cover.
    GameObject& canvas = ui::MakeCanvas(scene, "SettingsCanvas", 40);
    BuildCard(scene, canvas, settings);
    BuildMenuButton(scene, settings);
    // The HUD and the cards; the menu's own words keep their size.
    for (const char* root : {"GameCanvas", "OverlayCanvas", "PauseCanvas", "SettingsCanvas"})
        if (GameObject* o = scene.FindAny(root)) settings.largerTextRoots.emplace_back(o);
    RegisterFields(engine::Ref<SettingsCard>(&settings));
}

}  // namespace scene
