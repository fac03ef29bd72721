#pragma once
// Turns the menu's level-type scroll view into a paged carousel: each drag moves one card, the
// view then glides to the card, and the card it settles on is the level type Play starts.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Ui.h"

class ScrollRectSnap : public engine::Component {
public:
    std::vector<float> points;
    int currentType = 0;
    int screens = 1;
    float stepSize = 0;
    int scrollSpeed = 50;
    engine::Ref<engine::ScrollView> scroll;
    bool LerpH = false;
    float targetH = 0;
    bool snapInH = true;
    bool LerpV = false;
    float targetV = 0;
    bool snapInV = true;
    int currentPoint = 0;
    int nextPoint = 0;

    void Start() override;
    void OnShown() override;
    void Update() override;

    // Bound to the scroll view's drag and end-of-drag events.
    void OnDrag();
    void DragEnd();

    int NextPosition();
    int FindNearest(float f, const std::vector<float>& array);
    int SelectedPosition();

private:
    engine::Routine MenuShown();
};
