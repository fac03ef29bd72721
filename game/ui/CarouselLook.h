#pragma once
// What the menu's level-type carousel shows besides the cards themselves: a row of page dots
// with the chosen level type lit, and a dark lock cover over each card that is still for sale.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ui.h"

// On the dots' row: dot i stands for level type i + 1.
class CarouselDots : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> dots;
    engine::Color lit{1, 1, 1, 1};
    engine::Color unlit{1, 1, 1, 0.35f};

    void OnShown() override;
    void Update() override;

private:
    void Show(int levelType);
    int shown = -1;
};

// On a card: the cover is up exactly while the card's buy button is (the shop's level-type item
// switches that button when the card is shown and after a purchase).
class LockedCardCover : public engine::Component {
public:
    engine::Ref<engine::GameObject> buyButton;
    engine::Ref<engine::GameObject> cover;

    void AfterUpdate() override;
};
