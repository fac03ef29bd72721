#pragma once
// The replays folder (replays/ in the data folder). Files are written on a thread of their own,
// each one whole or not at all (a temporary file renamed into place), so handing one over costs
// a frame nothing. The folder stays small: the last kKeepLast levels, and the best level of each
// level type (the highest level won, then the most stars), whatever its age.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace app::replay {

// What a file name says about its level, so the folder can be kept without reading the files.
struct Summary {
    int levelType = 0;
    int level = 0;  // 0: a learning level
    bool won = false;
    int stars = 0;
};

class ReplayShelf {
public:
    static constexpr size_t kKeepLast = 20;

    explicit ReplayShelf(std::string folder);
    // Writes what it was given before it goes.
    ~ReplayShelf();
    ReplayShelf(const ReplayShelf&) = delete;
    ReplayShelf& operator=(const ReplayShelf&) = delete;

    // Queues a replay for writing and returns at once.
    void Put(std::vector<uint8_t> bytes, const Summary& summary);
    // Returns once everything queued is written (tests, the end of a run).
    void Flush();
    // Why the last write failed, once (empty when nothing failed since the last call).
    std::string TakeError();
    const std::string& folder() const { return folder_; }

    // "<UTC time>-<n>-t<type>-l<level>-<won|failed>-s<stars>.tlreplay"; names sort by time.
    static std::string FileName(const Summary& summary, const std::string& utcStamp, uint64_t n);
    static std::optional<Summary> Parse(const std::string& fileName);
    // Of these file names, the ones to delete.
    static std::vector<std::string> ToDelete(std::vector<std::string> names);

private:
    struct Job {
        std::vector<uint8_t> bytes;
        std::string name;
    };
    void Run();
    void Write(const Job& job);
    void Prune();

    std::string folder_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::string error_;
    uint64_t count_ = 0;
    std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace app::replay
