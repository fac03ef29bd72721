#pragma once
// Builders for the screens' UI objects, placed inside their parent's rectangle by anchors and a pivot, in
// reference pixels (1080 x 1920, y up).
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

namespace scene::ui {

// Where a rectangle hangs in its parent: the anchor point (0..1 of the parent) that is also
// its own pivot, so `pos` is the offset of that corner or edge.
enum class Anchor { Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight };

engine::UiRect& Place(engine::GameObject& obj, Anchor anchor, engine::Vec2 pos, engine::Vec2 size);
engine::UiRect& Fill(engine::GameObject& obj);

engine::GameObject& Node(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                         Anchor anchor, engine::Vec2 pos, engine::Vec2 size);
engine::GameObject& FillNode(engine::Scene& scene, const std::string& name, engine::GameObject* parent);

engine::Image& Picture(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                       Anchor anchor, engine::Vec2 pos, engine::Vec2 size, engine::Color color,
                       engine::SpriteId sprite = 0);

// A picture from the sprites by name that lets touches through: decoration on bars and buttons.
engine::Image& Icon(engine::Scene& scene, const std::string& name, engine::GameObject* parent, Anchor anchor,
                    engine::Vec2 pos, engine::Vec2 size, const char* sprite,
                    engine::Color tint = {1, 1, 1, 1});

struct TextStyle {
    int fontSize = 48;
    engine::Color color{1, 1, 1, 1};
    bool bold = false;
    engine::Text::Align align = engine::Text::MiddleCenter;
    int minFontSize = 0;  // above 0: shrinks to fit its rectangle down to this size (counts)
};

engine::Text& Label(engine::Scene& scene, const std::string& name, engine::GameObject* parent, Anchor anchor,
                    engine::Vec2 pos, engine::Vec2 size, const std::string& text, const TextStyle& style);

// A button with a face picture and, when `caption` is not empty, a centred caption child.
engine::Button& MakeButton(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                           Anchor anchor, engine::Vec2 pos, engine::Vec2 size, engine::Color face,
                           engine::SpriteId sprite, const std::string& caption, const TextStyle& style,
                           std::function<void()> onClick);

// A UI canvas filling the screen, drawn in `sortingOrder`.
engine::GameObject& MakeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder);

}  // namespace scene::ui
