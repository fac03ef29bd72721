// In-game feedback of ActionManager: the flying-star pool, the star counter, the menu's star
// total, the crash alert, the license flash, the streak pulse and the level-end headlines. The
// work is HudFeedback's; the screen controller keeps the calls and the fields.
#include <string>

#include "engine/Scene.h"
#include "game/ui/ActionManager.h"
#include "game/ui/UiHelpers.h"

using engine::GameObject;
using ui::SetText;

void ActionManager::CreateStarPool() {
    hud_.CreateStarPool();
}

GameObject* ActionManager::GetPooledStar() {
    return hud_.GetPooledStar();
}

void ActionManager::ResetPooledStars() {
    hud_.ResetPooledStars();
}

void ActionManager::UpdateCoinStatus() {
    hud_.UpdateCoinStatus();
}

void ActionManager::CoinUiToUi(GameObject* fromPosition, GameObject* toPosition) {
    hud_.CoinUiToUi(fromPosition, toPosition);
}

void ActionManager::SetStars() {
    hud_.SetStars();
}

void ActionManager::OnStarAccountChanged(const StarAccount::Change& change) {
    // Purchases, the bank and the level-end count move their labels from the old total to the new
    // themselves; a merged save has no animation, so the totals shown move by what it brought.
    if (change.cause != StarAccount::Cause::Merged) return;
    totalGameStar += change.after - change.before;
    SetText(totalStarText, std::to_string(totalGameStar));
    if (engine::GameObject* shop = ShopPanel.get(); shop && shop->shownInTree())
        SetText(storeCoinText, std::to_string(change.after));
}

void ActionManager::ShowAlertCanvas(bool accident) {
    hud_.ShowAlertCanvas(accident);
}

void ActionManager::LicenseCollectEffectCanvas(bool starCollected) {
    hud_.LicenseCollectEffectCanvas(starCollected);
}

void ActionManager::ScaleStreakText(bool streakGot) {
    hud_.ScaleStreakText(streakGot);
}

void ActionManager::StreakMissed(engine::Ref<engine::Image> image) {
    hud_.StreakMissed(std::move(image));
}

std::string ActionManager::RandomPraiseText() {
    return hud_.RandomPraiseText();
}

std::string ActionManager::RandomLoseText() {
    return hud_.RandomLoseText();
}
