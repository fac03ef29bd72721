#pragma once
// A pack of the bank. The rewarded pack pays stars for a watched ad: the total is stored at
// once, then a star bunch flies to the shop's star label, which counts up, and the pack folds.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/shop/ShopManager.h"

class BankPurchase : public engine::Component {
public:
    ShopManager::BankPack bankPack = ShopManager::BankPack::OneAd;
    engine::Scene::Template bunchOfCoinSpawn;
    engine::Ref<engine::GameObject> spawnedCoin;
    engine::Ref<engine::GameObject> spawnPoint;
    engine::Ref<engine::GameObject> reachPoint;
    engine::Ref<engine::Button> buyButton;
    int currentCoinValue = 0;

    void OnShown() override;
    void OnHidden() override;

    void SetButton();
    void GiveCoin(int starsEarned);
    void MoveMe(engine::GameObject* spawnedCoin);
    void UpdateStarStatus(int numberToChange, int to, int from);
    engine::Routine StarValueLerp(engine::Ref<engine::Text> textToChange, float changeThisValue, float start,
                                  float end, float time, float speed);
    void AdButtonDisable(bool enable);

private:
    void RestoreCloseButton(bool animate);
    engine::Vec3 FlightTarget(engine::GameObject& bunch);
    bool buttonBound = false;
};
