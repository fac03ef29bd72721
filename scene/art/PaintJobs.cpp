/*
 * Collects the painting jobs and runs them on several threads in two rounds. Plain jobs run first
 * and their sprites are joined into one list, which the composed jobs then read. Each job writes
 * to a list of its own, so no lock is needed and the result follows job order, not finishing
 * order.
 */
#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/Threads.h"
#include "scene/art/ArtCatalogue.h"

namespace scene::art {

namespace {

// Runs fn(i) for i in [0, count) on up to `threads` threads, the caller's included.
template <class Fn>
void ParallelFor(size_t count, int threads, const Fn& fn) {
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < count; i = next++) fn(i);
    };
    // The caller works too, so one thread fewer is started: 3 jobs on 8 threads need 2 helpers.
    // Zero jobs must give 0, not wrap around.
    const size_t helpers = std::min(count, size_t(std::max(threads, 1))) - (count > 0 ? 1 : 0);
    std::vector<std::thread> pool;
    pool.reserve(helpers);
    for (size_t t = 0; t < helpers; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();
}

SpriteList Join(std::vector<SpriteList>& parts, SpriteList out = {}) {
    for (SpriteList& part : parts) {
        for (PaintedSprite& s : part) out.push_back(std::move(s));
    }
    return out;
}

// Separate for each thread, so a log set on one thread misses lookups made by jobs on helper
// threads.
thread_local std::vector<std::string>* readLog = nullptr;

}  // namespace

PaintJobs AllPaintJobs() {
    PaintJobs jobs;
    PaintVehicles(jobs);
    PaintRoads(jobs);
    PaintEffects(jobs);
    PaintHands(jobs);
    PaintUi(jobs);
    PaintIcons(jobs);
    PaintCards(jobs);
    PaintAssist(jobs);
    return jobs;
}

SpriteList RunPaintJobs(const PaintJobs& jobs, int threads) {
    std::vector<size_t> plain(jobs.plain.size()), composed(jobs.composed.size());
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = i;
    for (size_t i = 0; i < composed.size(); ++i) composed[i] = i;
    return RunSomePaintJobs(jobs, plain, composed, threads);
}

SpriteList RunSomePaintJobs(const PaintJobs& jobs, const std::vector<size_t>& plain,
                            const std::vector<size_t>& composed, int threads) {
    std::vector<SpriteList> parts(plain.size());
    ParallelFor(parts.size(), threads, [&](size_t i) { jobs.plain[plain[i]](parts[i]); });
    SpriteList painted = Join(parts);
    parts = std::vector<SpriteList>(composed.size());
    ParallelFor(parts.size(), threads, [&](size_t i) { jobs.composed[composed[i]](painted, parts[i]); });
    // The composed sprites follow the plain ones; painted is moved only now, after the last job
    // has read it.
    return Join(parts, std::move(painted));
}

int PaintThreads() {
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1.
    const int cores = engine::kThreadsAvailable ? int(std::thread::hardware_concurrency()) : 1;
    return std::clamp(cores, 1, 8);
}

SpriteList PaintArt() {
    return RunPaintJobs(AllPaintJobs(), PaintThreads());
}

const PaintedSprite* FindPainted(const SpriteList& list, const std::string& name) {
    if (readLog) readLog->push_back(name);
    for (const PaintedSprite& s : list) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

void LogPaintedReads(std::vector<std::string>* log) {
    readLog = log;
}

}  // namespace scene::art
