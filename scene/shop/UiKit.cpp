/*
 * Builds UI objects in layers. Node creates an object and places it through Rect; Picture and
 * Label each add one component to a Node; MakeButton adds a Button to a Picture's object and may
 * hang a Label under it. The returned references let a caller adjust the result afterwards.
 */
#include "scene/shop/UiKit.h"

namespace scene::shopui {

engine::UiRect& Rect(engine::GameObject& obj, engine::Vec2 pos, engine::Vec2 size) {
    // An existing rectangle is reused, so a second call moves and resizes it.
    auto* rt = obj.FindOwn<engine::UiRect>();
    if (!rt) rt = &obj.AddComponent<engine::UiRect>();
    // With anchors and pivot all in the middle, pos runs from centre to centre: in a parent 400
    // wide, pos.x 100 and width 80 span 260 to 340 from its left edge.
    rt->anchorMin = {0.5f, 0.5f};
    rt->anchorMax = {0.5f, 0.5f};
    rt->pivot = {0.5f, 0.5f};
    rt->positionInParent = pos;
    rt->rectSize = size;
    return *rt;
}

engine::UiRect& Fill(engine::GameObject& obj) {
    auto* rt = obj.FindOwn<engine::UiRect>();
    if (!rt) rt = &obj.AddComponent<engine::UiRect>();
    rt->Stretch();
    return *rt;
}

engine::GameObject& Node(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                         engine::Vec2 pos, engine::Vec2 size) {
    engine::GameObject& obj = scene.CreateObject(name, parent);
    Rect(obj, pos, size);
    return obj;
}

engine::Image& Picture(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                       engine::Vec2 pos, engine::Vec2 size, engine::Color color, engine::SpriteId sprite) {
    engine::GameObject& obj = Node(scene, name, parent, pos, size);
    auto& image = obj.AddComponent<engine::Image>();
    image.color = color;
    image.sprite = sprite;
    return image;
}

engine::Text& Label(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                    engine::Vec2 pos, engine::Vec2 size, const std::string& text, int fontSize,
                    engine::Color color, bool bold) {
    engine::GameObject& obj = Node(scene, name, parent, pos, size);
    auto& label = obj.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    return label;
}

engine::Button& MakeButton(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                           engine::Vec2 pos, engine::Vec2 size, engine::Color face,
                           const std::string& caption, int fontSize, engine::Color captionColor,
                           engine::SpriteId sprite, const std::string& captionName) {
    engine::Image& image = Picture(scene, name, parent, pos, size, face, sprite);
    auto& button = image.owner().AddComponent<engine::Button>();
    // An empty caption makes no label unless the caller names it: a name other than "caption"
    // creates an empty label that can be found and given text later.
    if (!caption.empty() || captionName != "caption") {
        Label(scene, captionName, &image.owner(), {0, 0}, size, caption, fontSize, captionColor, true);
    }
    return button;
}

}  // namespace scene::shopui
