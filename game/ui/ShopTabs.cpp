/*
 * Lights one tab by looking at the pages themselves: OpenTab finds the shown page with the largest
 * x scale, and AfterUpdate paints each tab as open or closed from that index, with -1 matching
 * none.
 */
#include "game/ui/ShopTabs.h"

int ShopTabs::OpenTab() const {
    int open = -1;
    float largest = 0;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const engine::GameObject* page = tabs[i].page.get();
        if (page == nullptr || !page->shownSelf()) continue;
        const float scale = page->transform().localScale().x;
        // `open < 0` takes the first shown page even at scale 0; equal scales keep the earlier
        // tab.
        if (open < 0 || scale > largest) {
            open = static_cast<int>(i);
            largest = scale;
        }
    }
    return open;
}

void ShopTabs::AfterUpdate() {
    const int open = OpenTab();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const bool lit = static_cast<int>(i) == open;
        if (engine::Image* face = tabs[i].face.get()) {
            face->color = lit ? openFace : closedFace;
            const float s = lit ? 1.03f : 0.94f;
            face->transform().SetLocalScale({s, s, 1});
        }
        if (engine::Text* caption = tabs[i].caption.get()) caption->color = lit ? openText : closedText;
    }
}
