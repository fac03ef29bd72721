#pragma once
// Local notifications: the operations the reminders use. The desktop build keeps the schedule
// in the save database; an Android build forwards to the platform's notification manager.
#include <chrono>
#include <string>
#include <vector>

#include "engine/Time.h"

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // the platform's "default" level
};

struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string text;
    std::chrono::system_clock::time_point fireTime;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void Schedule(const ScheduledNotification& notification) = 0;
    virtual void Cancel(int id) = 0;
    // Wall clock of the device; the reminders count from it.
    virtual std::chrono::system_clock::time_point Now() const { return engine::Time::wallClock(); }
};
