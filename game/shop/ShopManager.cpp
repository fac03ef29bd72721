/*
 * Switches between the shop's pages by scaling them, redraws the items of the car and track pages,
 * and answers what a level type costs to unlock. The three Open methods share OpenPage, which
 * shrinks the others away while the chosen one grows. The refreshes search the tree anew each
 * time, so items need not register themselves.
 */
#include "game/shop/ShopManager.h"

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Tween.h"
#include "game/levels/LevelManager.h"
#include "game/player/CarManager.h"
#include "game/scenery/RoadManager.h"
#include "game/shop/CarPurchase.h"
#include "game/shop/RoadPurchase.h"

namespace {
constexpr float kPageTweenSeconds = 0.2f;

// Keeps the items of the active objects under `parent` (inactive ones are skipped) and updates
// their labels, pictures and covers, in order.
template <class Item>
void RefreshItems(engine::GameObject* parent, std::vector<engine::Ref<Item>>& found,
                  std::vector<Item*>& scratch) {
    found.clear();
    scratch.clear();
    // With the parent hidden the list stays empty and nothing is redrawn; items catch up through
    // OnShown when their page opens.
    if (parent && parent->shownInTree()) parent->FindAllBelow<Item>(scratch, false);
    for (Item* item : scratch) {
        if (item->owner().shownInTree()) found.emplace_back(item);
    }
    for (auto& item : found) {
        if (Item* i = item.get()) i->ShowState();
    }
}
}  // namespace

ShopManager::ShopManager() {
    // A car or road bought stays bought when a save read late is merged with this run.
    if (engine::Engine* running = engine::Engine::Current()) {
        // Ownership is stored as 0 or 1, so the higher value keeps a purchase known to either
        // side.
        running->prefs().SetMergeRuleForPrefix(CarSaveString, engine::MergeRule::Highest);
        running->prefs().SetMergeRuleForPrefix(RoadSaveString, engine::MergeRule::Highest);
    }
}

void ShopManager::OpenCarShop() {
    OpenPage(*carShop.get());
}
void ShopManager::OpenTrackShop() {
    OpenPage(*trackShop.get());
}
void ShopManager::OpenBank() {
    OpenPage(*bank.get());
}

void ShopManager::OpenPage(engine::GameObject& page) {
    for (engine::GameObject* other : {carShop.get(), trackShop.get(), bank.get()}) {
        if (!other || other == &page || !other->shownSelf()) continue;
        // The shrink ends later, so its callback holds a handle and looks the page up again
        // instead of keeping a raw pointer.
        engine::Ref<engine::GameObject> ref(other);
        engine::Tweens::ToScale(*other, {0, 0, 0}, kPageTweenSeconds).Then([ref] {
            if (auto* o = ref.get()) o->SetShown(false);
        });
    }
    // A shrink still running on the chosen page would hide it when it completes.
    engine::Tweens::Stop(page, false);
    page.SetShown(true);
    engine::Tweens::ToScale(page, {1, 1, 1}, kPageTweenSeconds);
}

int ShopManager::SetButtonFunction(ButtonFunc buttonFunctionNumber) {
    const int n = static_cast<int>(buttonFunctionNumber);
    if (n >= LevelType::First && n <= LevelType::Last)
        return LevelManager::Instance()->MaxStarForLevelType(n - 1);
    return 1000;
}

void ShopManager::RefreshCarShopButtons() {
    RefreshItems(carButtonParent.get(), shopCarButtons, carScratch);
}

void ShopManager::RefreshRoadShopButtons() {
    RefreshItems(roadButtonParent.get(), shopRoadButtons, roadScratch);
}

void ShopManager::ResetCarPurchase() {
    const int last = CarManager::Instance()->totaCarNumber;
    // The last number is included: a total of 10 clears keys 0 to 10. The stored selection is left
    // as it is.
    for (int i = 0; i <= last; ++i) engine::Store::SetInt(CarSaveString + std::to_string(i), 0);
}

void ShopManager::ResetRoadPurchase() {
    const int last = RoadManager::Instance()->totaTrackNumber;
    for (int i = 0; i <= last; ++i) engine::Store::SetInt(RoadSaveString + std::to_string(i), 0);
}

void ShopManager::AdViewStatus(bool canShowAd) {
    if (auto* pack = shopAdObj.get()) pack->SetShown(canShowAd);
}
