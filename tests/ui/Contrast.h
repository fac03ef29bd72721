#pragma once
// The contrast check: how readable each label of a frame is over what lies under it, measured on
// the frame as the window draws it (the software renderer, at the reference size).
//
// The frame is drawn once as it is and once without any text (what lies under the labels); then
// for each text twice more, with the text pure white and with it pure black. Where white and
// black differ by nearly the most they differ anywhere in the label, the glyph covers the pixel
// fully and nothing drawn later hides it; those pixels compare the frame's colour (the text as
// seen, its alpha and any veil over it included) with the colour without the texts. A label that
// nothing shows at least half through (covered by a panel, behind a dimmer, off screen) is not
// read.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Scene.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/TextMeasure.h"

namespace contrast {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// WCAG's contrast ratio of two sRGB colours, 1 to 21.
double Ratio(Rgb a, Rgb b);

struct Reading {
    std::string path;  // the label's object path from its canvas
    std::string text;
    float fontSize = 0;  // as drawn, after a shrinking label fits, in reference pixels
    bool bold = false;
    bool large = false;  // held to the large-text minimum
    double ratio = 0;    // at the glyph pixel chosen as the label's worst (see Measure)
    double needed = 0;
    Rgb textSeen, under;  // the two colours of that pixel
    int pixels = 0;       // glyph pixels compared
    int x = 0, y = 0;     // where that pixel is, from the top left of the reference screen
    // A caption of a button that cannot be pressed now: greyed out on purpose, it is shown but not
    // held to the minimum (as the contrast guidelines exempt inactive controls).
    bool inactive = false;
    bool passes() const { return inactive || ratio >= needed; }
};

// Large text is 18 pt (24 CSS pixels), or 14 pt (18.7 CSS pixels) bold; the 1080 pixel wide
// reference is a 360 dp wide phone, three reference pixels to a CSS pixel.
constexpr float kLargeSize = 72;
constexpr float kLargeBoldSize = 56;
constexpr double kBodyMinimum = 4.5;
constexpr double kLargeMinimum = 3.0;

class Probe {
public:
    Probe();
    ~Probe();
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    bool ready() const { return scene_ != nullptr; }
    // Every label of `list` that shows, in draw order; `scene` names their objects (none: "?").
    std::vector<Reading> Measure(const engine::DrawList& list, const engine::Scene* scene);

private:
    void Draw(const std::vector<engine::DrawItem>& items, engine::Color clear, bool hasCamera,
              std::vector<Rgb>& out);

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<platform::SceneRenderer> scene_;
    platform::TextMeasure measure_;
    engine::DrawList list_;
};

std::string Describe(const Reading& reading);

}  // namespace contrast
