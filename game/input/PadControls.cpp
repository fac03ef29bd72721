#include "game/input/PadControls.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

namespace {

// Whether a tap on the middle of the button would land on it (nothing drawn over it).
bool Reachable(engine::GameObject& o) {
    auto* rect = o.GetComponent<engine::UiRect>();
    if (rect == nullptr) return false;
    engine::Rect r = rect->ScreenRect();
    if (r.w <= 1 || r.h <= 1) return false;  // folded away by a tween
    engine::GameObject* hit = engine::Engine::Require().ui().Raycast(r.center());
    for (engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &o) return true;
    return false;
}

}  // namespace

void PadControls::Update() {
    if (engine::Input::PadPressed(engine::PadButton::A)) PressPrimary();
}

bool PadControls::PressPrimary() {
    engine::Scene& scene = gameObject().scene();
    for (const std::string& name : primaryButtons) {
        engine::GameObject* o = scene.Find(name);
        if (o == nullptr) continue;
        auto* button = o->GetComponent<engine::Button>();
        if (button == nullptr || !button->interactable || !Reachable(*o)) continue;
        button->Click();
        return true;
    }
    return false;
}
