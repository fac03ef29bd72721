// Empty until the shop lands (left out of the build once game/shop/ShopManager.cpp exists).
#include "game/shop/ShopManager.h"

void ShopManager::ResetCarPurchase() {}
void ShopManager::ResetRoadPurchase() {}
