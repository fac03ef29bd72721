#pragma once
// Reports progress, rewarded-ad views and shop activity as named events.
#include <memory>
#include <string>

#include "game/core/Singleton.h"
#include "game/services/AnalyticsClient.h"

class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    const std::string LEVELTYPE = "LevelType";
    const std::string LEVEL = "Level";
    const std::string CARNUMBER = "CarNumber";
    const std::string ROADNUMBER = "RoadNumber";
    const std::string STREAK_STARTED = "StreakStarted";
    const std::string STREAK_COMPLETED = "StreakCompleted";
    const std::string LEVEL_STARTED = "LevelStarted";
    const std::string LEVEL_COMPLETED = "LevelCompleted";
    const std::string LEVEL_FAILED = "LevelFailed";
    const std::string LEVEL_RETRY = "LevelRetry";
    const std::string WATCH_AD_FOR_COINS = "WatchAdForCoin";
    const std::string CAR_CLICKED = "CarClicked";
    const std::string CAR_BOUGHT = "CarBought";
    const std::string ROAD_CLICKED = "RoadClicked";
    const std::string ROAD_BOUGHT = "RoadBought";
    const std::string NOTIF_CLICKED = "NotifClicked";

    // The event sink. When the scene sets none, the first event opens the embedded JSON-lines
    // log in the data folder.
    std::unique_ptr<AnalyticsClient> analyticsClient;

    void LevelStarted();
    void LevelCompleted();
    void LevelFailed();
    void RetryingLevel();
    void AdForCoin();
    void CarClickedToBuy(const std::string& carNumber, int carPrice);
    void CarBought(const std::string& carNumber, int carPrice);
    void RoadClickedToBuy(const std::string& roadNumber, int roadPrice);
    void RoadBought(const std::string& roadNumber, int roadPrice);
    void NotifClicked(const std::string& notif, int number);

    // Nothing may be lost on a normal quit: both hooks hand the buffer to the client.
    void OnEngineQuit() override;
    void OnDestroy() override;

private:
    AnalyticsClient& Client();
    void SendLevelEvent(const std::string& eventName, int levelType, int level);
};
