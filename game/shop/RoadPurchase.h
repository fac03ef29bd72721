#pragma once
// A road item of the track shop: shows its price or "Select"/"Selected", buys the road with stars
// or selects it once owned; the selected road picks the roadside props.
#include "game/shop/CatalogueItem.h"

class RoadPurchase : public CatalogueItem {
public:
    int roadNumber = 0;

    RoadPurchase();

    int RoadPrice() { return Price(); }
    int GetRoadSaveStatus() { return SaveStatus(); }
    void SaveRoadPurchase() { SavePurchase(); }
    void SetRoadProperties() { SetProperties(); }
    void BuyRoad() { Buy(); }

private:
    int Number() const override { return roadNumber; }
};
