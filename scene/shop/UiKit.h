#pragma once
// Small builders for the shop's and the services' UI objects: a rectangle, a picture, a label
// and a button, each placed by its centre and size in reference pixels inside its parent.
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

namespace scene::shopui {

// A rectangle centred at `pos` (offset from the parent's centre) with `size`.
engine::UiRect& Rect(engine::GameObject& obj, engine::Vec2 pos, engine::Vec2 size);

// A rectangle that fills its parent.
engine::UiRect& Fill(engine::GameObject& obj);

engine::GameObject& Node(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                         engine::Vec2 pos, engine::Vec2 size);

engine::Image& Picture(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                       engine::Vec2 pos, engine::Vec2 size, engine::Color color, engine::SpriteId sprite = 0);

engine::Text& Label(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                    engine::Vec2 pos, engine::Vec2 size, const std::string& text, int fontSize,
                    engine::Color color, bool bold = false);

// A button with a face picture and a centred caption (the caption object is named `captionName`).
engine::Button& MakeButton(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                           engine::Vec2 pos, engine::Vec2 size, engine::Color face,
                           const std::string& caption, int fontSize, engine::Color captionColor,
                           engine::SpriteId sprite = 0, const std::string& captionName = "caption");

}  // namespace scene::shopui
