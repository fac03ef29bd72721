#pragma once
// The shop panel's three pages (car shop, track shop, bank), the star prices of cars and roads,
// the ownership keys, and the state the bank's rewarded pack shares with the ad result.
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "game/core/Singleton.h"

class BankPurchase;
class CarPurchase;
class RoadPurchase;

class ShopManager : public Singleton<ShopManager> {
public:
    // Registers how ownership merges into a save read late.
    ShopManager();

    enum class ButtonFunc { LevelType1 = 1, LevelType2 = 2, LevelType3 = 3, LevelType4 = 4, LevelType5 = 5 };
    enum class BankPack { OneAd = 5 };

    engine::Scene::Template coinReachEffect;
    engine::Ref<engine::GameObject> coinBunchParent;
    engine::Ref<BankPurchase> bp;
    std::vector<int> carPrice{0, 500, 500, 1000, 1000, 1800, 1800, 2500, 2500, 4000, 4000};
    std::vector<int> trackPrice{0, 0, 500, 500, 500};
    engine::Ref<engine::GameObject> carButtonParent;
    std::vector<engine::Ref<CarPurchase>> shopCarButtons;
    int currentClicked = 0;
    engine::Ref<engine::GameObject> roadButtonParent;
    std::vector<engine::Ref<RoadPurchase>> shopRoadButtons;
    int currentRoadClicked = 0;
    engine::Ref<engine::GameObject> carShop;
    engine::Ref<engine::GameObject> trackShop;
    engine::Ref<engine::GameObject> bank;
    std::string CarSaveString = "Car_";
    std::string RoadSaveString = "Road_";
    bool adSeen = false;
    engine::Ref<engine::GameObject> shopAdObj;

    void OpenCarShop();
    void OpenTrackShop();
    void OpenBank();
    int SetButtonFunction(ButtonFunc buttonFunctionNumber);
    void RefreshCarShopButtons();
    void RefreshRoadShopButtons();
    void ResetCarPurchase();
    void ResetRoadPurchase();
    void AdViewStatus(bool canShowAd);

private:
    void OpenPage(engine::GameObject& page);
    // Scratch lists for the refreshes, kept to avoid reallocating on every click.
    std::vector<CarPurchase*> carScratch;
    std::vector<RoadPurchase*> roadScratch;
};
