#pragma once
// The analytics event client: the two logging operations the game needs. The desktop build
// appends JSON lines to a file; a mobile build would forward to its analytics SDK.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    virtual void LogEvent(std::string_view eventName, const AnalyticsParams& params) = 0;
    virtual void LogEvent(std::string_view eventName, std::string_view paramName, int value) = 0;
    // Hands every event logged so far to its destination; returns once that is done.
    virtual void Flush() = 0;
};
