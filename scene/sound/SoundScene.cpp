#include <future>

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

std::vector<engine::AudioClip> ClipsForNewGame() {
    // Kept, not handed over as the art is: at 4 MB a copy costs little, while synthesising a
    // second set for a later game (tests and benchmarks build many) raised their peak by about 15 MB.
    static const std::vector<engine::AudioClip> clips = SynthesiseClips();
    return clips;
}

}  // namespace scene::sound
