#pragma once
// The text-fit check: every text label of every screen, shown or not, measured in the fonts the
// window draws with, at the reference size or a window's scale, against the rectangle it is laid
// out in. A label that shrinks to fit is measured at its smallest size. Other checks (another language's
// texts, the longest values a label can show) set the texts and walk the same scene again.
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Ui.h"
#include "platform/sdl/TextMeasure.h"

namespace textfit {

struct Misfit {
    std::string path;  // the label's object path from its canvas, "MenuPanel/starPill/totalStarText"
    std::string text;
    float textW = 0, textH = 0;  // what the text needs, in reference pixels
    float boxW = 0, boxH = 0;    // what its rectangle gives
    bool brokenWord = false;     // a word did not fit a line and was cut
};

// The window sizes the screens are checked at: the game is scaled into a window and letterboxed,
// and the fonts' whole-pixel metrics and line breaks come out differently at each scale.
struct Window {
    const char* name;
    float scale;  // the window's pixels per reference pixel
};
inline constexpr Window kWindows[] = {
    {"reference 1080 x 1920", 1.0f},
    {"default 540 x 960", 0.5f},
    {"small 360 x 640", 1.0f / 3},
    {"wide 1600 x 900", 900.0f / 1920},
};

// The misfits among all the scene's labels, in creation order. At `scale` (a Window's) the texts
// are measured in the window's pixels; a misfit's sizes are still reference pixels.
std::vector<Misfit> Walk(const engine::Scene& scene, platform::TextMeasure& measure, float scale = 1);
// The one label, or nothing when it fits (or holds no text).
bool Fits(const engine::Text& label, platform::TextMeasure& measure, Misfit* why = nullptr, float scale = 1);
// The rectangle a UI object is laid out in at rest: anchors and sizes only, no scale or offset
// (a panel waiting at scale 0 lays its labels out as it will show them).
engine::Vec2 RestSize(const engine::UiRect& rect);
std::string PathOf(const engine::GameObject& object);
std::string Describe(const Misfit& misfit);

}  // namespace textfit
