#pragma once
// Local notifications for the desktop: the schedule lives in its own tables of the save
// database, where `twinlane --notifications` reads what is pending. Nothing is delivered on
// the desktop; an Android build uses the platform's service instead.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/services/NotificationService.h"

struct sqlite3;

class SqliteNotificationService : public NotificationService {
public:
    // A read-only service (for listing) never creates the file or the tables.
    explicit SqliteNotificationService(std::filesystem::path databaseFile, bool readOnly = false);
    ~SqliteNotificationService() override;
    SqliteNotificationService(const SqliteNotificationService&) = delete;
    SqliteNotificationService& operator=(const SqliteNotificationService&) = delete;

    void RegisterChannel(const NotificationChannel& channel) override;
    void Schedule(const ScheduledNotification& notification) override;
    void Cancel(int id) override;

    // Notifications whose fire time is after `now`, by identifier.
    std::vector<ScheduledNotification> Pending(std::chrono::system_clock::time_point now);
    std::optional<NotificationChannel> Channel(const std::string& id);

    // Empty while the database works; otherwise what went wrong, naming the file.
    const std::string& lastError() const { return error; }

private:
    bool Open();
    bool Exec(const char* sql);
    void Fail(const std::string& what);

    std::filesystem::path file;
    bool readOnly = false;
    sqlite3* db = nullptr;
    bool noTables = false;
    std::string error;
    // When the database cannot be used the schedule is kept here for the rest of the run.
    std::map<int, ScheduledNotification> memorySchedule;
    std::map<std::string, NotificationChannel> memoryChannels;
};

// ISO 8601 in UTC with seconds, e.g. 2026-12-23T05:00:01Z.
std::string FormatUtc(std::chrono::system_clock::time_point t);
