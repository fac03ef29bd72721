/*
 * Holds the player-facing texts as plain data: the list functions build a fresh vector on each
 * call, so a caller may keep or change its copy, while the level cards are compile-time constants.
 */
#pragma once
// The game's own words on the screens.
#include <string>
#include <vector>

namespace scene::ui::copy {

inline std::vector<std::string> Praise() {
    return {"Awesome!",     "Smooth Driving!", "Nailed It!",  "Great Reflexes!",
            "Road Master!", "Perfect Run!",    "Unstoppable!"};
}

inline std::vector<std::string> Lose() {
    return {"Crashed!", "So Close!", "Ouch!", "Watch The Road!", "Not This Time!", "Keep Trying!"};
}

// One entry per page. The second page is two adjacent literals that the language joins; a comma
// between them would make a third page.
inline std::vector<std::string> DefaulterGuide() {
    return {
        "Police vehicles are on the road. Ram them and push them off before they get past your cars.",
        "Every police vehicle that gets away costs you the stars of the level. Ordinary traffic still "
        "ends your run, so dodge it!",
    };
}

// Card titles and one-line descriptions of the five level types, in level-type order.
struct LevelTypeCopy {
    const char* title;
    const char* description;
};

// Read by position, so the order must not change. With fewer than five rows the remaining pointers
// would be null.
inline constexpr LevelTypeCopy kLevelTypes[5] = {
    {"SAME LANE", "Both cars slide left and right together."},
    {"OPPOSITE LANE", "Swipe up to spread the cars, down to bring them together."},
    {"SINGLE LANE", "Every swipe counts: left, right, apart and together."},
    {"MIX LANE", "Mixed traffic sets with all four moves."},
    {"DEFAULTER", "Push the police vehicles off the road."},
};

}  // namespace scene::ui::copy
