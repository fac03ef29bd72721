/*
 * Hands out painted pictures one paint job at a time, made on request or ahead of it. A job's
 * state is guarded by mutex_: a painter marks an Idle job Painting, works with the lock released,
 * then either leaves the pictures in ready_ as Ready or returns them and sets the job back to
 * Idle. Take collects what is Ready and paints the rest itself, and changed_ wakes it when a job
 * it waits for is done. The cache filler stays outside these states and leaves its results on
 * disk.
 */
#include "scene/ArtBook.h"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <filesystem>
#include <optional>

#include "engine/Threads.h"
#include "scene/AssetIndex.h"

namespace scene::art {

namespace {

size_t JobOfSprite(std::string_view name) {
    for (const index::IndexedSprite& s : index::Sprites())
        if (name == s.name) return s.job;
    // Larger than any job number, so the callers' "less than size" tests drop an unknown name.
    return SIZE_MAX;
}

}  // namespace

ArtBook& ArtBook::Process() {
    static ArtBook book;
    return book;
}

ArtBook::ArtBook() : jobs_(AllPaintJobs()) {
    // Job numbers run through the plain jobs, then the composed ones, as in the asset index. The
    // vectors keep this size for good, which lets JobsOf read state_.size() without the lock.
    const size_t count = jobs_.plain.size() + jobs_.composed.size();
    state_.assign(count, State::Idle);
    ready_.resize(count);
    taken_.assign(count, false);
}

ArtBook::~ArtBook() {
    StopBackground();
}

void ArtBook::StopBackground() {
    std::vector<std::thread> running;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        running.swap(workers_);
    }
    changed_.notify_all();
    // Joined with the lock released, since the workers need mutex_ to finish. The filler stops
    // before its next job; a batch runs to its end.
    for (std::thread& t : running) t.join();
    std::lock_guard lock(mutex_);
    // Cleared only after the joins, so that PaintAhead and FillCacheAhead can start work again
    // later.
    stopping_ = false;
    filling_ = false;
}

std::vector<size_t> ArtBook::JobsOf(std::span<const std::string_view> names) const {
    std::vector<size_t> jobs;
    for (std::string_view name : names) {
        const size_t job = JobOfSprite(name);
        // Two names of one job give it once; otherwise Take would claim and paint it twice.
        if (job < state_.size() && std::find(jobs.begin(), jobs.end(), job) == jobs.end())
            jobs.push_back(job);
    }
    return jobs;
}

std::vector<size_t> ArtBook::ReadsOf(size_t job) const {
    std::vector<size_t> reads;
    for (const index::JobRead& r : index::Reads())
        if (r.composed == job) reads.push_back(r.plain);
    return reads;
}

SpriteList ArtBook::Paint(const std::vector<size_t>& wanted, int threads) const {
    ArtCache cache;
    {
        // Works on a copy, so SetCacheDir may change the folder meanwhile. The mutex is not
        // recursive: callers must not hold it here.
        std::lock_guard lock(mutex_);
        cache = cache_;
    }
    SpriteList out;
    std::vector<size_t> jobs;
    for (size_t j : wanted) {
        if (std::optional<SpriteList> kept = cache.Load(j)) {
            for (PaintedSprite& s : *kept) out.push_back(std::move(s));
            ++fromCache_;
        } else {
            jobs.push_back(j);
        }
    }
    if (jobs.empty()) return out;
    const size_t plainCount = jobs_.plain.size();
    std::vector<size_t> plain, composed;
    auto addPlain = [&](size_t j) {
        if (std::find(plain.begin(), plain.end(), j) == plain.end()) plain.push_back(j);
    };
    for (size_t j : jobs) {
        if (j < plainCount) {
            addPlain(j);
        } else {
            // Composed jobs are passed by their place among the composed: with 10 plain jobs, job
            // 12 becomes 2. If it reads job 3, plain gets 3 as well, whose pictures are cached but
            // not returned.
            composed.push_back(j - plainCount);
            for (size_t from : ReadsOf(j)) addPlain(from);
        }
    }
    SpriteList painted = RunSomePaintJobs(jobs_, plain, composed, threads);
    if (cache.enabled()) {
        // Every job painted whole goes to the cache, those painted only to be read included.
        std::vector<std::vector<const PaintedSprite*>> byJob(state_.size());
        // Keeps the painting's order within a job, because Load compares the file with the index
        // picture by picture.
        for (const PaintedSprite& s : painted)
            if (size_t job = JobOfSprite(s.name); job < byJob.size()) byJob[job].push_back(&s);
        for (size_t j = 0; j < byJob.size(); ++j)
            if (!byJob[j].empty()) cache.Store(j, byJob[j]);
    }
    // Pictures of the jobs a composed job reads were painted for it only: they go.
    for (PaintedSprite& s : painted)
        if (std::find(jobs.begin(), jobs.end(), JobOfSprite(s.name)) != jobs.end())
            out.push_back(std::move(s));
    return out;
}

