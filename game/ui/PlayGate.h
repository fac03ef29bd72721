#pragma once
// Keeps the menu's Play button usable only while the carousel shows a level type the player may
// play: the first one, which is free, or one that has been unlocked with stars.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Ui.h"

class PlayGate : public engine::Component {
public:
    engine::Ref<engine::Button> button;

    void OnShown() override;
    void Update() override;

    bool Playable(int levelType) const;

private:
    void Refresh();
    int shownType = -1;
};
