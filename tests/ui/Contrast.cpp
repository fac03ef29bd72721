#include "tests/ui/Contrast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>

#include "engine/Object.h"
#include "platform/sdl/Letterbox.h"
#include "tests/ui/TextFit.h"

namespace contrast {

namespace {

// A label that nothing shows this much through is covered or dimmed: it is not being read.
constexpr int kShownAtLeast = 128;
// A glyph pixel counts when white and black differ there by this share of the most they differ
// anywhere in the label: the glyph covers it fully (its soft edges mix in what lies under it).
constexpr float kCore = 0.95f;
// Over a picture, the label is judged by its worst glyph pixels, less the worst 5 %: a seam or a
// sparkle of the picture across the strokes does not make a text unreadable (a one-pixel line
// through the middle of a 48 pixel line of text lies under about 4 % of its glyph pixels), but a
// patch under a letter of a ten-letter line does count.
constexpr double kWorstShare = 0.05;
// Fewer glyph pixels than this: too little of the label shows to be read at all.
constexpr int kFewestPixels = 12;

double Linear(uint8_t v) {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[size_t(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table[v];
}

// Where a label can draw: its rectangle and a font size round it (a line may stand out of it a
// little), in reference pixels with y up.
engine::Rect RegionOf(const engine::DrawItem& label) {
    const float m = label.fontSize;
    return {label.center.x - label.size.x * 0.5f - m, label.center.y - label.size.y * 0.5f - m,
            label.size.x + 2 * m, label.size.y + 2 * m};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Whether `item` may draw a pixel of `region`: its rectangle turned any way (the circle round it),
// inside its clip.
bool MayReach(const engine::DrawItem& item, const engine::Rect& region) {
    const float r = 0.5f * std::hypot(item.size.x, item.size.y) + 1;
    if (!Overlap({item.center.x - r, item.center.y - r, 2 * r, 2 * r}, region)) return false;
    return !item.clipped || Overlap(item.clip, region);
}

bool OnInactiveButton(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (const auto* button = t->owner().FindOwn<engine::Button>(); button && !button->interactable)
            return true;
    return false;
}

double Luminance(Rgb c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

std::string Hex(Rgb c) {
    char s[8];
    std::snprintf(s, sizeof s, "#%02X%02X%02X", c.r, c.g, c.b);
    return s;
}

}  // namespace

double Ratio(Rgb a, Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Probe::Probe() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, platform::kReferenceWidth, platform::kReferenceHeight, 32,
                                              SDL_PIXELFORMAT_RGBA32);
    if (surface_ == nullptr) return;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) return;
    scene_ = std::make_unique<platform::SceneRenderer>(renderer_);
}

Probe::~Probe() {
    scene_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Probe::Draw(const std::vector<engine::DrawItem>& items, engine::Color clear, bool hasCamera,
                 std::vector<Rgb>& out) {
    list_.Assign(items, clear, hasCamera);
    scene_->Draw(list_);
    SDL_RenderPresent(renderer_);
    scene_->EndFrame();
    const int w = surface_->w, h = surface_->h;
    out.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch);
        for (int x = 0; x < w; ++x)
            out[size_t(y) * size_t(w) + size_t(x)] = Rgb{row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
    }
}

std::vector<Reading> Probe::Measure(const engine::DrawList& list, const engine::Scene* scene) {
    std::vector<Reading> out;
    if (!ready()) return out;
    const std::vector<engine::DrawItem>& items = list.items();
    std::vector<Rgb> seen, under, white, black;
    Draw(items, list.clearColor(), list.hasCamera(), seen);
    // What lies under the labels is the frame without any of them: where two labels touch, that
    // is a fault of their layout, not of their colours.
    std::vector<engine::DrawItem> edited;
    for (const engine::DrawItem& item : items)
        if (item.kind != engine::DrawItem::Kind::Text) edited.push_back(item);
    Draw(edited, list.clearColor(), list.hasCamera(), under);
    std::vector<int> core;
    std::vector<std::pair<double, int>> ratios;
    std::vector<size_t> region;  // the pixels the label can draw on
    const int w = surface_->w, h = surface_->h;
    for (size_t i = 0; i < items.size(); ++i) {
        const engine::DrawItem& item = items[i];
        if (item.kind != engine::DrawItem::Kind::Text || item.text == nullptr || item.text->empty()) continue;
        // The white and the black frames are read only round the label: what cannot reach it is
        // left out of them (what can is drawn whole, as clipping would round a stretched small
        // picture away).
        const engine::Rect around = RegionOf(item);
        edited.clear();
        size_t self = 0;
        for (size_t j = 0; j < items.size(); ++j) {
            if (j != i && !MayReach(items[j], around)) continue;
            if (j == i) self = edited.size();
            edited.push_back(items[j]);
        }
        edited[self].color = engine::Color::white();
        Draw(edited, list.clearColor(), list.hasCamera(), white);
        edited[self].color = engine::Color::black();
        Draw(edited, list.clearColor(), list.hasCamera(), black);
        region.clear();
        const int x0 = std::max(0, int(std::floor(around.xMin()))),
                  x1 = std::min(w, int(std::ceil(around.xMax())));
        const int y0 = std::max(0, int(std::floor(float(h) - around.yMax())));
        const int y1 = std::min(h, int(std::ceil(float(h) - around.yMin())));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) region.push_back(size_t(y) * size_t(w) + size_t(x));

        // How much of the text shows at each pixel: 0 to 255, the least of the three channels.
        int most = 0;
        auto shows = [&](size_t p) {
            return std::min(
                {int(white[p].r) - black[p].r, int(white[p].g) - black[p].g, int(white[p].b) - black[p].b});
        };
        for (size_t p : region) most = std::max(most, shows(p));
        if (most < kShownAtLeast) continue;
        core.clear();
        for (size_t p : region)
            if (shows(p) >= kCore * float(most)) core.push_back(int(p));
        if (int(core.size()) < kFewestPixels) continue;

        ratios.clear();
        for (int p : core) ratios.emplace_back(Ratio(seen[size_t(p)], under[size_t(p)]), p);
        const size_t pick = size_t(double(ratios.size()) * kWorstShare);
        std::nth_element(ratios.begin(), ratios.begin() + std::ptrdiff_t(pick), ratios.end());
        const auto [ratio, at] = ratios[pick];

        Reading r;
        const engine::GameObject* object = scene ? scene->Resolve(item.object) : nullptr;
        r.path = object ? textfit::PathOf(*object) : "?";
        r.inactive = object != nullptr && OnInactiveButton(*object);
        r.text = *item.text;
        r.bold = item.bold;
        r.fontSize = item.minFontSize > 0 ? measure_.FitSize(r.text, item.fontSize, item.minFontSize,
                                                             item.bold, item.size.x, item.size.y)
                                          : item.fontSize;
        r.large = r.fontSize >= kLargeSize || (r.bold && r.fontSize >= kLargeBoldSize);
        r.needed = r.large ? kLargeMinimum : kBodyMinimum;
        r.ratio = ratio;
        r.textSeen = seen[size_t(at)];
        r.under = under[size_t(at)];
        r.pixels = int(core.size());
        r.x = at % w;
        r.y = at / w;
        out.push_back(r);
    }
    return out;
}

std::string Describe(const Reading& r) {
    std::ostringstream s;
    s.precision(3);
    s << r.path << ": \"" << r.text << "\" " << Hex(r.textSeen) << " over " << Hex(r.under) << " is "
      << r.ratio << ":1, needs " << r.needed << ":1 (" << r.fontSize << " px" << (r.bold ? " bold" : "")
      << ", " << r.pixels << " glyph pixels, the worst at " << r.x << "," << r.y << ")"
      << (r.inactive ? " on a button that cannot be pressed" : "");
    return s.str();
}

}  // namespace contrast
