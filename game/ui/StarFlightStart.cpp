/*
 * Converts the star's world position to screen coordinates on activation and stores it as an
 * offset from the centre of the parent's rectangle.
 */
#include "game/ui/StarFlightStart.h"

#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Ui.h"

void StarFlightStart::OnShown() {
    if (!fromWorld) return;
    engine::Camera* camera = engine::Camera::main();
    engine::Transform* parent = transform().parent();
    if (camera == nullptr || parent == nullptr) return;
    auto* parentRect = parent->owner().FindOwn<engine::UiRect>();
    if (parentRect == nullptr) return;
    // The position read here is overwritten below, so another activation needs the world position
    // set again.
    const engine::Vec2 screen = camera->WorldToScreenPoint(transform().position());
    const engine::Rect r = parentRect->ScreenRect();
    const engine::Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    transform().SetLocalPosition(engine::Vec3(screen - centre));
}
