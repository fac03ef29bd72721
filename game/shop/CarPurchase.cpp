/*
 * Fills the rule table that points the shared purchase flow at the car shop's prices, keys,
 * refresh and analytics, and hands it to CatalogueItem.
 */
#include "game/shop/CarPurchase.h"

#include <string>

#include "engine/Prefs.h"
#include "game/player/CarManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/shop/ShopManager.h"

namespace {

const std::string& SelectedCarKey() {
    return CarManager::Instance()->SelectedCar;
}

int SelectedCarNumber() {
    return engine::Store::GetInt(SelectedCarKey(), 1);
}

// CatalogueItem keeps only a reference to this table, so it must outlive every car item; namespace
// scope gives it that lifetime.
constexpr CatalogueRules kCarRules{
    .ownedFromStart = 1,  // the car every player starts with
    .prices = &ShopManager::carPrice,
    .ownershipPrefix = &ShopManager::CarSaveString,
    .current = &ShopManager::currentClicked,
    .refresh = &ShopManager::RefreshCarShopButtons,
    .selectionKey = SelectedCarKey,
    .selectedForPress = SelectedCarNumber,
    .clicked = &AnalyticsManager::CarClickedToBuy,
    .bought = &AnalyticsManager::CarBought,
    .storesTotalBeforeSound = false,
    .savesWhenCounted = true,
};

}  // namespace

CarPurchase::CarPurchase() : CatalogueItem(kCarRules) {}
