#include <mutex>

#include "engine/Audio.h"
#include "engine/Render.h"
#include "scene/SceneBuilders.h"
#include "scene/art/ArtCatalogue.h"
#include "scene/sound/SoundCatalogue.h"

namespace scene {

namespace art {

const SpriteList& PaintedArt() {
    // Painted once per process: tests build many engines, the pictures never change.
    static const SpriteList list = [] {
        SpriteList out;
        out.reserve(200);
        PaintVehicles(out);
        PaintRoads(out);
        PaintEffects(out);
        PaintHands(out);
        PaintUi(out);
        PaintIcons(out);
        PaintCards(out);
        return out;
    }();
    return list;
}

const PaintedSprite* FindPainted(const SpriteList& list, const std::string& name) {
    for (const PaintedSprite& s : list) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

}  // namespace art

void BuildArtAndSound(engine::Scene& /*scene*/) {
    for (const art::PaintedSprite& s : art::PaintedArt()) {
        engine::Sprites::Register(s.name, s.image, s.pixelsPerUnit, s.pivot);
    }
    for (const engine::AudioClip& clip : sound::SynthesisedClips()) engine::AudioClips::Register(clip);
}

}  // namespace scene
