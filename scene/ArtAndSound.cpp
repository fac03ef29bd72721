#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/Audio.h"
#include "engine/Render.h"
#include "engine/Threads.h"
#include "scene/ArtBook.h"
#include "scene/AssetIndex.h"
#include "scene/SceneBuilders.h"
#include "scene/art/SpriteNames.h"
#include "scene/sound/ClipNames.h"
#include "scene/sound/SoundCatalogue.h"

namespace scene {

namespace {

// Clips a window will play soon, synthesised on other threads meanwhile; each is taken once.
std::mutex aheadMutex;
std::map<std::string, std::future<engine::AudioClip>, std::less<>> soundAhead;
std::vector<std::future<void>> soundMakers;  // waited for at exit
// Set at exit: the makers leave the clips they have not begun, so quitting soon after the start
// waits for one clip at most rather than for all the music.
std::atomic<bool> soundStopping{false};

engine::AudioClip TakeClip(std::string_view name) {
    std::future<engine::AudioClip> ahead;
    {
        std::lock_guard lock(aheadMutex);
        if (auto it = soundAhead.find(name); it != soundAhead.end()) {
            ahead = std::move(it->second);
            soundAhead.erase(it);
        }
    }
    return ahead.valid() ? ahead.get() : sound::SynthesiseClip(name);
}

}  // namespace

void PrepareArtAndSound(bool forWindow, const std::string& artCache) {
    art::ArtBook::Process().SetCacheDir(artCache);
    // Headless nothing is heard or seen: nothing is made until something asks.
    if (!forWindow || !engine::kThreadsAvailable) return;
    // The window takes a while to open: its first screen is painted meanwhile, and the music it
    // starts with (the longest clips) synthesised.
    const std::vector<std::string_view> first(sprites::kFirstScreen.begin(), sprites::kFirstScreen.end());
    art::ArtBook::Process().PaintAhead(first);
    std::lock_guard lock(aheadMutex);
    if (!soundAhead.empty()) return;
    soundStopping = false;
    // Three threads, as the two music loops take most of the time: one each, the effects on the third.
    std::vector<std::vector<std::pair<const char*, std::promise<engine::AudioClip>>>> work(3);
    for (const char* name : clips::kAll) {
        auto& list = work[name == clips::kMenuMusic ? 0 : name == clips::kGameMusic ? 1 : 2];
        list.emplace_back(name, std::promise<engine::AudioClip>());
        soundAhead.emplace(name, list.back().second.get_future());
    }
    for (auto& list : work) {
        soundMakers.push_back(std::async(std::launch::async, [list = std::move(list)]() mutable {
            for (auto& [name, promise] : list)
                promise.set_value(soundStopping ? engine::AudioClip{} : sound::SynthesiseClip(name));
        }));
    }
}

void PrepareRestOfArt() {
    if (engine::kThreadsAvailable)
        art::ArtBook::Process().FillCacheAhead();
    else
        art::ArtBook::Process().PaintOneAhead();
}

void FinishArtAndSound() {
    art::ArtBook::Process().StopBackground();
    std::vector<std::future<void>> makers;
    {
        std::lock_guard lock(aheadMutex);
        makers.swap(soundMakers);
    }
    soundStopping = true;
    for (std::future<void>& m : makers) m.wait();
    if (!makers.empty()) {
        // What was left unmade is made on demand by a later game of this process.
        std::lock_guard lock(aheadMutex);
        soundAhead.clear();
    }
}

void BuildArtAndSound(engine::Scene& /*scene*/) {
    // Every picture and clip is known by its size from the start and made when its pixels or
    // samples are first wanted; making them is deterministic, so what a game lets go of is made
    // again if it is ever wanted again.
    for (const index::IndexedSprite& s : index::Sprites())
        engine::Sprites::Declare(s.name, s.w, s.h, s.pixelsPerUnit, {s.pivotX, s.pivotY});
    engine::Sprites::SetPixelSource(
        [](std::span<const std::string_view> names) { return art::ArtBook::Process().Take(names); });
    for (const index::IndexedClip& c : index::Clips())
        engine::AudioClips::Declare(c.name, c.sampleRate, c.channels, c.samples);
    engine::AudioClips::SetSampleSource(TakeClip);
}

}  // namespace scene
