/*
 * Sets the label's colour anew on each AfterUpdate, from whether the watched object shows.
 */
#include "game/ui/ColourWhileShown.h"

void ColourWhileShown::AfterUpdate() {
    engine::GameObject* object = watched.get();
    engine::Text* text = label.get();
    if (object == nullptr || text == nullptr) return;
    text->color = object->shownInTree() ? whileShown : whileHidden;
}
