/*
 * Turns game milestones into named events and sends them through one analytics client. Level
 * events read their type and number from LevelManager at the moment of the call, so they must be
 * sent while the level they describe is still the current one; shop and notification events report
 * what the caller passes. The client is made on first use, flushed on quit and released on
 * destruction.
 */
#include "game/services/AnalyticsManager.h"

#include "game/core/GameplayManager.h"
#include "game/levels/LevelManager.h"
#include "game/services/JsonlAnalyticsClient.h"
#include "game/services/ServicesSettings.h"

namespace {

// A run without a data folder writes no files; its events go nowhere.
class DiscardingAnalyticsClient : public AnalyticsClient {
public:
    void LogEvent(std::string_view, const AnalyticsParams&) override {}
    void LogEvent(std::string_view, std::string_view, int) override {}
    // Nothing is held back, so there is nothing to hand over.
    void Flush() override {}
};

}  // namespace

// The choice between file and discarding is made once, at the first event, and holds until the
// client is released; a data folder that appears later does not change it.
AnalyticsClient& AnalyticsManager::Client() {
    if (!analyticsClient) {
        const std::filesystem::path folder = DataFolder();
        if (folder.empty()) {
            analyticsClient = std::make_unique<DiscardingAnalyticsClient>();
        } else {
            analyticsClient = std::make_unique<JsonlAnalyticsClient>(folder / "analytics.jsonl");
        }
    }
    return *analyticsClient;
}

void AnalyticsManager::SendLevelEvent(const std::string& eventName, int levelType, int level) {
    // Parameters are pairs of strings, so type 2, level 7 goes out as "2" and "7".
    Client().LogEvent(eventName, {{LEVELTYPE, std::to_string(levelType)}, {LEVEL, std::to_string(level)}});
}

void AnalyticsManager::LevelStarted() {
    LevelManager* levels = LevelManager::Instance();
    // Learning mode changes only the event's name; the parameters are the same.
    SendLevelEvent(GameplayManager::Instance()->IsLearning() ? STREAK_STARTED : LEVEL_STARTED,
                   levels->levelType, levels->currentLevel);
}

void AnalyticsManager::LevelCompleted() {
    LevelManager* levels = LevelManager::Instance();
    SendLevelEvent(GameplayManager::Instance()->IsLearning() ? STREAK_COMPLETED : LEVEL_COMPLETED,
                   levels->levelType, levels->currentLevel);
}

void AnalyticsManager::LevelFailed() {
    LevelManager* levels = LevelManager::Instance();
    // A failure has one name, in learning mode too.
    SendLevelEvent(LEVEL_FAILED, levels->levelType, levels->currentLevel);
}

void AnalyticsManager::RetryingLevel() {
    LevelManager* levels = LevelManager::Instance();
    SendLevelEvent(LEVEL_RETRY, levels->levelType, levels->currentLevel);
}

void AnalyticsManager::AdForCoin() {
    LevelManager* levels = LevelManager::Instance();
    // Reports the type played last and the maximum for it, not levelType and currentLevel as the
    // other level events do.
    SendLevelEvent(WATCH_AD_FOR_COINS, levels->LastPlayedLevelType(), levels->GetMaxForLastTypePlayed());
}

// The prices are part of the calls but are not reported.
void AnalyticsManager::CarClickedToBuy(const std::string& carNumber, int /*carPrice*/) {
    Client().LogEvent(CAR_CLICKED, {{CARNUMBER, carNumber}});
}

void AnalyticsManager::CarBought(const std::string& carNumber, int /*carPrice*/) {
    Client().LogEvent(CAR_BOUGHT, {{CARNUMBER, carNumber}});
}

void AnalyticsManager::RoadClickedToBuy(const std::string& roadNumber, int /*roadPrice*/) {
    Client().LogEvent(ROAD_CLICKED, {{ROADNUMBER, roadNumber}});
}

void AnalyticsManager::RoadBought(const std::string& roadNumber, int /*roadPrice*/) {
    Client().LogEvent(ROAD_BOUGHT, {{ROADNUMBER, roadNumber}});
}

void AnalyticsManager::NotifClicked(const std::string& notif, int number) {
    // Here the caller's text becomes the parameter's name and the number its value, through the
    // other LogEvent overload.
    Client().LogEvent(NOTIF_CLICKED, notif, number);
}

void AnalyticsManager::OnEngineQuit() {
    // Tests the pointer instead of calling Client(), which would make a client just to flush it.
    // Flush returns only when the events are handed over, so they are out before the base class
    // handles the quit.
    if (analyticsClient) analyticsClient->Flush();
    Singleton<AnalyticsManager>::OnEngineQuit();
}

void AnalyticsManager::OnDestroy() {
    // Destroying the client joins its writer after the last line is on disk.
    analyticsClient.reset();
    Singleton<AnalyticsManager>::OnDestroy();
}
