#pragma once
// Local reminders that invite the player back; rescheduled at every start of the game.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/services/NotificationService.h"

class NotificationManager : public engine::Component {
public:
    static inline const std::string ChannelId = "channel_android_id";
    const int fourHourNoticeId = 1000;
    const int moreChallangesNoticeId = 2000;
    const int heatOnStreetNoticeId = 3000;

    static inline const std::string FOUR_HOUR_NOTICE = "FourHourNotice";
    static inline const std::string MORE_CHALLANGES_NOTICE = "MoreChallangesNotice";
    static inline const std::string HEAT_ON_STREET_NOTICE = "HeatOnStreet";

    // The platform's notification service; when the scene sets none, the embedded schedule
    // in the save database is used.
    std::unique_ptr<NotificationService> notificationService;

    void Start() override;
    engine::Routine ResetNotification();

    void FourHourNotice();
    void MoreChallangesNotice();
    void HeatInTheStreetNotice();

    void SaveFourHourID();
    void SaveMoreChallangesID();
    void SaveHeatOnStreetID();
    int GetFourHoursID();
    int GetMoreChallangesID();
    int GetHeatOnStreetID();

private:
    NotificationService& Service();
    void ScheduleReminder(int id, int minutes, const std::string& title, const std::string& text);
};
