#pragma once
// A car item of the car shop: shows its price or "Select"/"Selected", buys the car with stars
// or selects it once owned.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/Ui.h"

class CarPurchase : public engine::Component {
public:
    int carNumber = 0;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> buttonCost;
    engine::Ref<engine::Image> buttonImage;
    engine::SpriteId notBought = 0;
    engine::SpriteId bought = 0;
    engine::SpriteId selected = 0;
    engine::Ref<engine::GameObject> spriteButtonCover;

    void OnEnable() override;

    int CarPrice();
    int GetCarSaveStatus();
    void SaveCarPurchase();
    void SetCarProperties();
    void SetImage();
    void OnClick();
    void SetButtonFunction();
    void BuyCar();
    void UpdateStarStatus(int numberToChange, int to, int from);
    engine::Routine StarValueLerp(engine::Ref<engine::Text> textToChange, float changeThisValue, float start,
                                  float end, float time, float speed);

private:
    bool Owned() { return GetCarSaveStatus() == 1; }
};
