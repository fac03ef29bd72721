#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/Audio.h"
#include "engine/Render.h"
#include "engine/Threads.h"
#include "scene/SceneBuilders.h"
#include "scene/art/ArtCatalogue.h"
#include "scene/sound/SoundCatalogue.h"

namespace scene {

namespace art {

namespace {

// Runs fn(i) for i in [0, count) on up to `threads` threads, the caller's included.
template <class Fn>
void ParallelFor(size_t count, int threads, const Fn& fn) {
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < count; i = next++) fn(i);
    };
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
    return jobs;
}

SpriteList RunPaintJobs(const PaintJobs& jobs, int threads) {
    std::vector<SpriteList> plain(jobs.plain.size());
    ParallelFor(plain.size(), threads, [&](size_t i) { jobs.plain[i](plain[i]); });
    SpriteList painted = Join(plain);
    std::vector<SpriteList> composed(jobs.composed.size());
    ParallelFor(composed.size(), threads, [&](size_t i) { jobs.composed[i](painted, composed[i]); });
    return Join(composed, std::move(painted));
}

SpriteList PaintArt() {
    const int cores = engine::kThreadsAvailable ? int(std::thread::hardware_concurrency()) : 1;
    return RunPaintJobs(AllPaintJobs(), std::clamp(cores, 1, 8));
}

SpriteList ArtForNewGame() {
    // The first game of a process takes the pictures over, so a player's game holds them once
    // (they are a third of its memory). A process that builds another game (tests restart it,
    // the level check plays many) paints once more and copies that set from then on.
    static std::mutex mutex;
    static bool taken = false;
    static std::optional<SpriteList> kept;
    std::lock_guard lock(mutex);
    if (!taken) {
        taken = true;
        return PaintArt();
    }
    if (!kept) kept = PaintArt();
    return *kept;
}

const PaintedSprite* FindPainted(const SpriteList& list, const std::string& name) {
    for (const PaintedSprite& s : list) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

}  // namespace art

namespace {

// Work started by PrepareArtAndSound, waiting for the next BuildArtAndSound.
struct Prepared {
    std::future<art::SpriteList> art;
    std::future<std::vector<engine::AudioClip>> sound;
};

std::mutex preparedMutex;
std::optional<Prepared> prepared;

Prepared Start(std::launch artPolicy) {
    // The sound is synthesised (once per process) while the art is painted.
    return {std::async(artPolicy, art::ArtForNewGame),
            std::async(engine::kInBackground, sound::ClipsForNewGame)};
}

}  // namespace

void PrepareArtAndSound() {
    std::lock_guard lock(preparedMutex);
    if (!prepared) prepared = Start(engine::kInBackground);
}

void BuildArtAndSound(engine::Scene& /*scene*/) {
    Prepared work;
    {
        std::lock_guard lock(preparedMutex);
        if (prepared) {
            work = std::move(*prepared);
            prepared.reset();
        }
    }
    if (!work.art.valid()) work = Start(std::launch::deferred);
    for (art::PaintedSprite& s : work.art.get()) {
        engine::Sprites::Register(std::move(s.name), std::move(s.image), s.pixelsPerUnit, s.pivot);
    }
    // Painting is deterministic, so pictures let go of are painted again rather than kept.
    engine::Sprites::SetPixelSource([] {
        std::vector<engine::SpriteData> out;
        for (art::PaintedSprite& s : art::PaintArt())
            out.push_back({std::move(s.name), std::move(s.image), s.pixelsPerUnit, s.pivot});
        return out;
    });
    for (engine::AudioClip& clip : work.sound.get()) engine::AudioClips::Register(std::move(clip));
}

}  // namespace scene
