#pragma once
// Marks the shop's open page on its tab: the open tab is lit and raised, the others are pale and
// sit back. The open page is the shown one at the largest scale (a page switch grows one page
// while it shrinks the others).
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ui.h"

class ShopTabs : public engine::Component {
public:
    struct Tab {
        engine::Ref<engine::Image> face;
        engine::Ref<engine::Text> caption;
        engine::Ref<engine::GameObject> page;
    };
    std::vector<Tab> tabs;
    engine::Color openFace{}, openText{}, closedFace{}, closedText{};

    void AfterUpdate() override;
    // The index of the open page's tab, or -1 when no page shows.
    int OpenTab() const;
};
