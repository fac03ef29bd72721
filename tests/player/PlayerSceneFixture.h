#pragma once
// The whole game scene on the test platform, without starting a level: the player and scenery
// classes are driven directly, with the real managers they call around them.
#include "engine/Engine.h"
#include "scene/SceneBuilders.h"
#include "tests/support/EngineFixture.h"

namespace playertest {

class PlayerSceneFixture : public testsupport::EngineFixture {
public:
    PlayerSceneFixture() : EngineFixture({.assetsDir = TWINLANE_SOURCE_ASSETS}) {
        scene::BuildGameScene(scene());
    }

    // One-shot sounds of the given clips played so far.
    template <class Clips>
    int OneShotsOf(const Clips& clips) {
        int total = 0;
        for (engine::ClipId clip : clips) total += platform.nullAudio().oneShotsOfClip(clip);
        return total;
    }
};

}  // namespace playertest
