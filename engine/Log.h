#pragma once
// The log: plain lines, one per message. Lines are kept in a ring for tests and the driver's
// `log` command, and echoed to stderr unless the engine was told not to.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

// Owned by the Engine.
class LogBuffer {
public:
    static constexpr size_t kCapacity = 2000;

    void Add(LogLevel level, std::string_view line);
    const std::deque<LogLine>& lines() const { return lines_; }
    void Clear() { lines_.clear(); }
    bool echo = true;
    std::function<void(const LogLine&)> sink;  // optional extra listener (driver, tests)

private:
    std::deque<LogLine> lines_;
};

// Text as one log or message line shows it: control characters are written as escapes (\n, \t,
// \x1b), so a path or value with a line break cannot split a line and shows what was given.
std::string Printable(std::string_view text);

class Log {
public:
    static void Write(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);

    static std::vector<std::string> Lines();          // oldest first
    static bool Contains(std::string_view fragment);  // any kept line holds the fragment
    static int Count(std::string_view fragment);      // kept lines holding the fragment
    static void Clear();
};

}  // namespace engine
