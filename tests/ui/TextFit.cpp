#include "tests/ui/TextFit.h"

#include <sstream>

#include "engine/Object.h"

namespace textfit {

namespace {

// Room for rounding in the font's metrics: half a pixel at the reference size; in a smaller
// window the fonts' whole-pixel metrics make a line come out up to a pixel and a half taller or
// wider than the scaled layout (a line more, or a word cut, still shows).
constexpr float kSlack = 0.5f;
constexpr float kWindowSlack = 1.5f;  // pixels of the window

bool UnderCanvas(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (t->owner().FindOwn<engine::Canvas>()) return true;
    return false;
}

}  // namespace

engine::Vec2 RestSize(const engine::UiRect& rect) {
    engine::Vec2 parent{engine::kReferenceWidth, engine::kReferenceHeight};
    const engine::Transform* up = rect.transform().parent();
    if (up && !up->owner().FindOwn<engine::Canvas>())
        if (const auto* p = up->owner().FindOwn<engine::UiRect>()) parent = RestSize(*p);
    return {(rect.anchorMax.x - rect.anchorMin.x) * parent.x + rect.rectSize.x,
            (rect.anchorMax.y - rect.anchorMin.y) * parent.y + rect.rectSize.y};
}

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name;
    for (const engine::Transform* t = object.transform().parent(); t; t = t->parent()) {
        if (t->owner().FindOwn<engine::Canvas>()) break;
        path = t->owner().name + "/" + path;
    }
    return path;
}

bool Fits(const engine::Text& label, platform::TextMeasure& measure, Misfit* why, float scale) {
    const auto* rect = label.owner().FindOwn<engine::UiRect>();
    if (label.text.empty() || rect == nullptr) return true;
    // The window draws at `scale` of the reference pixels: the text in its pixels, the box too.
    const engine::Vec2 box = RestSize(*rect) * scale;
    platform::TextMeasure::Size need;
    if (label.minFontSize > 0) {
        const float px = measure.FitSize(label.text, float(label.fontSize) * scale,
                                         float(label.minFontSize) * scale, label.bold, box.x, box.y);
        need = measure.Measure(label.text, px, label.bold, 0);
    } else {
        need = measure.Measure(label.text, float(label.fontSize) * scale, label.bold, box.x);
    }
    const float slack = scale < 1 ? kWindowSlack : kSlack;
    const bool fits = !need.brokenWord && need.w <= box.x + slack && need.h <= box.y + slack;
    if (!fits && why != nullptr)
        *why = Misfit{PathOf(label.owner()), label.text,    need.w / scale, need.h / scale,
                      box.x / scale,         box.y / scale, need.brokenWord};
    return fits;
}

std::vector<Misfit> Walk(const engine::Scene& scene, platform::TextMeasure& measure, float scale) {
    std::vector<Misfit> out;
    scene.ForEachObject([&](const engine::GameObject& object) {
        if (object.IsDestroyed()) return;
        const auto* label = object.FindOwn<engine::Text>();
        if (label == nullptr || !UnderCanvas(object)) return;
        Misfit why;
        if (!Fits(*label, measure, &why, scale)) out.push_back(why);
    });
    return out;
}

std::string Describe(const Misfit& m) {
    std::ostringstream s;
    s << m.path << ": \"" << m.text << "\" needs " << m.textW << " x " << m.textH << " in " << m.boxW << " x "
      << m.boxH << (m.brokenWord ? " (a word is cut)" : "");
    return s.str();
}

}  // namespace textfit
