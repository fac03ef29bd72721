/*
 * Sets up a carousel card for its level type: an unlocked type shows only the play button, a
 * locked one its price and the buy button. OnShown picks the branch, Set prices the card, and
 * BindBuy attaches the press that hands the price to OnBuyLevel. The screens' `buttonPressed` lock
 * stops both Set and the press.
 */
#include "game/shop/StarPurchase.h"

#include <string>

#include "engine/Routine.h"
#include "game/audio/AudioManager.h"
#include "game/levels/LevelManager.h"
#include "game/ui/ActionManager.h"
#include "game/ui/GameText.h"

void StarPurchase::OnShown() {
    if (LevelManager::Instance()->GetUnlockedLevelType(static_cast<int>(buttonFunctionNumber)) == 1) {
        if (auto* b = button.get()) b->owner().SetShown(false);
        ShowPrice(false);
        if (auto* p = playButton.get()) p->owner().SetShown(true);
        return;
    }
    Set();
}

void StarPurchase::Set() {
    if (ActionManager::Instance()->buttonPressed) return;
    const int price = ShopManager::Instance()->SetButtonFunction(buttonFunctionNumber);
    if (auto* t = priceText.get()) t->text = ui::Count(price);
    ShowPrice(button && button->owner().shownSelf());
    // The click handler reads this field when pressed, so a new price takes effect without binding
    // again.
    itemPrice = price;
    if (auto* p = playButton.get()) p->owner().SetShown(false);
    BindBuy();
}

// The price label sits beside the buy button on the card, so it goes with the button.
void StarPurchase::ShowPrice(bool visible) {
    if (auto* t = priceText.get()) t->owner().SetShown(visible);
}

void StarPurchase::BindBuy() {
    // Set runs on each showing of a locked card; the flag keeps the button at one handler, so one
    // press buys once.
    if (buyBound) return;
    auto* b = button.get();
    // Returns before the flag is set, so a later call can still bind once the button exists.
    if (!b) return;
    buyBound = true;
    b->WhenClicked([this] {
        ActionManager* screens = ActionManager::Instance();
        // A purchase holds the screens' input lock until its level has started.
        if (screens->buttonPressed) return;
        AudioManager* audio = AudioManager::Instance();
        audio->SFXOneShotSound(audio->buttonPress);
        engine::GameObject* from = screens->menuStarImg ? &screens->menuStarImg->owner() : nullptr;
        screens->OnBuyLevel(itemPrice, button.get() ? button->owner().FindOwn<engine::Image>() : nullptr,
                            from, coinToPosition.get(), static_cast<int>(buttonFunctionNumber));
    });
}

engine::Routine StarPurchase::SetForDefaulter() {
    // Takes effect at once, even if the lock ends the routine on the next line; the label follows
    // a second later.
    itemPrice = regularPrice;
    if (ActionManager::Instance()->buttonPressed) co_return;
    co_await engine::WaitSeconds{1.0f};
    if (auto* t = priceText.get()) t->text = ui::Count(regularPrice);
    if (auto* p = playButton.get()) p->owner().SetShown(false);
    BindBuy();
}
