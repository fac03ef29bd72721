#include "game/ui/TextMirror.h"

void TextMirror::AfterUpdate() {
    const engine::Text* from = source.get();
    engine::Text* to = target.get();
    // Copied only when it changed, so a still number costs no allocation.
    if (from != nullptr && to != nullptr && to->text != from->text) to->text = from->text;
}
