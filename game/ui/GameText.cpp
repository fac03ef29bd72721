
/*
 * Keeps on-screen text in step with the chosen language. A label's Translated component holds the
 * message id and counts, and ShowMessage rebuilds the text from them, so a change of language
 * starts from the id and not from text already translated. StartLanguage records the locales and
 * the setting and sets the language; later changes go through LanguageSettingChanged to
 * ApplyLanguage, which also relabels the current scene. Texts that show bare numbers or card
 * values have no message id to rebuild from, so Relabel rewrites them from their sources.
 */
#include <utility>

#include "engine/Prefs.h"
#include "game/levels/LevelManager.h"
#include "game/shop/CatalogueItem.h"
#include "game/shop/StarPurchase.h"
#include "game/ui/ActionManager.h"
#include "game/ui/GameText.h"
#include "game/ui/SettingsCard.h"

namespace ui {

namespace {

// What the game was started with, for a later change of the setting.
std::vector<std::string>& SystemLocales() {
    static std::vector<std::string> locales;
    return locales;
}

// The setting as the language was last chosen from it.
int& SettingSeen() {
    static int seen = 0;
    return seen;
}

// Without counts the message skips Fill and is shown exactly as Tr returns it.
void ShowMessage(engine::Text& label, const Translated& t) {
    if (t.counts.empty()) {
        label.text = Tr(t.id);
        return;
    }
    std::vector<std::string> written;
    for (long long n : t.counts) written.push_back(Count(n));
    // The views point into the strings of `written`, so they are taken only once it has stopped
    // growing and are used before it goes out of scope.
    std::vector<std::string_view> args(written.begin(), written.end());
    label.text = engine::messages::Fill(Tr(t.id), args);
}

}  // namespace

engine::Text& Translate(engine::Text& label) {
    Translated* t = label.owner().FindOwn<Translated>();
    if (t == nullptr) t = &label.owner().AddComponent<Translated>();
    // The label's present text becomes the id, so it must still be the English message here; text
    // already translated would be stored as an id.
    t->id = label.text;
    t->counts.clear();
    ShowMessage(label, *t);
    return label;
}

engine::Text& Translate(engine::Text& label, std::string_view id, std::vector<long long> counts) {
    Translated* t = label.owner().FindOwn<Translated>();
    if (t == nullptr) t = &label.owner().AddComponent<Translated>();
    t->id = std::string(id);
    t->counts = std::move(counts);
    ShowMessage(label, *t);
    return label;
}

engine::Button& TranslateCaption(engine::Button& button) {
    engine::Transform& tf = button.owner().transform();
    for (int i = 0; i < tf.childCount(); ++i) {
        engine::GameObject& child = tf.GetChild(i)->owner();
        // Only direct children are looked at, and the search goes on after a match.
        if (child.name != "caption") continue;
        if (auto* label = child.FindOwn<engine::Text>()) Translate(*label);
    }
    return button;
}

void Relabel(engine::Scene& scene) {
    std::vector<Translated*> labels;
    scene.FindAllOfType(labels, true);
    for (Translated* t : labels)
        if (auto* label = t->owner().FindOwn<engine::Text>()) ShowMessage(*label, *t);

    // The counts on the screens that can be open while the language changes.
    if (ActionManager* screens = ActionManager::Instance()) {
        if (LevelManager* levels = LevelManager::Instance()) {
            const int stars = levels->GetStars();
            // An empty label stays empty: only a count already on show is rewritten.
            for (const engine::Ref<engine::Text>* label : {&screens->totalStarText, &screens->storeCoinText})
                if (engine::Text* t = label->get(); t != nullptr && !t->text.empty()) t->text = Count(stars);
        }
    }
    std::vector<CatalogueItem*> items;
    scene.FindAllOfType(items, true);
    for (CatalogueItem* item : items)
        if (engine::Text* t = item->buttonCost.get(); t != nullptr && !t->text.empty()) item->Relabel();
    // The settings card's values: its switches' ON/OFF and "System".
    std::vector<SettingsCard*> settings;
    scene.FindAllOfType(settings, true);
    for (SettingsCard* card : settings) card->Refresh();
    std::vector<StarPurchase*> cards;
    scene.FindAllOfType(cards, true);
    for (StarPurchase* card : cards)
        if (engine::Text* t = card->priceText.get(); t != nullptr && !t->text.empty() && card->itemPrice > 0)
            t->text = Count(card->itemPrice);
}

int ResolveLanguage(int forced, int setting, const std::vector<std::string>& systemLocales) {
    using namespace engine::messages;
    // Out-of-range values fall through to the next source: forced 0 with setting 3 gives 3, and
    // forced 0 with setting 0 leaves it to the locales.
    if (forced >= 1 && forced <= kLanguageCount) return forced;
    if (setting >= 1 && setting <= kLanguageCount) return setting;
    if (int system = LanguageOfLocales(systemLocales)) return system;
    return kEnglish;
}

void StartLanguage(int forced, std::vector<std::string> systemLocales) {
    SystemLocales() = std::move(systemLocales);
    // The stored setting is remembered, not the forced language, because LanguageSettingChanged
    // compares against the store.
    SettingSeen() = engine::Store::GetInt(kLanguageKey, 0);
    engine::messages::SetLanguage(ResolveLanguage(forced, SettingSeen(), SystemLocales()));
}

void LanguageSettingChanged() {
    // Told again without a change (the scene starting): the start's choice, --lang with it, stays.
    const int setting = engine::Store::GetInt(kLanguageKey, 0);
    if (setting == SettingSeen()) return;
    // Remembered before applying, so a second call with the same value returns early.
    SettingSeen() = setting;
    // The player's choice on the card wins over the language the game was started with.
    ApplyLanguage(ResolveLanguage(0, setting, SystemLocales()));
}

void ApplyLanguage(int language) {
    // The language is set first because Relabel reads its messages and counts in the current one.
    engine::messages::SetLanguage(language);
    Relabel(engine::CurrentScene());
}

}  // namespace ui
