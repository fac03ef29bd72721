#pragma once
// The five level types by number. `levelType` of LevelManager holds one as a plain int (the
// carousel, the store keys and the driver speak the number), so the names convert to int freely.
namespace LevelType {

enum Id : int {
    TwoSameLane = 1,      // two cars in the same lane pair; left and right swipes
    TwoOppositeLane = 2,  // up and down swipes
    SingleLane = 3,
    MixLane = 4,
    Defaulter = 5,  // the player cars push police vehicles off the road
};

inline constexpr int First = TwoSameLane;
inline constexpr int Last = Defaulter;

}  // namespace LevelType
