// Panels, bars, buttons and the other flat UI pieces. Large panels are painted at half size: they
// are smooth gradients, and the canvas scales them up without visible loss.
#include <cmath>

#include "scene/art/ArtCatalogue.h"
#include "scene/art/Painter.h"
#include "scene/art/SpriteNames.h"
#include "scene/art/Theme.h"

namespace scene::art {

namespace {

using theme::ui::Size;
const Col kInk = theme::kInk;

// UI pictures take 1 pixel per unit and a centre pivot. The bitmap is moved into the list, so
// callers hand over a temporary or a picture they are done with.
void Add(SpriteList& out, const char* name, engine::Bitmap image) {
    out.push_back({name, std::move(image), 1, {0.5f, 0.5f}});
}

// `count` rows of `image` from row `first`.
engine::Bitmap Rows(const engine::Bitmap& image, int first, int count) {
    // There is no bounds check: first + count must not exceed image.h.
    engine::Bitmap out(image.w, count);
    for (int y = 0; y < count; ++y)
        for (int x = 0; x < image.w; ++x) out.at(x, y) = image.at(x, first + y);
    return out;
}

// A card with a drop shadow, a light vertical gradient and an optional coloured header band.
// A flat body (one colour top to bottom) can be cut into slices that meet without a seam.
engine::Bitmap PaintPanel(Size size, float scale, float header, Col headerColour, bool flatBody = false) {
    const int w = int(size.w * scale), h = int(size.h * scale);
    Painter p(w, h);
    // At half scale the insets are 10 and 16 px, so the 900 x 1100 panel is a 450 x 550 picture
    // holding a 430 x 524 card.
    const float in = theme::ui::kPanelInset * scale, inB = theme::ui::kPanelInsetBottom * scale;
    const float r = theme::ui::kCornerRadius * scale;
    const float cw = float(w) - 2 * in, ch = float(h) - in - inB;
    // The shadow goes down first so that the card hides its middle. It is shifted towards the
    // bottom, where the inset is larger and leaves it room.
    p.SoftRoundRect(in, in + 8 * scale, cw, ch, r, 14 * scale, Col(0, 0, 0, 0.35f));
    if (flatBody) {
        p.RoundRect(in, in, cw, ch, r, Col(theme::kPanelTop));
    } else {
        p.RoundRect(in, in, cw, ch, r, Paint::Vertical(in, theme::kPanelTop, in + ch, theme::kPanelBottom));
    }
    if (header > 0) {
        const float hh = header * scale;
        // The band below is a square-cornered rectangle across the full picture width. Clipping to
        // what is already painted gives it the card's rounded top corners.
        p.SetClipToAlpha(true);
        p.RoundRect(0, 0, float(w), in + hh, 0,
                    Paint::Vertical(in, headerColour.Shade(0.15f), in + hh, headerColour.Shade(-0.1f)));
        // A soft shine across the band.
        p.RoundRect(in + r, in + 8 * scale, cw - 2 * r, hh * 0.28f, hh * 0.14f, Col(1, 1, 1, 0.18f));
        p.SetClipToAlpha(false);
        // Dark seam centred on the band's lower edge. With a 150 header at half scale the band
        // ends at y = 85 and the seam runs from 83.5 to 86.5.
        p.RoundRect(in, in + hh - 3 * scale, cw, 6 * scale, 0, headerColour.Shade(-0.3f).Alpha(0.5f));
    }
    // The rim comes last, after the clip is off, so the band cannot cover it.
    p.RoundRectOutline(in, in, cw, ch, r, 5 * scale, kInk.Alpha(0.85f));
    return p.Take();
}

// Pill or round button: a darker lip below, a gradient face with a gloss, and an ink rim.
engine::Bitmap PaintButton(Size size, float radius, Col face, Col dark) {
    const int w = int(size.w), h = int(size.h);
    Painter p(w, h);
    const float m = 6, lip = theme::ui::kButtonLip;
    // The lip is taken out of the face height: a 560 x 160 button gets a 548 x 136 face, and the
    // 12 px below it show the dark colour.
    const float bw = float(w) - 2 * m, bh = float(h) - 2 * m - lip;
    // Capping at half the face height lets callers pass a huge radius for a pill: 999 becomes 68
    // on the wide button, while 30 on the small one stays 30.
    const float r = std::min(radius, bh / 2);
    p.SoftRoundRect(m, m + lip + 4, bw, bh, r, 6, Col(0, 0, 0, 0.3f));
    // Same shape as the face, only lower by the lip, so the face drawn next leaves just the lower
    // edge visible.
    p.RoundRect(m, m + lip, bw, bh, r, dark);
    p.RoundRect(m, m, bw, bh, r, Paint::Vertical(m, face.Shade(0.25f), m + bh, face.Shade(-0.05f)));
    p.RoundRect(m + r * 0.5f + 6, m + 8, bw - r - 12, bh * 0.36f, bh * 0.18f, Col(1, 1, 1, 0.3f));
    // The height includes the lip, so one rim encloses both face and lip.
    p.RoundRectOutline(m, m, bw, bh + lip, r, 4, kInk);
    return p.Take();
}

// Any per-pixel alpha function over a white picture.
template <class F>
engine::Bitmap WhiteAlpha(int w, int h, F&& alphaAt) {
    engine::Bitmap b(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // alphaAt gets the pixel's centre as fractions of width and height, with v growing
            // downwards. It may return values outside 0..1, since they are clamped here.
            const float a =
                std::clamp(alphaAt((float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h)), 0.f, 1.f);
            // Pixels are packed with red in the top byte and alpha in the lowest. Adding 0.5
            // rounds to nearest, so 0.5 becomes 128.
            b.at(x, y) = 0xFFFFFF00u | uint32_t(a * 255.f + 0.5f);
        }
    }
    return b;
}

}  // namespace