std::vector<engine::SpriteData> ArtBook::Take(std::span<const std::string_view> names) {
    const std::vector<size_t> jobs = JobsOf(names);
    SpriteList taken;
    std::vector<size_t> toPaint;
    {
        std::unique_lock lock(mutex_);
        // Waits before claiming anything, then claims all the jobs under the same lock. Two Takes
        // with jobs in common therefore neither paint one twice nor wait on each other in a
        // circle.
        changed_.wait(lock, [&] {
            return std::none_of(jobs.begin(), jobs.end(),
                                [&](size_t j) { return state_[j] == State::Painting; });
        });
        for (size_t j : jobs) {
            taken_[j] = true;
            if (state_[j] == State::Ready) {
                for (PaintedSprite& s : ready_[j]) taken.push_back(std::move(s));
                ready_[j].clear();
                // Its pictures are given away, so a later request makes the job again; taken_ only
                // keeps PaintOneAhead from choosing it.
                state_[j] = State::Idle;
            } else {
                state_[j] = State::Painting;
                toPaint.push_back(j);
            }
        }
        painted_ += toPaint.size();
    }
    if (!toPaint.empty()) {
        for (PaintedSprite& s : Paint(toPaint, PaintThreads())) taken.push_back(std::move(s));
        {
            std::lock_guard lock(mutex_);
            for (size_t j : toPaint) state_[j] = State::Idle;
        }
        changed_.notify_all();
    }
    std::vector<engine::SpriteData> out;
    out.reserve(taken.size());
    for (PaintedSprite& s : taken)
        out.push_back({std::move(s.name), std::move(s.image), s.pixelsPerUnit, s.pivot});
    return out;
}

void ArtBook::PaintAhead(std::span<const std::string_view> names) {
    if (!engine::kThreadsAvailable) return;
    std::vector<size_t> batch;
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    for (size_t j : JobsOf(names)) {
        if (state_[j] != State::Idle) continue;
        // Claimed before the thread starts, so a Take that follows at once waits for the batch
        // instead of painting the same job.
        state_[j] = State::Painting;
        batch.push_back(j);
    }
    painted_ += batch.size();
    if (!batch.empty())
        workers_.emplace_back([this, batch = std::move(batch)]() mutable { PaintBatch(std::move(batch)); });
}

void ArtBook::PaintBatch(std::vector<size_t> jobs) {
    // One batch, so the pictures composed jobs read are painted once for all of them.
    SpriteList made = Paint(jobs, PaintThreads());
    {
        // Pictures and states change under one lock, so a Take that sees Ready finds the whole
        // job.
        std::lock_guard lock(mutex_);
        for (PaintedSprite& s : made) ready_[JobOfSprite(s.name)].push_back(std::move(s));
        for (size_t j : jobs) state_[j] = State::Ready;
    }
    changed_.notify_all();
}

void ArtBook::FillCacheAhead() {
    std::lock_guard lock(mutex_);
    if (!engine::kThreadsAvailable || !cache_.enabled() || filling_ || stopping_) return;
    // Stays set after the filler ends, until StopBackground, so repeated calls start one filler.
    filling_ = true;
    fillEnded_ = false;
    workers_.emplace_back([this] {
        for (size_t j = 0; j < state_.size(); ++j) {
            ArtCache cache;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                cache = cache_;
            }
            // Only the file's existence is checked; one that Load rejects is replaced when its
            // pictures are next asked for. The states are untouched, so no Take waits for the
            // filler.
            std::error_code ec;
            if (cache.enabled() && !std::filesystem::exists(cache.FileOf(j), ec)) Paint({j}, 1);
        }
#ifdef __GLIBC__
        malloc_trim(0);  // this thread's heap keeps what painting freed
#endif
        {
            std::lock_guard lock(mutex_);
            // Reached after a stop as well, which releases WaitForCacheFill in both cases.
            fillEnded_ = true;
        }
        changed_.notify_all();
    });
}

void ArtBook::WaitForCacheFill() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return fillEnded_; });
}

bool ArtBook::PaintOneAhead() {
    size_t job = SIZE_MAX;
    {
        std::lock_guard lock(mutex_);
        // Picks the lowest-numbered job that is idle and was not handed out before.
        for (size_t j = 0; j < state_.size() && job == SIZE_MAX; ++j)
            if (state_[j] == State::Idle && !taken_[j]) job = j;
        if (job == SIZE_MAX) return false;
        state_[job] = State::Painting;
        ++painted_;
    }
    SpriteList made = Paint({job}, 1);
    {
        std::lock_guard lock(mutex_);
        ready_[job] = std::move(made);
        state_[job] = State::Ready;
    }
    changed_.notify_all();
    return true;
}

void ArtBook::SetCacheDir(std::string dir) {
    std::lock_guard lock(mutex_);
    cache_ = ArtCache(std::move(dir));
}

size_t ArtBook::JobsFromCache() const {
    return fromCache_;
}

size_t ArtBook::JobsPainted() const {
    // Counts jobs when they are claimed, before they are painted, those then read from the cache
    // included; the filler's are not counted.
    std::lock_guard lock(mutex_);
    return painted_;
}

}  // namespace scene::art
