#pragma once
// Lays a card out by what it shows: its rows stack down from under the header with one gap
// between them, a hidden row takes no room (unless it keeps it for a later show), and the card
// ends a margin below the last row. Only the card's middle slice stretches, so its header and
// rounded bottom keep their shape.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Ui.h"

class StackLayout : public engine::Component {
public:
    struct Row {
        engine::Ref<engine::UiRect> rect;  // anchored by its top edge to the card's top edge
        bool keepsRoom = false;            // shown later in the panel's life: its room is kept
    };
    std::vector<Row> rows;
    engine::Ref<engine::UiRect> card;
    engine::Ref<engine::UiRect> middle;  // the slice between the card's fixed top and bottom
    float firstRow = 0;                  // from the card's top edge to the first row
    float gap = 0;
    float margin = 0;    // below the last row
    float fixedTop = 0;  // heights of the card's top and bottom slices
    float fixedBottom = 0;

    void AfterUpdate() override { Arrange(); }
    // Places the rows and sizes the card; returns the card's height.
    float Arrange();
};
