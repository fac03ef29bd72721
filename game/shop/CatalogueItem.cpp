/*
 * Runs one buy-or-select flow for cars and roads alike, reaching the keys, prices, analytics calls
 * and current-item field through the pointers in `rules_`. OnShown settles the default ownership
 * and binds the button; a press goes to Buy, which asks for more stars, pays and stores, or just
 * moves the selection, then refreshes the page so the sibling items redraw. Ownership and
 * selection live in the store, so labels and pictures are read from there on each redraw.
 */
#include "game/shop/CatalogueItem.h"

#include "engine/Prefs.h"
#include "game/audio/AudioManager.h"
#include "game/levels/LevelManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/shop/ShopManager.h"
#include "game/shop/StarCounter.h"
#include "game/ui/ActionManager.h"
#include "game/ui/GameText.h"

void CatalogueItem::OnShown() {
    ShopManager* shop = ShopManager::Instance();
    // Written before the refresh and SetProperties, since both read the ownership back to choose
    // label and picture.
    if (Number() == rules_.ownedFromStart) engine::Store::SetInt(OwnershipKey(), 1);
    (shop->*rules_.refresh)();
    // Goes back to the stored selection, dropping an item that was only clicked. The cover tests
    // read this field, so it is set before them.
    shop->*rules_.current = SelectedNumber();
    if (auto* cover = spriteButtonCover.get()) cover->SetShown(Number() != shop->*rules_.current);
    SetProperties();
    // A tap on the price buys (or asks for stars) at once, without a tap on the card first.
    SetButtonFunction();
}

void CatalogueItem::ShowState() {
    SetProperties();
}

int CatalogueItem::Price() {
    const std::vector<int>& prices = ShopManager::Instance()->*rules_.prices;
    const int n = Number();
    // The item number is the index: with five prices, 4 is the last one read from the list and 5
    // gives 0.
    return n >= 0 && n < static_cast<int>(prices.size()) ? prices[n] : 0;
}

int CatalogueItem::SaveStatus() {
    return engine::Store::GetInt(OwnershipKey(), 0);
}

void CatalogueItem::SavePurchase() {
    engine::Store::SetInt(OwnershipKey(), 1);
}

void CatalogueItem::SetProperties() {
    if (auto* label = buttonCost.get()) {
        if (Owned()) {
            label->text = SelectedNumber() == Number() ? ui::Tr("Selected") : ui::Tr("Select");
        } else {
            label->text = ui::Count(Price());
        }
    }
    SetImage();
}

void CatalogueItem::SetImage() {
    if (auto* image = buttonImage.get()) {
        if (!Owned()) {
            image->sprite = notBought;
        } else {
            image->sprite = SelectedNumber() == Number() ? selected : bought;
        }
    }
    // Follows the current item, not the stored selection: an item pressed but not affordable loses
    // its cover while its label still shows the price.
    if (auto* cover = spriteButtonCover.get())
        cover->SetShown(Number() != ShopManager::Instance()->*rules_.current);
}

void CatalogueItem::OnClick() {
    ShopManager* shop = ShopManager::Instance();
    shop->*rules_.current = Number();
    (AnalyticsManager::Instance()->*rules_.clicked)(std::to_string(Number()), Price());
    SetProperties();
    SetButtonFunction();
    (shop->*rules_.refresh)();
}

void CatalogueItem::SetButtonFunction() {
    auto* b = button.get();
    if (!b) return;
    // One binding however often the item is clicked, so one press buys once.
    b->ClearClickActions();
    b->WhenClicked([this] { Buy(); });
}

void CatalogueItem::Buy() {
    ShopManager* shop = ShopManager::Instance();
    const int number = Number();
    shop->*rules_.current = number;
    if (!Owned()) {
        LevelManager* levels = LevelManager::Instance();
        const int price = Price();
        const int old = levels->GetStars();
        // Having exactly the price is enough: 500 stars buy an item of 500 and leave 0.
        if (old < price) {
            ActionManager::Instance()->ShowLowCoinPopUp();
        } else {
            // The new total, the ownership and the selection reach the file together or not at all.
            engine::Store::Batch batch;
            const int now = old - price;
            // The target comes before the origin: with 1200 stars and a price of 500 the label
            // runs from 1200 down to 700. This only animates; Spend changes the account.
            UpdateStarStatus(0, now, old);
            if (rules_.storesTotalBeforeSound) levels->stars().Spend(price);
            AudioManager* audio = AudioManager::Instance();
            audio->SFXOneShotSound(audio->carRoadPurchased);
            engine::Store::SetInt(rules_.selectionKey(), number);
            (AnalyticsManager::Instance()->*rules_.bought)(std::to_string(number), price);
            if (!rules_.storesTotalBeforeSound) levels->stars().Spend(price);
            SetProperties();
            SavePurchase();
        }
    } else if (rules_.selectedForPress() != number) {
        engine::Store::SetInt(rules_.selectionKey(), number);
        SetProperties();
    }
    (shop->*rules_.refresh)();
}

void CatalogueItem::UpdateStarStatus(int numberToChange, int to, int from) {
    // Swaps the pair into start and end. Speed 1 over time 0.5 covers the way twice a second, so
    // the count lasts about half a second.
    StartRoutine(StarValueLerp(ActionManager::Instance()->storeCoinText, static_cast<float>(numberToChange),
                               static_cast<float>(from), static_cast<float>(to), 0.5f, 1.0f));
}

engine::Routine CatalogueItem::StarValueLerp(engine::Ref<engine::Text> textToChange, float changeThisValue,
                                             float start, float end, float time, float speed) {
    co_await starcount::Count(textToChange, changeThisValue, start, end, time, speed);
    SetProperties();
    if (rules_.savesWhenCounted) {
        SavePurchase();
    } else {
        SetButtonFunction();
    }
    // Comes last so that the account's own total replaces the counted number, even if stars
    // changed meanwhile.
    starcount::ShowAccount(textToChange);
}

int CatalogueItem::SelectedNumber() const {
    return engine::Store::GetInt(rules_.selectionKey(), 1);
}

std::string CatalogueItem::OwnershipKey() const {
    return ShopManager::Instance()->*rules_.ownershipPrefix + std::to_string(Number());
}
