#pragma once
// The process's painter of pictures on demand. Every sprite is known from the build's asset
// index before it is painted; a picture is painted, with the others of its paint job, the first
// time its pixels are asked for, and handed over: the book keeps nothing it has given, so a
// process holds each picture once, in the game that shows it. Pictures a window is about to show
// can be painted ahead on background threads.
#include <condition_variable>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Render.h"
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
    // Jobs painted so far in this process (for tests).
    size_t JobsPainted() const;

private:
    enum class State { Idle, Painting, Ready };
    std::vector<size_t> JobsOf(std::span<const std::string_view> names) const;
    std::vector<size_t> ReadsOf(size_t job) const;
    SpriteList Paint(const std::vector<size_t>& jobs, int threads) const;
    void PaintBatch(std::vector<size_t> jobs);

    PaintJobs jobs_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<State> state_;
    std::vector<SpriteList> ready_;
    std::vector<std::thread> workers_;  // one per batch painted ahead
    size_t painted_ = 0;
    bool stopping_ = false;
};

}  // namespace scene::art