// Jobs may run later and on background threads, so each captures what it needs by value and writes
// only to its own list. Sprite names must be unique across all jobs, or the asset index build
// fails.
void PaintUi(PaintJobs& jobs) {
    namespace ui = theme::ui;
    struct PanelLook {
        const char* name;
        Size size;
        float header;
        theme::Rgba8 colour;
    };
    const PanelLook panels[] = {
        {sprites::kPanel, ui::kPanel, 0, theme::kWhite},
        {sprites::kPanelEnd, ui::kPanelEnd, ui::kHeaderEnd, theme::kPurple},
        {sprites::kPanelObjective, ui::kPanelObjective, ui::kHeaderObjective, theme::kBlue},
        {sprites::kPanelPopup, ui::kPanelPopup, ui::kHeaderPopup, theme::kOrange},
        {sprites::kPanelShop, ui::kPanelShop, ui::kHeaderShop, theme::kBlue},
        {sprites::kPanelGuide, ui::kPanelGuide, ui::kHeaderGuide, theme::kGreen},
    };
    for (const PanelLook& s : panels) {
        jobs.Add([s](SpriteList& out) { Add(out, s.name, PaintPanel(s.size, 0.5f, s.header, s.colour)); });
    }
    jobs.Add([](SpriteList& out) {
        // Flat body, because the middle slice is stretched and a gradient would show steps at the
        // joins.
        const engine::Bitmap whole = PaintPanel(ui::kPanelEnd, 0.5f, ui::kHeaderEnd, theme::kPurple, true);
        // Of 590 rows the top slice takes 150, past the band's end at 85, and the bottom takes 60,
        // enough for the rounded corners. The two middle rows hold only plain body and side rims.
        const int top = int(ui::kPanelEndTop * 0.5f), bottom = int(ui::kPanelEndBottom * 0.5f);
        Add(out, sprites::kPanelEndTop, Rows(whole, 0, top));
        Add(out, sprites::kPanelEndMiddle, Rows(whole, whole.h / 2, 2));
        Add(out, sprites::kPanelEndBottom, Rows(whole, whole.h - bottom, bottom));
    });

    // The order must match the sprite name arrays, which share the index. If the count grows
    // without a new pair here, the extra buttons come out white.
    const std::pair<theme::Rgba8, theme::Rgba8> colours[sprites::kButtonColorCount] = {
        {theme::kGreen, theme::kGreenDark},   {theme::kBlue, theme::kBlueDark},
        {theme::kOrange, theme::kOrangeDark}, {theme::kRed, theme::kRedDark},
        {theme::kPurple, theme::kPurpleDark}, {theme::kYellow, theme::kYellowDark},
        {theme::kGrey, theme::kGreyDark},
    };
    for (int i = 0; i < sprites::kButtonColorCount; ++i) {
        const Col face = colours[i].first, dark = colours[i].second;
        jobs.Add([i, face, dark](SpriteList& out) {
            Add(out, sprites::kButtonsWide[size_t(i)], PaintButton(ui::kButtonWide, 999, face, dark));
            Add(out, sprites::kButtonsRound[size_t(i)], PaintButton(ui::kButtonRound, 999, face, dark));
            Add(out, sprites::kButtonsSmall[size_t(i)], PaintButton(ui::kButtonSmall, 30, face, dark));
        });
    }
    jobs.Add([](SpriteList& out) {
        const float half = 0.5f;

        // Top bar: a violet band that hangs from the top edge with rounded lower corners.
        {
            const int w = int(ui::kTopBar.w * half), h = int(ui::kTopBar.h * half);
            Painter p(w, h);
            const float r = 26;
            // Starting one radius above the picture cuts off the upper rounded corners, leaving
            // only the lower ones.
            p.SoftRoundRect(6, -r, float(w) - 12, float(h) - 8 + r, r, 8, Col(0, 0, 0, 0.4f));
            p.RoundRect(
                0, -r, float(w), float(h) - 10 + r, r,
                Paint::Vertical(0, Col(theme::kMenuBgTop).Shade(0.1f), float(h), Col(theme::kPurpleDark)));
            // Faint diagonal bands and a lit lower rim, so the wide bar is not one flat colour.
            p.SetClipToAlpha(true);
            // Stripes lean 80 px over the bar's height and repeat every 56, so twelve reach past
            // both ends of the 540 px width.
            for (int i = 0; i < 12; ++i) {
                p.Line({float(i) * 56 - 40, float(h)}, {float(i) * 56 + 40, 0}, 18, Col(1, 1, 1, 0.045f));
            }
            p.Line({r, float(h) - 16}, {float(w) - r, float(h) - 16}, 3, Col(1, 1, 1, 0.18f));
            p.SetClipToAlpha(false);
            // Wider than the picture by 4 px on each side, so the side strokes fall outside and
            // only the lower rim shows.
            p.RoundRectOutline(-4, -r, float(w) + 8, float(h) - 10 + r, r, 3, kInk.Alpha(0.8f));
            Add(out, sprites::kTopBar, p.Take());
        }
        {
            Painter p(int(ui::kPill.w), int(ui::kPill.h));
            const float h = ui::kPill.h - 8;
            // Dark enough that white and gold counts read on it over the white cards too.
            p.RoundRect(4, 4, ui::kPill.w - 8, h, h / 2, Col(kInk).Alpha(0.75f));
            p.RoundRectOutline(4, 4, ui::kPill.w - 8, h, h / 2, 3, Col(1, 1, 1, 0.35f));
            Add(out, sprites::kPill, p.Take());
        }
        {
            Painter p(8, 8);
            p.Clear(Col(1, 1, 1, 1));
            Add(out, sprites::kPixel, p.Take());
        }
        {
            // The colour changes only from top to bottom, so a narrow strip is enough to stretch
            // over the screen.
            Painter p(8, 64);
            const Col dim = theme::kDim;
            p.VerticalGradient(dim.Alpha(0.75f), dim.Alpha(1.0f));
            Add(out, sprites::kDimmer, p.Take());
        }
        {
            engine::Bitmap v = WhiteAlpha(135, 240, [](float u, float t) {
                const float dx = (u - 0.5f) * 2, dy = (t - 0.5f) * 2;
                // Distance from the centre, weighted per axis. Alpha stays 0 up to 0.55, then
                // reaches about 0.36 at the middle of the sides and 0.64 in the corners.
                const float d = std::sqrt(dx * dx * 0.9f + dy * dy * 0.7f);
                return (d - 0.55f) * 0.9f;
            });
            for (uint32_t& px : v.rgba) px = (0x0B0A1Au << 8) | (px & 0xFFu);  // dark, keep the alpha
            Add(out, sprites::kVignette, std::move(v));
        }
        Add(out, sprites::kEdgeAlert, WhiteAlpha(40, 240, [](float u, float t) {
                const float edge = 1 - u;
                // Fades in over the first and last eighth of the height: t = 1/16 gives 0.5.
                // Across the width the alpha is strongest at the left and falls with the square,
                // to a quarter halfway.
                const float ends = std::min(1.f, std::min(t, 1 - t) * 8);
                return edge * edge * ends;
            }));
        {
            Painter p(220, 220);
            p.Arc(110, 110, 90, 18, 0, 360, Col(1, 1, 1));
            p.Line({70, 70}, {150, 150}, 22, Col(1, 1, 1));
            p.Line({150, 70}, {70, 150}, 22, Col(1, 1, 1));
            Add(out, sprites::kStreakMissed, p.Take());
        }
        {
            Painter p(256, 96);
            // The radii leave 20 px at the sides and 18 above and below, room for the soft edge.
            p.SoftEllipse(128, 48, 108, 30, 18, Col(0, 0, 0, 0.5f));
            Add(out, sprites::kShadow, p.Take());
        }
        {
            Painter p(28, 28);
            p.Circle(14, 14, 12, Col(1, 1, 1));
            Add(out, sprites::kCarouselDot, p.Take());
        }
        {
            Painter p(int(ui::kTab.w), int(ui::kTab.h));
            p.RoundRect(4, 4, ui::kTab.w - 8, ui::kTab.h - 8, 30, Col(1, 1, 1));
            p.RoundRectOutline(4, 4, ui::kTab.w - 8, ui::kTab.h - 8, 30, 4, Col(0.75f, 0.78f, 0.86f));
            Add(out, sprites::kShopTab, p.Take());
        }
        {
            Painter p(int(ui::kShopItem.w), int(ui::kShopItem.h));
            // Dark enough for the item's white name over the light card of a bought item.
            p.RoundRect(6, 6, ui::kShopItem.w - 12, ui::kShopItem.h - 12, 28, Col(kInk).Alpha(0.65f));
            Add(out, sprites::kShopItemCover, p.Take());
        }
    });
}

}  // namespace scene::art
