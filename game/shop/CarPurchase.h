#pragma once
// A car item of the car shop: shows its price or "Select"/"Selected", buys the car with stars
// or selects it once owned.
#include "game/shop/CatalogueItem.h"

class CarPurchase : public CatalogueItem {
public:
    int carNumber = 0;

    CarPurchase();

    int CarPrice() { return Price(); }
    int GetCarSaveStatus() { return SaveStatus(); }
    void SaveCarPurchase() { SavePurchase(); }
    void SetCarProperties() { SetProperties(); }
    void BuyCar() { Buy(); }

private:
    int Number() const override { return carNumber; }
};
