/*
 * Counts one frame per Time call while a level plays unpaused, so a manual call beside AfterUpdate
 * advances the clock twice.
 */
#include "game/core/TimeManager.h"

#include "game/core/GameplayManager.h"

bool TimeManager::RunTime() const {
    GameplayManager* gameplay = GameplayManager::Instance();
    return !gameplay->gamePaused && gameplay->isPlaying;
}

void TimeManager::AfterUpdate() {
    Time();
}

void TimeManager::Time() {
    if (!RunTime()) return;
    ++runningFrames;
    gameTime = static_cast<float>(static_cast<double>(runningFrames) * kStep);
}
