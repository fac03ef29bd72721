/*
 * Creates the UI objects that screens are put together from, as a chain of small builders.
 * MakeButton and Icon go through Picture, Picture and Label go through Node, and Node goes through
 * Place, so a change low in the chain moves everything above it. Place turns an Anchor into a
 * point and writes it to the object's UiRect. The builders return a reference to what they made or
 * changed, so a caller can adjust it further.
 */
#include "scene/ui/Widgets.h"

#include <utility>

#include "scene/ui/UiSprites.h"

namespace scene::ui {

namespace {

// Fractions of the parent with y up: 0 is the left or bottom edge and 1 the right or top, so
// TopRight is {1, 1} and Bottom is {0.5, 0}.
engine::Vec2 AnchorPoint(Anchor anchor) {
    switch (anchor) {
        case Anchor::Center:
            return {0.5f, 0.5f};
        case Anchor::Top:
            return {0.5f, 1.0f};
        case Anchor::Bottom:
            return {0.5f, 0.0f};
        case Anchor::Left:
            return {0.0f, 0.5f};
        case Anchor::Right:
            return {1.0f, 0.5f};
        case Anchor::TopLeft:
            return {0.0f, 1.0f};
        case Anchor::TopRight:
            return {1.0f, 1.0f};
        case Anchor::BottomLeft:
            return {0.0f, 0.0f};
        case Anchor::BottomRight:
            return {1.0f, 0.0f};
    }
    // Reached only by a value outside the enum, which then hangs from the centre. With no default
    // case above, a compiler can still warn about an enumerator left out.
    return {0.5f, 0.5f};
}

// Reuses the object's own rectangle when there is one, so a second Place or Fill changes that
// rectangle rather than adding another.
engine::UiRect& RectOf(engine::GameObject& obj) {
    if (auto* rt = obj.FindOwn<engine::UiRect>()) return *rt;
    return obj.AddComponent<engine::UiRect>();
}

}  // namespace

engine::UiRect& Place(engine::GameObject& obj, Anchor anchor, engine::Vec2 pos, engine::Vec2 size) {
    engine::UiRect& rt = RectOf(obj);
    const engine::Vec2 point = AnchorPoint(anchor);
    // Equal anchors pin the rectangle to one point, and the pivot there makes pos the offset of
    // that corner. TopRight with pos {-20, -30} leaves gaps of 20 and 30 to the parent's right and
    // top edges.
    rt.anchorMin = point;
    rt.anchorMax = point;
    rt.pivot = point;
    rt.positionInParent = pos;
    rt.rectSize = size;
    return rt;
}

engine::UiRect& Fill(engine::GameObject& obj) {
    return RectOf(obj).Stretch();
}

engine::GameObject& Node(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                         Anchor anchor, engine::Vec2 pos, engine::Vec2 size) {
    engine::GameObject& obj = scene.CreateObject(name, parent);
    Place(obj, anchor, pos, size);
    return obj;
}

engine::GameObject& FillNode(engine::Scene& scene, const std::string& name, engine::GameObject* parent) {
    engine::GameObject& obj = scene.CreateObject(name, parent);
    Fill(obj);
    return obj;
}

engine::Image& Picture(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                       Anchor anchor, engine::Vec2 pos, engine::Vec2 size, engine::Color color,
                       engine::SpriteId sprite) {
    engine::GameObject& obj = Node(scene, name, parent, anchor, pos, size);
    auto& image = obj.AddComponent<engine::Image>();
    image.color = color;
    image.sprite = sprite;
    return image;
}

engine::Image& Icon(engine::Scene& scene, const std::string& name, engine::GameObject* parent, Anchor anchor,
                    engine::Vec2 pos, engine::Vec2 size, const char* sprite, engine::Color tint) {
    engine::Image& icon = Picture(scene, name, parent, anchor, pos, size, tint, Sprite(sprite));
    // A touch on the icon then reaches the button or bar beneath it.
    icon.raycastTarget = false;
    return icon;
}

engine::Text& Label(engine::Scene& scene, const std::string& name, engine::GameObject* parent, Anchor anchor,
                    engine::Vec2 pos, engine::Vec2 size, const std::string& text, const TextStyle& style) {
    engine::GameObject& obj = Node(scene, name, parent, anchor, pos, size);
    auto& label = obj.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = style.fontSize;
    label.color = style.color;
    label.bold = style.bold;
    label.align = style.align;
    label.minFontSize = style.minFontSize;
    return label;
}

engine::Button& MakeButton(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                           Anchor anchor, engine::Vec2 pos, engine::Vec2 size, engine::Color face,
                           engine::SpriteId sprite, const std::string& caption, const TextStyle& style,
                           std::function<void()> onClick) {
    engine::Image& image = Picture(scene, name, parent, anchor, pos, size, face, sprite);
    auto& button = image.owner().AddComponent<engine::Button>();
    // The caption gets the button's own size, so its alignment and any shrinking work against the
    // whole face.
    if (!caption.empty())
        Label(scene, "caption", &image.owner(), Anchor::Center, {0, 0}, size, caption, style);
    // An empty function is skipped, which leaves the button without a handler from here.
    if (onClick) button.WhenClicked(std::move(onClick));
    return button;
}

engine::GameObject& MakeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder) {
    engine::GameObject& obj = scene.CreateObject(name);
    obj.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    // The canvas has no parent, so its bottom left corner sits at the origin and it covers 0..1080
    // by 0..1920.
    Place(obj, Anchor::BottomLeft, {0, 0}, {engine::kReferenceWidth, engine::kReferenceHeight});
    return obj;
}

}  // namespace scene::ui
