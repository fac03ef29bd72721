#pragma once
// The game scene is assembled by one builder per subsystem, called in this order by
// BuildGameScene. Each builder creates its managers' objects, the templates and the designer
// values of its subsystem, and registers its managers' public fields for the driver.
#include <string>
#include <utility>

#include "engine/FieldRegistry.h"
#include "engine/Handle.h"

namespace engine {
class Scene;
}

namespace scene {

// Art and sound come first so every later builder can look sprites and clips up by name.
void BuildArtAndSound(engine::Scene& scene);
// Starts synthesising the sound, and for a window painting its first screen, on other threads,
// so a caller can open its window (or anything else slow) meanwhile; the next BuildArtAndSound
// takes the result.
// `artCache`: where painted pictures are kept between runs (empty: nowhere).
void PrepareArtAndSound(bool forWindow, const std::string& artCache = {});
// Between a window's frames once the first is shown: the rest of the art is made ready (into the
// cache on another thread, or a piece per frame where there are no threads).
void PrepareRestOfArt();
// When a game ends: the art and sound made on other threads is finished or stopped.
void FinishArtAndSound();
void BuildCoreScene(engine::Scene& scene);
void BuildLevelsScene(engine::Scene& scene);
void BuildPlayerScene(engine::Scene& scene);
void BuildTrafficScene(engine::Scene& scene);
void BuildSceneryScene(engine::Scene& scene);
void BuildUiScene(engine::Scene& scene);
void BuildAudioScene(engine::Scene& scene);
void BuildShopScene(engine::Scene& scene);
void BuildServicesScene(engine::Scene& scene);
// The replay manager and the crash replay's button on the level-end panel.
void BuildReplayScene(engine::Scene& scene);
// The settings card, its button on the menu and the holder that applies the settings.
void BuildSettingsScene(engine::Scene& scene);
// The focus of the screens for controllers and keys, with its ring.
void BuildFocusScene(engine::Scene& scene);
// Last: the banner that says when progress cannot be saved, drawn over everything.
void BuildSaveBanner(engine::Scene& scene);

// Builds the whole scene. Every builder runs before the first frame.
void BuildGameScene(engine::Scene& scene);

// Registers `cls.field` for the driver's `get`, read through `read(manager)` while the manager
// exists. The handle keeps a destroyed manager from being read.
template <class M, class Read>
void Expose(const engine::Ref<M>& manager, const std::string& cls, const std::string& field, Read read) {
    engine::DriverFields::Register(cls, field, [manager, read = std::move(read)]() -> engine::Value {
        if (M* m = manager.get()) return engine::Value(read(*m));
        return engine::Value(std::string("none"));
    });
}

// The common case: a public field of the manager.
template <class M, class T>
void ExposeField(const engine::Ref<M>& manager, const std::string& cls, const std::string& field,
                 T M::*member) {
    Expose(manager, cls, field, [member](M& m) { return m.*member; });
}

}  // namespace scene
