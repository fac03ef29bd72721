#pragma once
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"

namespace scene {

// Gives `object` the named sprite, drawn `size` world units large at sorting order `order`.
inline engine::SpriteRenderer& Picture(engine::GameObject& object, const char* sprite, engine::Vec2 size,
                                       int order, engine::Color tint = engine::Color{1, 1, 1, 1}) {
    engine::SpriteRenderer& sr = object.AddComponent<engine::SpriteRenderer>();
    sr.sprite = engine::Sprites::Find(sprite);
    sr.size = size;
    sr.color = tint;
    sr.sortingOrder = order;
    return sr;
}

}  // namespace scene
