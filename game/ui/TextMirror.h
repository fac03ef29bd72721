#pragma once
// Shows another label's text: a second place for a number that code writes in one place.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Ui.h"

class TextMirror : public engine::Component {
public:
    engine::Ref<engine::Text> source;
    engine::Ref<engine::Text> target;

    void AfterUpdate() override;
};
