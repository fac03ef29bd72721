// Empty until the analytics land (left out of the build once game/services/AnalyticsManager.cpp exists).
#include "game/services/AnalyticsManager.h"

void AnalyticsManager::LevelStarted() {}
void AnalyticsManager::LevelCompleted() {}
void AnalyticsManager::LevelFailed() {}
void AnalyticsManager::OnApplicationQuit() {
    Singleton::OnApplicationQuit();
}
void AnalyticsManager::OnDestroy() {
    Singleton::OnDestroy();
}
