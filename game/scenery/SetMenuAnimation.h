#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Render.h"

// Fires the menu animator's trigger for its level type each time it is activated.
class SetMenuAnimation : public engine::Component {
public:
    enum class AnimName { Type1 = 0, Type2 = 1, Type3 = 2, Type4 = 3, type5 = 4 };

    engine::Ref<engine::StatePlayer> menuAnim;
    AnimName animName = AnimName::Type1;

    void OnShown() override;
    void SetAniamtion();
};
