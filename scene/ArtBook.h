#pragma once
// The process's painter of pictures on demand. Every sprite is known from the build's asset
// index before it is painted; a picture is painted, with the others of its paint job, the first
// time its pixels are asked for, and handed over: the book keeps nothing it has given, so a
// process holds each picture once, in the game that shows it. Pictures a window is about to show
// can be painted ahead on background threads.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Render.h"
#include "scene/ArtCache.h"
#include "scene/art/ArtCatalogue.h"

namespace scene::art {

class ArtBook {
public:
    static ArtBook& Process();

    ArtBook();
    ~ArtBook();
    ArtBook(const ArtBook&) = delete;
    ArtBook& operator=(const ArtBook&) = delete;

    // The pictures of these sprites and of the others their jobs paint, painted now side by side
    // (or taken from what was painted ahead). Unknown names are left out.
    std::vector<engine::SpriteData> Take(std::span<const std::string_view> names);
    // Starts painting these sprites' jobs, as one batch on background threads, for a Take soon
    // after (where the platform has threads; elsewhere Take paints them when asked).
    void PaintAhead(std::span<const std::string_view> names);
    // Once the first frame is shown. Where there are threads and a cache, every picture not kept
    // in it yet is painted into it on a background thread (nothing stays in memory), so what a
    // later screen shows is read back in a moment rather than painted in its first frame.
    void FillCacheAhead();
    // Waits until the cache's filler has gone through every job (or was stopped); at once when
    // none runs.
    void WaitForCacheFill();
    // Without threads, one job painted per call into the book, for a Take soon after; false once
    // every job is painted or taken.
    bool PaintOneAhead();

    // Waits for every background painting to end (or stop between jobs): a game that ends calls
    // it, so no thread paints while the process tears down what painting uses.
    void StopBackground();

    // Keeps painted pictures in `dir` between runs and takes them from there (set before the
    // first picture is asked for; empty: nothing is kept).
    void SetCacheDir(std::string dir);
    // Jobs made so far by this book (for tests), and how many of them came from the cache.
    size_t JobsPainted() const;
    size_t JobsFromCache() const;

private:
    enum class State { Idle, Painting, Ready };
    std::vector<size_t> JobsOf(std::span<const std::string_view> names) const;
    std::vector<size_t> ReadsOf(size_t job) const;
    // The pictures of these jobs (from the cache where it holds them), and nothing else.
    SpriteList Paint(const std::vector<size_t>& jobs, int threads) const;
    void PaintBatch(std::vector<size_t> jobs);

    PaintJobs jobs_;
    ArtCache cache_;
    mutable std::atomic<size_t> fromCache_{0};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<State> state_;
    std::vector<SpriteList> ready_;
    std::vector<bool> taken_;           // given to a game at least once
    std::vector<std::thread> workers_;  // one per batch painted ahead, and the cache's filler
    bool filling_ = false;
    bool fillEnded_ = true;  // no filler runs, or it has gone through every job
    size_t painted_ = 0;
    bool stopping_ = false;
};

}  // namespace scene::art
