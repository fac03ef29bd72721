#include "engine/DrawList.h"

#include "engine/Scene.h"

namespace engine {

void DrawList::Build(const Scene& scene) {
    (void)scene;
    items_.clear();
}

void DrawList::AddUiTree(const GameObject&, const Rect&, Vec2, float, float, float, bool, Rect, float) {}

}  // namespace engine
