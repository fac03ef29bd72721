#pragma once
// Analytics events as JSON lines appended to a file. Events are queued on the caller's thread
// and written by a writer thread, so a frame never waits for the disk; a build without threads
// (the browser's, whose files are in memory) writes them at once. The writer sleeps until it is
// told of an event or of the stop; after a failed write it tries again every `retryInterval`.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "game/services/AnalyticsClient.h"

class JsonlAnalyticsClient : public AnalyticsClient {
public:
    explicit JsonlAnalyticsClient(std::filesystem::path file,
                                  std::chrono::milliseconds retryInterval = std::chrono::seconds(1));
    ~JsonlAnalyticsClient() override;
    JsonlAnalyticsClient(const JsonlAnalyticsClient&) = delete;
    JsonlAnalyticsClient& operator=(const JsonlAnalyticsClient&) = delete;

    void LogEvent(std::string_view eventName, const AnalyticsParams& params) override;
    void LogEvent(std::string_view eventName, std::string_view paramName, int value) override;
    void Flush() override;

    const std::filesystem::path& path() const { return file; }

private:
    void Enqueue(std::string line);
    void WriterLoop();
    // Writes what is queued; holds `lock` again on return.
    void WriteQueued(std::unique_lock<std::mutex>& lock);
    // The writer thread (the caller where there are no threads): writes lines from the front,
    // removing each once written; false if it stopped at one it could not write.
    bool WriteLines(std::deque<std::string>& lines);
    void ReportWriteError();  // caller's thread: the engine log is not thread-safe

    std::filesystem::path file;
    std::chrono::milliseconds retryInterval;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable written;
    std::deque<std::string> queue;
    uint64_t enqueuedCount = 0;
    uint64_t writtenCount = 0;
    bool stopping = false;
    bool writeFailed = false;
    std::string writeError;
    bool errorReported = false;
    std::thread writer;
};
