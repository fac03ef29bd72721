/*
 * Moves finished replays from the game's thread to disk and keeps their folder small. Put names
 * the bytes and queues them under the mutex; the worker thread in Run takes one job at a time,
 * writes it with Write and then lets Prune delete what ToDelete picks. The queue, the busy and
 * stop flags and the last error are shared between the threads and guarded by that mutex, which is
 * released during disk work. File names carry all that pruning needs, so FileName and Parse have
 * to agree on the format.
 */
#include "app/replay/ReplayShelf.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <system_error>

#include "app/replay/ReplayFile.h"

namespace app::replay {

namespace fs = std::filesystem;

namespace {

// Zero-padded fields of fixed width make plain string order the same as time order, which ToDelete
// relies on. For example, 5 March 2024 at 07:08:09.042 UTC gives 20240305T070809042Z.
std::string UtcStamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02d%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, int(ms));
    return buf;
}

// Better: won beats lost, then the higher level, then more stars.
bool Better(const Summary& a, const Summary& b) {
    if (a.won != b.won) return a.won;
    if (a.level != b.level) return a.level > b.level;
    return a.stars > b.stars;
}

}  // namespace

ReplayShelf::ReplayShelf(std::string folder) : folder_(std::move(folder)), thread_([this] { Run(); }) {}

ReplayShelf::~ReplayShelf() {
    {
        // The flag changes under the mutex so the worker can't check its wait condition, miss the
        // change and then sleep through the notification. The join below lasts until Run has
        // emptied the queue.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ReplayShelf::Put(std::vector<uint8_t> bytes, const Summary& summary) {
    {
        std::lock_guard lock(mutex_);
        // The counter keeps two levels ended in the same millisecond (headless runs) apart; the
        // process id keeps two games writing into one folder apart.
        uint64_t n = uint64_t(::getpid()) * 100000 + (++count_ % 100000);
        // With process id 4321 and the seventh replay, n is 432100007.
        jobs_.push_back({std::move(bytes), FileName(summary, UtcStamp(), n)});
    }
    wake_.notify_all();
}

void ReplayShelf::Flush() {
    std::unique_lock lock(mutex_);
    // An empty queue isn't enough: Run takes a job off the queue before writing it, and busy_
    // covers that gap.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

std::string ReplayShelf::TakeError() {
    std::lock_guard lock(mutex_);
    std::string e;
    e.swap(error_);
    return e;
}

void ReplayShelf::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) break;  // stopping, and nothing left to write
        // The job is moved out so that it stays valid without the lock, and Put never has to wait
        // for the disk.
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        Write(job);
        Prune();
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

void ReplayShelf::Write(const Job& job) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const std::string path = (fs::path(folder_) / job.name).string();
    // The added suffix also keeps a half-written file from parsing as a replay, so Prune neither
    // counts nor deletes it.
    const std::string temp = path + ".tmp";
    std::string why;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
    } else {
        size_t off = 0;
        // A write may take fewer bytes than asked or be interrupted by a signal, so the loop
        // carries on from the offset reached.
        while (off < job.bytes.size()) {
            ssize_t n = ::write(fd, job.bytes.data() + off, job.bytes.size() - off);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                why = std::strerror(errno);
                break;
            }
            off += size_t(n);
        }
        // Syncing before the rename keeps the final name from pointing at contents that haven't
        // reached the disk.
        if (why.empty() && ::fsync(fd) != 0) why = std::strerror(errno);
        ::close(fd);
        if (why.empty() && std::rename(temp.c_str(), path.c_str()) != 0) why = std::strerror(errno);
        if (!why.empty()) ::unlink(temp.c_str());
    }
    if (!why.empty()) {
        std::lock_guard lock(mutex_);
        // A later failure replaces an earlier one that nobody has fetched.
        error_ = "replay not saved: cannot write " + path + " (" + why + ")";
    }
}

void ReplayShelf::Prune() {
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    // Deleting starts only after the listing is complete, so the folder doesn't change under the
    // iterator. A failed removal is ignored, and the file is considered again after the next
    // write.
    for (const std::string& name : ToDelete(std::move(names))) fs::remove(fs::path(folder_) / name, ec);
}

std::string ReplayShelf::FileName(const Summary& s, const std::string& utcStamp, uint64_t n) {
    return utcStamp + "-" + std::to_string(n) + "-t" + std::to_string(s.levelType) + "-l" +
           std::to_string(s.level) + (s.won ? "-won" : "-failed") + "-s" + std::to_string(s.stars) +
           kExtension;
}

std::optional<Summary> ReplayShelf::Parse(const std::string& name) {
    const std::string ext = kExtension;
    if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return std::nullopt;
    Summary s;
    char result[8] = {};
    int used = 0;
    const std::string stem = name.substr(0, name.size() - ext.size());
    size_t t = stem.find("-t");
    if (t == std::string::npos) return std::nullopt;
    // %n isn't counted among the four conversions; it stores how many characters were read, so
    // trailing text is rejected. "-t2-l15-won-s3" reads 14 characters, exactly the rest of the
    // stem.
    if (std::sscanf(stem.c_str() + t, "-t%d-l%d-%7[a-z]-s%d%n", &s.levelType, &s.level, result, &s.stars,
                    &used) != 4 ||
        size_t(used) != stem.size() - t)
        return std::nullopt;
    std::string r = result;
    if (r != "won" && r != "failed") return std::nullopt;
    s.won = r == "won";
    return s;
}

std::vector<std::string> ReplayShelf::ToDelete(std::vector<std::string> names) {
    // Only our own files count; anything else in the folder is left alone.
    std::vector<std::pair<std::string, Summary>> ours;
    for (std::string& n : names)
        if (std::optional<Summary> s = Parse(n)) ours.emplace_back(std::move(n), *s);
    // Newest first: the names begin with the time.
    std::sort(ours.begin(), ours.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::map<int, size_t> best;  // level type -> index into ours
    for (size_t i = 0; i < ours.size(); ++i) {
        auto [it, fresh] = best.try_emplace(ours[i].second.levelType, i);
        // Files are visited newest first and Better is strict, so on a tie the newest stays the
        // best.
        if (!fresh && Better(ours[i].second, ours[it->second].second)) it->second = i;
    }
    std::vector<std::string> doomed;
    // With 23 replays, indexes 20 to 22 are candidates; if 21 is the best of its level type, only
    // 20 and 22 go.
    for (size_t i = kKeepLast; i < ours.size(); ++i) {
        bool isBest = best[ours[i].second.levelType] == i;
        if (!isBest) doomed.push_back(ours[i].first);
    }
    return doomed;
}

}  // namespace app::replay
