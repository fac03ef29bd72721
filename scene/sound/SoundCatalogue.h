#pragma once
// The synthesised clips before registration; made once per process.
#include <vector>

#include "engine/Audio.h"

namespace scene::sound {

const std::vector<engine::AudioClip>& SynthesisedClips();

}  // namespace scene::sound
