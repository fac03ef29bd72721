#pragma once
// Frame time of the current engine. frameTime is the time of the frame being run (exactly 1/60 s
// headless); time is the sum of the frame times so far.
#include <chrono>
#include <cstdint>

namespace engine {

class Time {
public:
    static float frameTime();
    static float time();
    static double timePrecise();
    static uint64_t frameCount();
    static double realSeconds();  // the platform's clock
    // The calendar clock the game counts reminders from: the system's, or the engine's own when
    // its config gives one (tests pin it, so nothing depends on when they run).
    static std::chrono::system_clock::time_point wallClock();
};

}  // namespace engine
