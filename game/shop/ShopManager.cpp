#include "game/shop/ShopManager.h"

#include "engine/Prefs.h"
#include "engine/Tween.h"
#include "game/levels/LevelManager.h"
#include "game/player/CarManager.h"
#include "game/scenery/RoadManager.h"
#include "game/shop/CarPurchase.h"
#include "game/shop/RoadPurchase.h"

namespace {
constexpr float kPageTweenSeconds = 0.2f;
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
        if (!other || other == &page || !other->activeSelf()) continue;
        engine::Ref<engine::GameObject> ref(other);
        engine::Tweens::Scale(*other, {0, 0, 0}, kPageTweenSeconds).SetOnComplete([ref] {
            if (auto* o = ref.get()) o->SetActive(false);
        });
    }
    // A shrink still running on the chosen page would hide it when it completes.
    engine::Tweens::Cancel(page, false);
    page.SetActive(true);
    engine::Tweens::Scale(page, {1, 1, 1}, kPageTweenSeconds);
}

int ShopManager::SetButtonFunction(ButtonFunc buttonFunctionNumber) {
    const int n = static_cast<int>(buttonFunctionNumber);
    if (n >= 1 && n <= 5) return LevelManager::Instance()->MaxStarForLevelType(n - 1);
    return 1000;
}

void ShopManager::RefreshCarShopButtons() {
    shopCarButtons.clear();
    carScratch.clear();
    engine::GameObject* parent = carButtonParent.get();
    if (parent && parent->activeInHierarchy())
        parent->GetComponentsInChildren<CarPurchase>(carScratch, false);
    for (CarPurchase* item : carScratch) {
        if (item->gameObject().activeInHierarchy()) shopCarButtons.emplace_back(item);
    }
    for (auto& item : shopCarButtons) {
        if (CarPurchase* c = item.get()) c->SetImage();
    }
}

void ShopManager::RefreshRoadShopButtons() {
    shopRoadButtons.clear();
    roadScratch.clear();
    engine::GameObject* parent = roadButtonParent.get();
    if (parent && parent->activeInHierarchy())
        parent->GetComponentsInChildren<RoadPurchase>(roadScratch, false);
    for (RoadPurchase* item : roadScratch) {
        if (item->gameObject().activeInHierarchy()) shopRoadButtons.emplace_back(item);
    }
    for (auto& item : shopRoadButtons) {
        if (RoadPurchase* r = item.get()) r->SetImage();
    }
}

void ShopManager::ResetCarPurchase() {
    const int last = CarManager::Instance()->totaCarNumber;
    for (int i = 0; i <= last; ++i) engine::PlayerPrefs::SetInt(CarSaveString + std::to_string(i), 0);
}

void ShopManager::ResetRoadPurchase() {
    const int last = RoadManager::Instance()->totaTrackNumber;
    for (int i = 0; i <= last; ++i) engine::PlayerPrefs::SetInt(RoadSaveString + std::to_string(i), 0);
}

void ShopManager::AdViewStatus(bool canShowAd) {
    if (auto* pack = shopAdObj.get()) pack->SetActive(canShowAd);
}
