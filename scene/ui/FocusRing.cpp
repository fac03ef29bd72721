// The focus of the screens for controllers and keys (Focus), and the ring it draws round the
// focused control.
#include <string>

#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/ui/ActionManager.h"
#include "game/ui/Focus.h"
#include "game/ui/ScrollRectSnap.h"
#include "scene/SceneBuilders.h"
#include "scene/ui/Widgets.h"

namespace scene {

namespace {

using engine::GameObject;

// A bar along one edge of the ring, `inset` from it and `thickness` across.
void Edge(engine::Scene& scene, GameObject& ring, const char* name, engine::Vec2 anchorMin,
          engine::Vec2 anchorMax, engine::Vec2 size, engine::Vec2 offset, engine::Color colour) {
    GameObject& bar = scene.CreateObject(name, &ring);
    auto& rect = bar.AddComponent<engine::UiRect>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = {anchorMin.x == anchorMax.x ? anchorMin.x : 0.5f,
                  anchorMin.y == anchorMax.y ? anchorMin.y : 0.5f};
    rect.rectSize = size;
    rect.positionInParent = offset;
    auto& image = bar.AddComponent<engine::Image>();
    image.color = colour;
    image.raycastTarget = false;
}

// Two frames, dark outside and bright inside, so the ring reads on light and dark screens alike.
void Frame(engine::Scene& scene, GameObject& ring, float inset, float thickness, engine::Color colour) {
    const float along = -2 * inset;
    Edge(scene, ring, "top", {0, 1}, {1, 1}, {along, thickness}, {0, -inset}, colour);
    Edge(scene, ring, "bottom", {0, 0}, {1, 0}, {along, thickness}, {0, inset}, colour);
    Edge(scene, ring, "left", {0, 0}, {0, 1}, {thickness, along}, {inset, 0}, colour);
    Edge(scene, ring, "right", {1, 0}, {1, 1}, {thickness, along}, {-inset, 0}, colour);
}

}  // namespace

void BuildFocusScene(engine::Scene& scene) {
    ActionManager* screens = ActionManager::Instance();
    GameObject* keeper = screens ? screens->pauseCard.keeper.get() : nullptr;
    if (keeper == nullptr) return;
    // Over every screen, the ad's included; under the fade cover nothing can have the focus.
    GameObject& canvas = ui::MakeCanvas(scene, "FocusCanvas", 1001);
    GameObject& ring = scene.CreateObject("focusRing", &canvas);
    auto& rect = ring.AddComponent<engine::UiRect>();
    Frame(scene, ring, 0, 16, {0.06f, 0.07f, 0.12f, 0.9f});
    Frame(scene, ring, 4, 9, {1.0f, 0.86f, 0.1f, 1});
    ring.SetShown(false);

    // On the object that runs while the game is paused: the "Paused" card has the focus too.
    Focus& focus = keeper->AddComponent<Focus>();
    focus.ring = &rect;
    // A controller's A has always pressed the first four: the pause card's Resume, the level-end
    // panel's Next or Retry (or its lone Home), the menu's Play. Then the carousel's card (Play
    // cannot start a locked type), the shop's star pack or else its Cars tab, and the settings
    // card's first setting, so that A on a card just opened does not close it.
    focus.mainButtons = {"ResumeButton",   "NextretryButton", "SecondaryHomeButton", "PressPlay",
                         Focus::kCarousel, "buyButton",       "OpenCarShop",         "MusicVolumeDown"};
    if (GameObject* carousel = scene.FindAny("LevelTypeCarousel"))
        focus.carousel = carousel->FindOwn<ScrollRectSnap>();

    const engine::Ref<Focus> ref(&focus);
    Expose(ref, "Focus", "name", [](Focus& f) { return f.name(); });
    Expose(ref, "Focus", "path", [](Focus& f) { return f.path(); });
    ExposeField(ref, "Focus", "ringShown", &Focus::ringShown);
}

}  // namespace scene
