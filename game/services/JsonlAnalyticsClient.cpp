#include "game/services/JsonlAnalyticsClient.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Threads.h"

namespace {

std::string NowIso8601() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // Keeps only the part below a second: 1700000000123 ms leaves 123, printed as ".123".
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t t = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
    return buf;
}

// Keys stay in the order the game sent them.
std::string Line(std::string_view eventName, nlohmann::ordered_json params) {
    nlohmann::ordered_json j;
    // Stamped when the event is logged, so a line that waits in the queue keeps its true time.
    j["time"] = NowIso8601();
    j["event"] = std::string(eventName);
    j["params"] = std::move(params);
    // Dumping without an indent puts the object on one line, and line breaks inside strings are
    // escaped, so an event never spans two lines.
    return j.dump();
}

}  // namespace

JsonlAnalyticsClient::JsonlAnalyticsClient(std::filesystem::path f, std::chrono::milliseconds retry)
    : file(std::move(f)), retryInterval(retry) {
    if constexpr (engine::kThreadsAvailable) writer = std::thread([this] { WriterLoop(); });
}

JsonlAnalyticsClient::~JsonlAnalyticsClient() {
    {
        // Set under the mutex so the writer cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (writer.joinable()) {
        // The writer empties the queue before it ends, or gives up after a failed write, so the
        // join does not wait for a broken disk to recover.
        writer.join();
    } else {
        std::unique_lock lock(mutex);
        WriteQueued(lock);
    }
    ReportWriteError();
}

void JsonlAnalyticsClient::LogEvent(std::string_view eventName, const AnalyticsParams& params) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    // A name that occurs twice keeps its first position and its last value.
    for (const auto& [name, value] : params) p[name] = value;
    Enqueue(Line(eventName, std::move(p)));
}

void JsonlAnalyticsClient::LogEvent(std::string_view eventName, std::string_view paramName, int value) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    p[std::string(paramName)] = value;
    Enqueue(Line(eventName, std::move(p)));
}

void JsonlAnalyticsClient::Enqueue(std::string line) {
    {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(line));
        ++enqueuedCount;
    }
    if constexpr (engine::kThreadsAvailable) {
        wake.notify_one();
    } else {
        std::unique_lock lock(mutex);
        WriteQueued(lock);
    }
    // Called with the mutex free, as it takes the lock itself. It may report a failure from an
    // earlier event, since the writer works later.
    ReportWriteError();
}

void JsonlAnalyticsClient::Flush() {
    std::unique_lock lock(mutex);
    if constexpr (!engine::kThreadsAvailable) WriteQueued(lock);
    // Fixes the goal at this moment: with 10 events queued so far and 7 written, the wait ends at
    // 10, even if other threads keep logging.
    const uint64_t target = enqueuedCount;
    wake.notify_one();
    // A disk that refuses writes must not hang the caller: give up once the writer reports it.
    written.wait(lock, [&] { return writtenCount >= target || writeFailed; });
    lock.unlock();
    ReportWriteError();
}

void JsonlAnalyticsClient::ReportWriteError() {
    std::string message;
    {
        std::lock_guard lock(mutex);
        if (!writeFailed || errorReported) return;
        errorReported = true;
        message = writeError;
    }
    engine::Log::Warning(message);
}

void JsonlAnalyticsClient::WriterLoop() {
    std::unique_lock lock(mutex);
    const auto woken = [&] { return stopping || (!queue.empty() && !writeFailed); };
    for (;;) {
        // The stop and every event notify: only a retry waits for the clock.
        if (writeFailed)
            wake.wait_for(lock, retryInterval, woken);
        else
            wake.wait(lock, woken);
        if (queue.empty()) {
            if (stopping) return;
            continue;
        }
        WriteQueued(lock);
        if (writeFailed && stopping) return;
        written.notify_all();
    }
}

// Expects the lock held and returns with it held, but releases it during the disk work so that
// LogEvent is not blocked by a slow write.
void JsonlAnalyticsClient::WriteQueued(std::unique_lock<std::mutex>& lock) {
    if (queue.empty()) return;
    std::deque<std::string> batch;
    batch.swap(queue);
    const size_t batchSize = batch.size();
    lock.unlock();
    const bool ok = WriteLines(batch);
    lock.lock();
    // WriteLines leaves in the batch only the lines it could not write.
    writtenCount += batchSize - batch.size();
    if (ok) {
        if (writeFailed) {
            // The next failure is a new one and may be reported again.
            writeFailed = false;
            errorReported = false;
        }
    } else {
        // Nothing is dropped and nothing written twice: the unwritten rest goes back in
        // front of what came meanwhile.
        for (auto it = batch.rbegin(); it != batch.rend(); ++it) queue.push_front(std::move(*it));
        writeFailed = true;
    }
}

// Must be called without the mutex, which it locks to store an error. Written lines are removed
// from the front of the deque, so on failure the caller finds the rest in it.
bool JsonlAnalyticsClient::WriteLines(std::deque<std::string>& lines) {
    // Append mode puts every write at the end, while the read access allows the look at the last
    // byte.
    std::FILE* out = std::fopen(file.c_str(), "a+b");
    if (!out) {
        std::lock_guard lock(mutex);
        writeError = "analytics: cannot open " + file.string() + ": " + std::strerror(errno) +
                     "; events are kept until it can be written";
        return false;
    }
    // A line cut short by a crash must not swallow the next event.
    bool ok = true;
    if (std::fseek(out, 0, SEEK_END) == 0 && std::ftell(out) > 0) {
        std::fseek(out, -1, SEEK_END);
        const int last = std::fgetc(out);
        // A stream needs a repositioning between a read and a following write, even when it
        // already stands at the end.
        std::fseek(out, 0, SEEK_END);
        if (last != '\n') ok = std::fputc('\n', out) != EOF;
    }
    // A line counts as written once it has reached the file; a failing close keeps the last
    // buffered lines, which may then appear twice rather than not at all.
    while (ok && !lines.empty()) {
        const std::string& l = lines.front();
        ok = std::fwrite(l.data(), 1, l.size(), out) == l.size() && std::fputc('\n', out) != EOF &&
             std::fflush(out) == 0;
        // Removed only after the flush succeeded, so a line that failed halfway stays for the next
        // try.
        if (ok) lines.pop_front();
    }
    if (std::fclose(out) != 0) ok = false;
    if (!ok) {
        std::lock_guard lock(mutex);
        writeError = "analytics: cannot write " + file.string() + ": " + std::strerror(errno) +
                     "; events are kept until it can be written";
    }
    return ok;
}
