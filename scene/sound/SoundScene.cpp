#include "scene/sound/SoundCatalogue.h"

namespace scene::sound {

const std::vector<engine::AudioClip>& SynthesisedClips() {
    static const std::vector<engine::AudioClip> clips;
    return clips;
}

}  // namespace scene::sound
