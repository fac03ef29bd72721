#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "game/player/CarManager.h"

// The move-hint rules of the first learning level: whether the cars already cover the set
// that reached the hint line, which swipe to show, and which moves count as right.
class PlayerHelper : public engine::Component {
public:
    engine::Ref<CarManager> carManager;
    engine::Ref<TouchScript> touchScript;  // the swipes, handed over by the scene builder

    CarManager::CarLaneType CarsCurrentType() const;  // the cars' lane pair now
    int NearestTrafficCarType() const;                // set type that last reached the hint line

    bool CarCurrentTypeCheck();
    void MatchCarsPosition();
    void CheckMove();
    void MisMatchCarsPosition();

    // One row per set type 1..8.
    struct HintRow {
        const char* animationName;
        const char* text;
    };
    static bool Covers(int setType, CarManager::CarLaneType pair);
    static const HintRow* Hint(int setType);
    static const HintRow* AlternativeHint(int setType);
    // The moves that bring the cars over a set, as a mask of these bits; 0 outside 1..8.
    static constexpr unsigned kLeft = 1, kRight = 2, kUp = 4, kDown = 8;
    static unsigned RightMoves(int setType);
};
