#pragma once
// The game clock: counts running frames, not seconds, so spawn spacing does not depend on the
// frame time. 1.0 is 40 frames, two thirds of a second at 60 frames per second.
#include "game/core/Singleton.h"

class TimeManager : public Singleton<TimeManager> {
public:
    float GameTime() const { return gameTime; }
    // The clock runs only while a level plays unpaused.
    bool RunTime() const;

    void AfterUpdate() override;
    // Same step as AfterUpdate; kept for callers that drive the clock by hand.
    void Time();
    // The clock as a count of running frames; a replay starts a level with the clock it had.
    long long RunningFrames() const { return runningFrames; }
    void SetRunningFrames(long long frames) {
        runningFrames = frames;
        gameTime = static_cast<float>(static_cast<double>(runningFrames) * kStep);
    }
    void ResetTime() {
        gameTime = 0;
        runningFrames = 0;
    }

private:
    static constexpr double kStep = 0.025;
    float gameTime = 0;
    // The clock is derived from the frame count rather than summed, so it does not drift in a
    // long session.
    long long runningFrames = 0;
};
