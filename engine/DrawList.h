#pragma once
// What a frame shows, in draw order, on the reference screen (1080 x 1920 pixels, y up). The
// engine fills it every frame before Platform::Render without allocating once warm; a backend
// only maps reference pixels to its window and draws each item.
//
// Order: world sprites and particles through the main camera (by sortingOrder, then creation
// order), then each canvas (by sortingOrder) with its images and texts in hierarchy order.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Render.h"
#include "engine/Ui.h"

namespace engine {

class Scene;

struct DrawItem {
    enum class Kind : uint8_t { Sprite, Rect, Text };
    Kind kind = Kind::Sprite;
    SpriteId sprite = 0;  // Sprite: the picture (0 draws a plain rectangle)
    Vec2 center{};        // reference pixels, y up
    Vec2 size{};          // reference pixels, before rotation; negative never
    float rotation = 0;   // degrees, counter-clockwise
    Color color{};
    bool flipX = false, flipY = false;
    float fillFraction = 1;  // horizontal fill from the left (UI images)
    bool clipped = false;    // clip to `clip` (scroll views)
    Rect clip{};
    ObjectId object{};  // the object drawn
    bool ui = false;    // part of a canvas
    bool raycastTarget = false;
    // Text
    const std::string* text = nullptr;
    float fontSize = 0;     // reference pixels, scale applied
    float minFontSize = 0;  // above 0: shrinks to fit down to this size, unwrapped (scale applied)
    Text::Align align = Text::MiddleCenter;
    bool bold = false;
};

class DrawList {
public:
    // Sized for a busy screen, so building the list each frame does not grow it.
    DrawList() {
        items_.reserve(1024);
        world_.reserve(1024);
        keys_.reserve(1024);
        canvases_.reserve(16);
    }
    void Build(const Scene& scene);
    // A picture kept from earlier (a film): `items` in draw order; texts must outlive the list's use.
    void Assign(const std::vector<DrawItem>& items, Color clear, bool hasCamera) {
        items_.assign(items.begin(), items.end());
        clear_ = clear;
        hasCamera_ = hasCamera;
    }
    // Adds a canvas's UI tree over what the list holds (a badge over a film).
    void AppendCanvas(const GameObject& canvas) {
        const Rect screen{0, 0, kReferenceWidth, kReferenceHeight};
        AddUiTree(canvas, screen, {1, 1}, 0, false, screen, true);
    }
    const std::vector<DrawItem>& items() const { return items_; }
    Color clearColor() const { return clear_; }
    bool hasCamera() const { return hasCamera_; }

private:
    void AddUiTree(const GameObject& obj, const Rect& parentRect, Vec2 parentScale, float parentRotation,
                   bool clipped, Rect clip, bool isRoot);

    struct SortKey {
        int order;
        uint64_t seq;
        size_t index;
    };
    std::vector<DrawItem> items_;
    std::vector<DrawItem> world_;
    std::vector<SortKey> keys_;
    std::vector<const Canvas*> canvases_;
    Color clear_{0, 0, 0, 1};
    bool hasCamera_ = false;
};

}  // namespace engine
