// Where the game's texts learn the player's language: a new "Language" shows at once on every
// screen (the call when the scene starts keeps the language the game started in).
#include "game/ui/GameText.h"
#include "game/ui/Settings.h"

void Settings::LanguageChanged(int language) {
    (void)language;  // read back from the store, where the card has just written it
    ui::LanguageSettingChanged();
}
