#pragma once
// A game controller's A button on the screens: it presses the primary button of what is shown,
// the first of `primaryButtons` that a tap on its middle would reach (so a panel over the menu
// keeps A off the menu's Play). The directions, B and Start need nothing here: the platform
// sets the arrow keys, the back key and the pause key with them.
#include <string>
#include <vector>

#include "engine/Component.h"

class PadControls : public engine::Component {
public:
    // Names of the buttons A may press, most specific first (set by the scene).
    std::vector<std::string> primaryButtons;

    void Update() override;
    // Presses the primary button shown now; false when none is.
    bool PressPrimary();
};
