#pragma once
// A road item of the track shop: shows its price or "Select"/"Selected", buys the road with stars
// or selects it once owned; the selected road picks the roadside props.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/Ui.h"

class RoadPurchase : public engine::Component {
public:
    int roadNumber = 0;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> buttonCost;
    engine::Ref<engine::Image> buttonImage;
    engine::SpriteId notBought = 0;
    engine::SpriteId bought = 0;
    engine::SpriteId selected = 0;
    engine::Ref<engine::GameObject> spriteButtonCover;

    void OnEnable() override;

    int RoadPrice();
    int GetRoadSaveStatus();
    void SaveRoadPurchase();
    void SetRoadProperties();
    void SetImage();
    void OnClick();
    void SetButtonFunction();
    void BuyRoad();
    void UpdateStarStatus(int numberToChange, int to, int from);
    engine::Routine StarValueLerp(engine::Ref<engine::Text> textToChange, float changeThisValue, float start,
                                  float end, float time, float speed);

private:
    bool Owned() { return GetRoadSaveStatus() == 1; }
};
