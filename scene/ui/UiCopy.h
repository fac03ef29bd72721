#pragma once
// The game's own words on the screens.
#include <string>
#include <vector>

#include "engine/Messages.h"
#include "game/ui/GameText.h"

namespace scene::ui {
// Labels built with a message keep it in the player's language.
using ::ui::Translate;
using ::ui::TranslateCaption;
}  // namespace scene::ui

// Each text is its message id: the catalogues in po/ translate it where it is shown.
namespace scene::ui::copy {

inline std::vector<std::string> Praise() {
    return {N_("Awesome!"),     N_("Smooth Driving!"), N_("Nailed It!"),  N_("Great Reflexes!"),
            N_("Road Master!"), N_("Perfect Run!"),    N_("Unstoppable!")};
}

inline std::vector<std::string> Lose() {
    return {N_("Crashed!"),        N_("So Close!"),      N_("Ouch!"),
            N_("Watch The Road!"), N_("Not This Time!"), N_("Keep Trying!")};
}

inline std::vector<std::string> DefaulterGuide() {
    return {
        N_("Police vehicles are on the road. Ram them and push them off before they get past your cars."),
        N_("Every police vehicle that gets away costs you the stars of the level. Ordinary traffic still "
           "ends your run, so dodge it!"),
    };
}

// Card titles and one-line descriptions of the five level types, in level-type order.
struct LevelTypeCopy {
    const char* title;
    const char* description;
};

inline constexpr LevelTypeCopy kLevelTypes[5] = {
    {N_("SAME LANE"), N_("Both cars slide left and right together.")},
    {N_("OPPOSITE LANE"), N_("Swipe up to spread the cars, down to bring them together.")},
    {N_("SINGLE LANE"), N_("Every swipe counts: left, right, apart and together.")},
    {N_("MIX LANE"), N_("Mixed traffic sets with all four moves.")},
    {N_("DEFAULTER"), N_("Push the police vehicles off the road.")},
};

}  // namespace scene::ui::copy
