#include "game/shop/RoadPurchase.h"

#include <string>

#include "engine/Prefs.h"
#include "game/scenery/PropManager.h"
#include "game/scenery/RoadManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/shop/ShopManager.h"

namespace {

const std::string& SelectedPropKey() {
    return PropManager::Instance()->SelectedTrackProp;
}

// Pressing an owned road compares with the conveyor's road key, which normal play never writes.
int SelectedConveyorRoad() {
    return engine::Store::GetInt(RoadManager::Instance()->SelectedTrack, 0);
}

constexpr CatalogueRules kRoadRules{
    .ownedFromStart = 1,  // the road every player starts on is theirs
    .prices = &ShopManager::trackPrice,
    .ownershipPrefix = &ShopManager::RoadSaveString,
    .current = &ShopManager::currentRoadClicked,
    .refresh = &ShopManager::RefreshRoadShopButtons,
    .selectionKey = SelectedPropKey,
    .selectedForPress = SelectedConveyorRoad,
    .clicked = &AnalyticsManager::RoadClickedToBuy,
    .bought = &AnalyticsManager::RoadBought,
    .storesTotalBeforeSound = true,
    .savesWhenCounted = false,
};

}  // namespace

RoadPurchase::RoadPurchase() : CatalogueItem(kRoadRules) {}
