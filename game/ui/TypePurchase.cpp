/*
 * Reads and writes the star total, the type unlocks and the guide flag of a level-type purchase
 * through the LevelManager; the caller decides when each step runs.
 */
#include "game/ui/TypePurchase.h"

#include "engine/Prefs.h"
#include "game/levels/LevelManager.h"
#include "game/shop/StarPurchase.h"

int TypePurchase::Balance() const {
    return LevelManager::Instance()->TotalStarsCollected;
}

void TypePurchase::Charge(int balance, int amount, int levelType) {
    LevelManager* levels = LevelManager::Instance();
    engine::Store::Batch batch;  // charged and unlocked together, or neither
    // The total comes from the caller's `balance` and `amount` is not checked against it here: 50
    // less 20 stores 30.
    levels->SetTotalStar(balance - amount);
    levels->SaveUnlockedLevelType(levelType, 1);
}

void TypePurchase::Completed() {
    LevelManager::Instance()->SaveLevelTypePurchaseTut(1);
}

bool TypePurchase::DefaulterChosen() const {
    return LevelManager::Instance()->levelType == LevelType::Defaulter;
}

bool TypePurchase::DefaulterUnlocked() const {
    return LevelManager::Instance()->GetUnlockedLevelType(LevelType::Defaulter) == 1;
}

StarPurchase* TypePurchase::DefaulterCard() const {
    return defaulter_.get();
}
