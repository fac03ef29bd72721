#pragma once
// The level-type item of a carousel card: a buy button with the unlock price while the level
// type is locked, the card's play button once it is unlocked.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Ui.h"
#include "game/shop/ShopManager.h"

class StarPurchase : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::GameObject> coinToPosition;
    engine::Ref<engine::Text> priceText;
    int itemPrice = 0;
    ShopManager::ButtonFunc buttonFunctionNumber = ShopManager::ButtonFunc::LevelType1;
    const int regularPrice = 60;

    void OnShown() override;

    void Set();
    engine::Routine SetForDefaulter();

private:
    void BindBuy();
    void ShowPrice(bool visible);
    bool buyBound = false;
};
