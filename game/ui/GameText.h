#pragma once
// The screens' texts in the player's language: labels whose text is one message keep it in the
// current language, and the choice of language (command line, setting, system) lives here.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Messages.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

namespace ui {

using engine::messages::Count;
using engine::messages::Fill;
using engine::messages::Tr;
using engine::messages::TrN;

// The store key of the language setting: 0 follows the system, 1..10 a language.
inline constexpr const char* kLanguageKey = "Language";

// On a label that shows one message: it is shown again in each new language.
class Translated : public engine::Component {
public:
    std::string id;                 // the message (its English text)
    std::vector<long long> counts;  // its "%s"/"%d" places, written as the language writes counts
};

// The label's current text is a message: it shows in the current language from now on.
engine::Text& Translate(engine::Text& label);
// The label shows message `id` with `counts` in its places ("from %s").
engine::Text& Translate(engine::Text& label, std::string_view id, std::vector<long long> counts);
// The same for the "caption" child of a button.
engine::Button& TranslateCaption(engine::Button& button);

// Every translated label of the scene, and the counts the screens show, in the current language.
void Relabel(engine::Scene& scene);

// The language to show: --lang (`forced`, 0 when not given) over the setting (0: follow the
// system) over the system's preferred locales, English when none of them is spoken.
int ResolveLanguage(int forced, int setting, const std::vector<std::string>& systemLocales);

// At start-up: picks the language from --lang, the stored setting and the system's locales (the
// game keeps them for later changes) and shows it.
void StartLanguage(int forced, std::vector<std::string> systemLocales);
// The hook for the settings card, once it has stored "Language": a new value shows the language it
// names (0: the system's again) on every screen at once; the value the game started with changes
// nothing, so a --lang choice holds until the player picks another language.
void LanguageSettingChanged();
// Shows a language on every screen at once.
void ApplyLanguage(int language);

}  // namespace ui
