// The save banner: a small pill at the bottom of the screen, over every screen and the fade
// cover, shown while the store cannot write (full disk, read-only folder) and play goes on from
// memory. It names no file (the log does). The store itself tries again every few seconds and
// catches the file up, so the banner goes once freed space has taken every change.
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/ui/GameText.h"
#include "scene/SceneBuilders.h"
#include "scene/art/SpriteNames.h"
#include "scene/ui/Look.h"
#include "scene/ui/UiSprites.h"
#include "scene/ui/Widgets.h"

namespace scene {

namespace {

class SaveBanner : public engine::Component {
public:
    engine::Ref<engine::GameObject> banner;

    void Start() override { Show(engine::Engine::Require().prefs().behind()); }
    void AfterUpdate() override { Show(engine::Engine::Require().prefs().behind()); }

private:
    void Show(bool on) {
        if (engine::GameObject* b = banner.get(); b && b->shownSelf() != on) b->SetShown(on);
    }
};

}  // namespace

void BuildSaveBanner(engine::Scene& scene) {
    using ui::Anchor;
    // Above the fade cover (100), so a transition never hides it.
    engine::GameObject& canvas = ui::MakeCanvas(scene, "SaveBannerCanvas", 110);
    engine::Image& pill = ui::Picture(scene, "SaveBanner", &canvas, Anchor::Bottom, {0, 20}, {720, 64},
                                      ui::look::kWhite, ui::Sprite(sprites::kPill));
    pill.raycastTarget = false;  // touches go through to the game underneath
    ::ui::Translate(ui::Label(scene, "saveBannerText", &pill.owner(), Anchor::Center, {0, 0}, {680, 64},
                              N_("Progress can't be saved right now"),
                              {theme::font::kSmall - 6, ui::look::kText, false}));
    pill.owner().SetShown(false);
    canvas.AddComponent<SaveBanner>().banner = &pill.owner();
}

}  // namespace scene
