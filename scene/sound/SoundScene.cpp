#include <future>
#include <string_view>
#include <utility>

#include "engine/Threads.h"
#include "scene/sound/ClipNames.h"
#include "scene/sound/SoundCatalogue.h"

namespace scene::sound {

std::vector<engine::AudioClip> SynthesiseClips() {
    using namespace clips;
    auto menu = std::async(engine::kInBackground, SynthesiseMenuMusic, kMenuMusic);
    auto level = std::async(engine::kInBackground, SynthesiseLevelMusic, kGameMusic);
    std::vector<engine::AudioClip> effects;
    effects.push_back(SynthesiseTrafficHit(kTrafficHit));
    effects.push_back(SynthesisePoliceHit(kPoliceHit));
    effects.push_back(SynthesiseWin(kWin));
    effects.push_back(SynthesiseLicenseCollected(kLicenseCollected));
    effects.push_back(SynthesiseLicenseMiss(kLicenseMiss));
    effects.push_back(SynthesisePurchase(kCarRoadPurchased));
    effects.push_back(SynthesiseButton(kButtonPress));
    for (int i = 0; i < 3; ++i) effects.push_back(SynthesiseStar(kStarCollect[size_t(i)], i));
    for (int i = 0; i < 3; ++i) effects.push_back(SynthesiseLaneMove(kCarSwitchLane[size_t(i)], i));

    std::vector<engine::AudioClip> all;
    all.reserve(kAll.size());
    all.push_back(menu.get());
    all.push_back(level.get());
    for (engine::AudioClip& clip : effects) all.push_back(std::move(clip));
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
