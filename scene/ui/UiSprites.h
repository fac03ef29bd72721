#pragma once
// The pictures of the screens, found by name among the sprites the art builder registered.
// An unknown name gives sprite 0, which draws as a plain rectangle of the image's colour.
#include <string>

#include "engine/Render.h"
#include "scene/art/SpriteNames.h"

namespace scene::ui {

inline engine::SpriteId Sprite(const char* name) {
    return engine::Sprites::Find(name);
}

}  // namespace scene::ui
