// Where the game's texts learn the player's language. Nothing follows it yet: the texts are
// English whatever the setting says, and the card shows the choice.
#include "game/ui/Settings.h"

void Settings::LanguageChanged(int language) {
    (void)language;
}
