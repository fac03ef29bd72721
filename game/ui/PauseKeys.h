#pragma once
// Sits on the object that keeps running while the game is paused and hands the screens the
// frame's pause input (ActionManager::PauseStatus), paused or not.
#include "engine/Component.h"

class PauseKeys : public engine::Component {
public:
    void Update() override;
};
