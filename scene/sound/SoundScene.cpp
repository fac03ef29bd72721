/*
 * Looks up clips by name and renders them on demand. The batch call sends the first two names to
 * background tasks, renders the rest on the calling thread meanwhile, then waits for the two. Both
 * routes go through the same name lookup, so a clip comes out the same either way.
 */
#include <future>
#include <string_view>
#include <utility>

#include "engine/Threads.h"
#include "scene/sound/ClipNames.h"
#include "scene/sound/SoundCatalogue.h"

namespace scene::sound {

std::vector<engine::AudioClip> SynthesiseClips() {
    // The two music loops (kAll's first two) take most of the time: each on a thread of its own.
    auto menu = std::async(engine::kInBackground, SynthesiseClip, std::string_view(clips::kAll[0]));
    auto level = std::async(engine::kInBackground, SynthesiseClip, std::string_view(clips::kAll[1]));
    std::vector<engine::AudioClip> all(clips::kAll.size());
    for (size_t i = 2; i < clips::kAll.size(); ++i) all[i] = SynthesiseClip(clips::kAll[i]);
    // get() blocks until its task ends and rethrows what it threw; until then slots 0 and 1 hold
    // empty clips.
    all[0] = menu.get();
    all[1] = level.get();
    return all;
}

engine::AudioClip SynthesiseClip(std::string_view name) {
    using namespace clips;
    using Maker = engine::AudioClip (*)(const char*);
    const std::pair<const char*, Maker> single[] = {
        {kMenuMusic, SynthesiseMenuMusic},
        {kGameMusic, SynthesiseLevelMusic},
        {kTrafficHit, SynthesiseTrafficHit},
        {kPoliceHit, SynthesisePoliceHit},
        {kWin, SynthesiseWin},
        {kLicenseCollected, SynthesiseLicenseCollected},
        {kLicenseMiss, SynthesiseLicenseMiss},
        {kCarRoadPurchased, SynthesisePurchase},
        {kButtonPress, SynthesiseButton},
    };
    for (const auto& [known, make] : single)
        if (name == known) return make(known);
    for (int i = 0; i < 3; ++i) {
        if (name == kStarCollect[size_t(i)]) return SynthesiseStar(kStarCollect[size_t(i)], i);
        if (name == kCarSwitchLane[size_t(i)]) return SynthesiseLaneMove(kCarSwitchLane[size_t(i)], i);
    }
    return {};
}

}  // namespace scene::sound
