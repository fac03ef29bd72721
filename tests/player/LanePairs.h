#pragma once
// The lanes each pair of the player cars stands in. Lanes by position: the left car is in 0
// ("ExtremeLeft") or 1 ("Left"), the right car in 2 ("Right") or 3 ("ExtremeRight").
#include "game/player/CarManager.h"

namespace playertest {

struct Lanes {
    int left, right;
    bool operator==(const Lanes&) const = default;
};

inline Lanes LanesOf(CarManager::CarLaneType pair) {
    using LaneType = CarManager::CarLaneType;
    switch (pair) {
        case LaneType::Type1:
            return {1, 3};
        case LaneType::Type2:
            return {0, 2};
        case LaneType::Type3:
            return {0, 3};
        case LaneType::Type4:
            return {1, 2};
    }
    return {-1, -1};
}

}  // namespace playertest
