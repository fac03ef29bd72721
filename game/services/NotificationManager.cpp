/*
 * Schedules the reminders that call the player back. Start registers the channel and launches a
 * routine that, a second later, sets each reminder through ScheduleReminder. That helper and Start
 * share one service, which Service creates on first use. The remaining methods store and read the
 * reminder identifiers in the engine's store.
 */
#include "game/services/NotificationManager.h"

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "game/levels/LevelManager.h"
#include "game/services/SqliteNotificationService.h"
#include "game/ui/GameText.h"

NotificationService& NotificationManager::Service() {
    // A service assigned before the first call is kept; the embedded one is only built when there
    // is none.
    if (!notificationService) {
        // Next to the store's table in the save database; a run without a store file keeps the
        // schedule in memory.
        const engine::PrefsStore& store = engine::Engine::Require().prefs();
        const std::filesystem::path db =
            store.path().empty() ? std::filesystem::path(":memory:") : std::filesystem::path(store.path());
        notificationService = std::make_unique<SqliteNotificationService>(db);
    }
    return *notificationService;
}

void NotificationManager::Start() {
    // The channel is registered before the routine starts, because each reminder refers to it by
    // ChannelId.
    Service().RegisterChannel({ChannelId, "Android Channel", "Generic notifications", 3});
    StartRoutine(ResetNotification());
}

engine::Routine NotificationManager::ResetNotification() {
    co_await engine::WaitSeconds{1.0f};
    FourHourNotice();
    MoreChallangesNotice();
    // LevelManager is used without a null check, so it must exist by the time the wait ends. The
    // third reminder is set only when the value is exactly 1.
    if (LevelManager::Instance()->GetUnlockedLevelType(LevelType::Defaulter) == 1) HeatInTheStreetNotice();
}

void NotificationManager::ScheduleReminder(int id, int minutes, const std::string& title,
                                           const std::string& text) {
    NotificationService& service = Service();
    // Each reminder has a fixed identifier, so cancelling it first replaces the one from an
    // earlier start, and the delay counts from now.
    service.Cancel(id);
    ScheduledNotification n;
    n.id = id;
    n.channelId = ChannelId;
    n.title = title;
    n.text = text;
    n.fireTime = service.Now() + std::chrono::minutes(minutes);
    service.Schedule(n);
}

// Five hours, whatever the name says.
void NotificationManager::FourHourNotice() {
    ScheduleReminder(fourHourNoticeId, 300, ui::Tr("Great!!"), ui::Tr("Cars are ready to be on road again."));
}

void NotificationManager::MoreChallangesNotice() {
    // 720 minutes are twelve hours, counted from when the reminder is set.
    ScheduleReminder(moreChallangesNoticeId, 720, ui::Tr("Are you ready?"),
                     ui::Tr("More challanges are waiting for you."));
}

void NotificationManager::HeatInTheStreetNotice() {
    // 600 minutes are ten hours.
    ScheduleReminder(heatOnStreetNoticeId, 600, ui::Tr("Where are you?"),
                     ui::Tr("Cops are waiting for you in the street."));
}

void NotificationManager::SaveFourHourID() {
    engine::Store::SetInt(FOUR_HOUR_NOTICE, fourHourNoticeId);
}
void NotificationManager::SaveMoreChallangesID() {
    engine::Store::SetInt(MORE_CHALLANGES_NOTICE, moreChallangesNoticeId);
}
void NotificationManager::SaveHeatOnStreetID() {
    engine::Store::SetInt(HEAT_ON_STREET_NOTICE, heatOnStreetNoticeId);
}
int NotificationManager::GetFourHoursID() {
    // 0 means nothing was saved; the real identifiers are 1000, 2000 and 3000.
    return engine::Store::GetInt(FOUR_HOUR_NOTICE, 0);
}
int NotificationManager::GetMoreChallangesID() {
    return engine::Store::GetInt(MORE_CHALLANGES_NOTICE, 0);
}
int NotificationManager::GetHeatOnStreetID() {
    return engine::Store::GetInt(HEAT_ON_STREET_NOTICE, 0);
}
