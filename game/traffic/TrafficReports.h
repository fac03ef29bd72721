#pragma once
// What the traffic sets report as they pass the player cars. A set only says what happened; the
// screens and the sound listen (the scene builder adds them) and do their part within the same
// call, so the frame and the order are those of the calls they stand for.
#include "engine/Signal.h"

class Lane;
class TrafficCarContoller;

struct TrafficReports {
    // Every license of a learning set was caught: the streak grows next.
    engine::Signal<Lane&> streakGrew;
    // A set reached the hint line with the cars where they cannot meet it: show the hand.
    engine::Signal<Lane&> hintDue;
    // A license of a learning set passed the cars uncaught: the streak breaks next.
    engine::Signal<TrafficCarContoller&> licenseMissed;
};
