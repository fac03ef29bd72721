#pragma once
// The text-fit check: every text label of every screen, shown or not, measured in the fonts the
// window draws with at the reference size, against the rectangle it is laid out in. A label that
// shrinks to fit is measured at its smallest size. Other checks (another language's texts, the
// longest values a label can show) set the texts and walk the same scene again.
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

// The misfits among all the scene's labels, in creation order.
std::vector<Misfit> Walk(const engine::Scene& scene, platform::TextMeasure& measure);
// The one label, or nothing when it fits (or holds no text).
bool Fits(const engine::Text& label, platform::TextMeasure& measure, Misfit* why = nullptr);
// The rectangle a UI object is laid out in at rest: anchors and sizes only, no scale or offset
// (a panel waiting at scale 0 lays its labels out as it will show them).
engine::Vec2 RestSize(const engine::UiRect& rect);
std::string PathOf(const engine::GameObject& object);
std::string Describe(const Misfit& misfit);

}  // namespace textfit
