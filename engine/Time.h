#pragma once
// Frame time of the current engine. deltaTime is the time of the frame being run (exactly 1/60 s
// headless); time is the sum of the frame times so far.
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static uint64_t frameCount();
    static double realtimeSinceStartup();  // the platform's clock
};

}  // namespace engine
