#pragma once
// The synthesised clips before registration.
#include <string_view>
#include <vector>

#include "engine/Audio.h"

namespace scene::sound {

// Every clip of ClipNames.h, in the order of its kAll list, synthesised now (the two music loops
// on threads of their own, as they take most of the time).
std::vector<engine::AudioClip> SynthesiseClips();
// The clip of that name, synthesised now (an empty clip for an unknown name).
engine::AudioClip SynthesiseClip(std::string_view name);

engine::AudioClip SynthesiseMenuMusic(const char* name);
engine::AudioClip SynthesiseLevelMusic(const char* name);
engine::AudioClip SynthesiseButton(const char* name);
engine::AudioClip SynthesiseLaneMove(const char* name, int variant);
engine::AudioClip SynthesiseStar(const char* name, int variant);
engine::AudioClip SynthesiseLicenseCollected(const char* name);
engine::AudioClip SynthesiseLicenseMiss(const char* name);
engine::AudioClip SynthesiseTrafficHit(const char* name);
engine::AudioClip SynthesisePoliceHit(const char* name);
engine::AudioClip SynthesiseWin(const char* name);
engine::AudioClip SynthesisePurchase(const char* name);

}  // namespace scene::sound
