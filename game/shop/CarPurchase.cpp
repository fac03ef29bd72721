#include "game/shop/CarPurchase.h"

#include <string>

#include "engine/Math.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "game/audio/AudioManager.h"
#include "game/levels/LevelManager.h"
#include "game/player/CarManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/shop/ShopManager.h"
#include "game/ui/ActionManager.h"

namespace {

int SelectedCarNumber() {
    return engine::PlayerPrefs::GetInt(CarManager::Instance()->SelectedCar, 1);
}

}  // namespace

void CarPurchase::OnEnable() {
    ShopManager* shop = ShopManager::Instance();
    // Car 1 is the car every player starts with.
    if (carNumber == 1) engine::PlayerPrefs::SetInt(shop->CarSaveString + std::to_string(carNumber), 1);
    shop->RefreshCarShopButtons();
    shop->currentClicked = SelectedCarNumber();
    if (auto* cover = spriteButtonCover.get()) cover->SetActive(carNumber != shop->currentClicked);
    SetCarProperties();
}

int CarPurchase::CarPrice() {
    const auto& prices = ShopManager::Instance()->carPrice;
    return carNumber >= 0 && carNumber < static_cast<int>(prices.size()) ? prices[carNumber] : 0;
}

int CarPurchase::GetCarSaveStatus() {
    return engine::PlayerPrefs::GetInt(ShopManager::Instance()->CarSaveString + std::to_string(carNumber), 0);
}

void CarPurchase::SaveCarPurchase() {
    engine::PlayerPrefs::SetInt(ShopManager::Instance()->CarSaveString + std::to_string(carNumber), 1);
}

void CarPurchase::SetCarProperties() {
    if (auto* label = buttonCost.get()) {
        if (Owned()) {
            label->text = SelectedCarNumber() == carNumber ? "Selected" : "Select";
        } else {
            label->text = std::to_string(CarPrice());
        }
    }
    SetImage();
}

void CarPurchase::SetImage() {
    if (auto* image = buttonImage.get()) {
        if (!Owned()) {
            image->sprite = notBought;
        } else {
            image->sprite = SelectedCarNumber() == carNumber ? selected : bought;
        }
    }
    if (auto* cover = spriteButtonCover.get())
        cover->SetActive(carNumber != ShopManager::Instance()->currentClicked);
}

void CarPurchase::OnClick() {
    ShopManager* shop = ShopManager::Instance();
    shop->currentClicked = carNumber;
    AnalyticsManager::Instance()->CarClickedToBuy(std::to_string(carNumber), CarPrice());
    SetCarProperties();
    SetButtonFunction();
    shop->RefreshCarShopButtons();
}

void CarPurchase::SetButtonFunction() {
    auto* b = button.get();
    if (!b) return;
    // One binding however often the item is clicked, so one press buys once.
    b->RemoveAllListeners();
    b->AddListener([this] { BuyCar(); });
}

void CarPurchase::BuyCar() {
    ShopManager* shop = ShopManager::Instance();
    shop->currentClicked = carNumber;
    if (!Owned()) {
        LevelManager* levels = LevelManager::Instance();
        const int price = CarPrice();
        const int old = levels->GetStars();
        if (old < price) {
            ActionManager::Instance()->ShowLowCoinPopUp();
        } else {
            const int now = old - price;
            UpdateStarStatus(0, now, old);
            AudioManager* audio = AudioManager::Instance();
            audio->SFXOneShotSound(audio->carRoadPurchased);
            engine::PlayerPrefs::SetInt(CarManager::Instance()->SelectedCar, carNumber);
            AnalyticsManager::Instance()->CarBought(std::to_string(carNumber), price);
            levels->SetTotalStar(now);
            SetCarProperties();
            SaveCarPurchase();
        }
    } else if (SelectedCarNumber() != carNumber) {
        engine::PlayerPrefs::SetInt(CarManager::Instance()->SelectedCar, carNumber);
        SetCarProperties();
    }
    shop->RefreshCarShopButtons();
}

void CarPurchase::UpdateStarStatus(int numberToChange, int to, int from) {
    StartRoutine(StarValueLerp(ActionManager::Instance()->storeCoinText, static_cast<float>(numberToChange),
                               static_cast<float>(from), static_cast<float>(to), 0.5f, 1.0f));
}

engine::Routine CarPurchase::StarValueLerp(engine::Ref<engine::Text> textToChange, float changeThisValue,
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
    SetCarProperties();
    SaveCarPurchase();
    const int stars = LevelManager::Instance()->GetStars();
    if (auto* t = textToChange.get()) t->text = std::to_string(stars);
    if (auto* t = ActionManager::Instance()->totalStarCountText.get()) t->text = std::to_string(stars);
}
