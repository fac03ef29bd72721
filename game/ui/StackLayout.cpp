/*
 * Places a card's rows from the top down and sizes the card to fit them.
 */
#include "game/ui/StackLayout.h"

#include <algorithm>

#include "engine/Object.h"

float StackLayout::Arrange() {
    float y = firstRow;
    bool first = true;
    for (const Row& row : rows) {
        engine::UiRect* rect = row.rect.get();
        if (rect == nullptr || (!row.keepsRoom && !rect->owner().shownSelf())) continue;
        if (!first) y += gap;
        first = false;
        // Rows of 40 and 60 with firstRow 100, gap 10 and margin 20 sit at -100 and -150, and the
        // height is 230.
        rect->positionInParent.y = -y;
        y += rect->rectSize.y;
    }
    const float height = y + margin;
    if (engine::UiRect* c = card.get()) c->rectSize.y = height;
    if (engine::UiRect* m = middle.get()) m->rectSize.y = std::max(0.f, height - fixedTop - fixedBottom);
    return height;
}
