#include "game/shop/RoadPurchase.h"

#include <string>

#include "engine/Math.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "game/audio/AudioManager.h"
#include "game/levels/LevelManager.h"
#include "game/scenery/PropManager.h"
#include "game/scenery/RoadManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/shop/ShopManager.h"
#include "game/ui/ActionManager.h"

namespace {

int SelectedPropNumber() {
    return engine::PlayerPrefs::GetInt(PropManager::Instance()->SelectedTrackProp, 1);
}

}  // namespace

void RoadPurchase::OnEnable() {
    ShopManager* shop = ShopManager::Instance();
    if (roadNumber == 0) engine::PlayerPrefs::SetInt(shop->RoadSaveString + std::to_string(roadNumber), 1);
    shop->RefreshRoadShopButtons();
    shop->currentRoadClicked = SelectedPropNumber();
    if (auto* cover = spriteButtonCover.get()) cover->SetActive(roadNumber != shop->currentRoadClicked);
    SetRoadProperties();
}

int RoadPurchase::RoadPrice() {
    const auto& prices = ShopManager::Instance()->trackPrice;
    return roadNumber >= 0 && roadNumber < static_cast<int>(prices.size()) ? prices[roadNumber] : 0;
}

int RoadPurchase::GetRoadSaveStatus() {
    return engine::PlayerPrefs::GetInt(ShopManager::Instance()->RoadSaveString + std::to_string(roadNumber),
                                       0);
}

void RoadPurchase::SaveRoadPurchase() {
    engine::PlayerPrefs::SetInt(ShopManager::Instance()->RoadSaveString + std::to_string(roadNumber), 1);
}

void RoadPurchase::SetRoadProperties() {
    if (auto* label = buttonCost.get()) {
        if (Owned()) {
            label->text = SelectedPropNumber() == roadNumber ? "Selected" : "Select";
        } else {
            label->text = std::to_string(RoadPrice());
        }
    }
    SetImage();
}

void RoadPurchase::SetImage() {
    if (auto* image = buttonImage.get()) {
        if (!Owned()) {
            image->sprite = notBought;
        } else {
            image->sprite = SelectedPropNumber() == roadNumber ? selected : bought;
        }
    }
    if (auto* cover = spriteButtonCover.get()) {
        cover->SetActive(roadNumber != ShopManager::Instance()->currentRoadClicked);
    }
}

void RoadPurchase::OnClick() {
    ShopManager* shop = ShopManager::Instance();
    shop->currentRoadClicked = roadNumber;
    AnalyticsManager::Instance()->RoadClickedToBuy(std::to_string(roadNumber), RoadPrice());
    SetRoadProperties();
    SetButtonFunction();
    shop->RefreshRoadShopButtons();
}

void RoadPurchase::SetButtonFunction() {
    auto* b = button.get();
    if (!b) return;
    // One binding however often the item is clicked, so one press buys once.
    b->RemoveAllListeners();
    b->AddListener([this] { BuyRoad(); });
}

void RoadPurchase::BuyRoad() {
    ShopManager* shop = ShopManager::Instance();
    shop->currentRoadClicked = roadNumber;
    if (!Owned()) {
        LevelManager* levels = LevelManager::Instance();
        const int price = RoadPrice();
        const int old = levels->GetStars();
        if (old < price) {
            ActionManager::Instance()->ShowLowCoinPopUp();
        } else {
            const int now = old - price;
            UpdateStarStatus(0, now, old);
            levels->SetTotalStar(now);
            AudioManager* audio = AudioManager::Instance();
            audio->SFXOneShotSound(audio->carRoadPurchased);
            engine::PlayerPrefs::SetInt(PropManager::Instance()->SelectedTrackProp, roadNumber);
            AnalyticsManager::Instance()->RoadBought(std::to_string(roadNumber), price);
            SetRoadProperties();
            SaveRoadPurchase();
        }
    } else if (engine::PlayerPrefs::GetInt(RoadManager::Instance()->SelectedTrack, 0) != roadNumber) {
        // Compared with the conveyor's road key, which normal play never writes.
        engine::PlayerPrefs::SetInt(PropManager::Instance()->SelectedTrackProp, roadNumber);
        SetRoadProperties();
    }
    shop->RefreshRoadShopButtons();
}

void RoadPurchase::UpdateStarStatus(int numberToChange, int to, int from) {
    StartRoutine(StarValueLerp(ActionManager::Instance()->storeCoinText, static_cast<float>(numberToChange),
                               static_cast<float>(from), static_cast<float>(to), 0.5f, 1.0f));
}

engine::Routine RoadPurchase::StarValueLerp(engine::Ref<engine::Text> textToChange, float changeThisValue,
                                            float start, float end, float time, float speed) {
    float i = 0;
    const float rate = speed / time;
    for (;;) {
        i += engine::Time::deltaTime() * rate;
        changeThisValue = engine::Mathf::Lerp(start, end, engine::Mathf::Clamp01(i));
        if (auto* t = textToChange.get()) t->text = std::to_string(static_cast<int>(changeThisValue));
        co_await engine::WaitFrame{};
        if (i >= 1) break;
    }
    SetRoadProperties();
    SetButtonFunction();
    const int stars = LevelManager::Instance()->GetStars();
    if (auto* t = textToChange.get()) t->text = std::to_string(stars);
    if (auto* t = ActionManager::Instance()->totalStarCountText.get()) t->text = std::to_string(stars);
}
