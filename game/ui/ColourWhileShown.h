#pragma once
// Gives a label one colour while another object shows and another while it does not: a name that
// lies on a shop item's card, light on the darkening cover and dark on the bright bare card.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ui.h"

class ColourWhileShown : public engine::Component {
public:
    engine::Ref<engine::GameObject> watched;
    engine::Ref<engine::Text> label;
    engine::Color whileShown{1, 1, 1, 1};
    engine::Color whileHidden{0, 0, 0, 1};

    void AfterUpdate() override;
};
