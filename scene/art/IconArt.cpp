// Icons: white glyphs with a soft dark drop shadow so they read on any button colour. Each glyph
// is drawn in a 100 x 100 design box, scaled to the icon size.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "scene/art/ArtCatalogue.h"
#include "scene/art/Painter.h"
#include "scene/art/SpriteNames.h"
#include "scene/art/Theme.h"

namespace scene::art {

namespace {

using Glyph = std::function<void(Painter&, const Paint&)>;

// Shared by the sound on and sound off glyphs. It stays left of x = 52 so that the waves or the
// cross fit beside it.
void Speaker(Painter& p, const Paint& c) {
    p.RoundRect(14, 38, 18, 26, 4, c);
    p.RoundPolygon({{30, 40}, {52, 22}, {52, 80}, {30, 62}}, 3, c);
}

// The beam and the right-hand stem and head sit higher than the left ones, and each stem overlaps
// the right edge of its head so the parts join.
void Note(Painter& p, const Paint& c) {
    p.Ellipse(30, 74, 13, 10, c);
    p.Ellipse(70, 66, 13, 10, c);
    p.Line({41, 74}, {41, 24}, 7, c);
    p.Line({81, 66}, {81, 16}, 7, c);
    p.RoundPolygon({{41, 24}, {81, 14}, {81, 28}, {41, 38}}, 2, c);
}

// The table is built on the first call and only read afterwards, so icon jobs can share it; C++
// makes the initialisation of a local static thread-safe. The star icon has no entry because
// PaintIcons draws it through PaintGoldStar.
const std::map<std::string, Glyph>& Glyphs() {
    static const std::map<std::string, Glyph> glyphs = {
        {sprites::kIconMusicOn, [](Painter& p, const Paint& c) { Note(p, c); }},
        {sprites::kIconMusicOff,
         [](Painter& p, const Paint& c) {
             Note(p, c);
             // Clears a band 18 wide before the 8 wide slash goes in, leaving a gap of 5 on both
             // sides. Without it the slash would merge with the note, as both have the same
             // colour.
             p.EraseLine({16, 14}, {86, 86}, 18);
             p.Line({18, 16}, {84, 84}, 8, c);
         }},
        {sprites::kIconSoundOn,
         [](Painter& p, const Paint& c) {
             Speaker(p, c);
             // Both waves are centred on the middle of the speaker's mouth, which spans y 22 to
             // 80. Angle 0 points right, and y grows downwards, so positive angles turn clockwise.
             p.Arc(52, 51, 16, 7, -50, 50, c);
             p.Arc(52, 51, 30, 7, -50, 50, c);
         }},
        {sprites::kIconSoundOff,
         [](Painter& p, const Paint& c) {
             Speaker(p, c);
             p.Line({64, 38}, {86, 62}, 8, c);
             p.Line({86, 38}, {64, 62}, 8, c);
         }},
        {sprites::kIconHome,
         [](Painter& p, const Paint& c) {
             p.RoundPolygon({{50, 14}, {88, 48}, {12, 48}}, 4, c);
             p.RoundRect(22, 44, 56, 42, 6, c);
             // The door is cut down to y = 90, past the wall's bottom edge at 86, so no sliver is
             // left under it.
             p.ErasePolygon({{42, 60}, {58, 60}, {58, 90}, {42, 90}});
         }},
        {sprites::kIconRetry,
         [](Painter& p, const Paint& c) {
             // The arc leaves an 80 degree gap at the upper right. The arrowhead covers the arc's
             // end at -30 degrees, near (76, 37).
             p.Arc(50, 52, 30, 11, -30, 250, c);
             p.RoundPolygon({{66, 10}, {86, 34}, {58, 38}}, 3, c);
         }},
        {sprites::kIconNext,
         [](Painter& p, const Paint& c) {
             p.Line({16, 50}, {66, 50}, 14, c);
             p.RoundPolygon({{56, 24}, {86, 50}, {56, 76}}, 4, c);
         }},
        {sprites::kIconBack,
         [](Painter& p, const Paint& c) {
             // Mirror image of the next glyph about x = 50; change the two together.
             p.Line({34, 50}, {84, 50}, 14, c);
             p.RoundPolygon({{44, 24}, {14, 50}, {44, 76}}, 4, c);
         }},
        {sprites::kIconPause,
         [](Painter& p, const Paint& c) {
             p.RoundRect(24, 18, 18, 64, 5, c);
             p.RoundRect(58, 18, 18, 64, 5, c);
         }},
        {sprites::kIconPlay,
         [](Painter& p, const Paint& c) {
             p.RoundPolygon({{30, 18}, {82, 50}, {30, 82}}, 7, c);
         }},
        {sprites::kIconShop,
         [](Painter& p, const Paint& c) {
             p.Polyline({{8, 22}, {22, 22}, {30, 66}, {76, 66}}, 7, c);
             p.RoundPolygon({{26, 30}, {88, 30}, {80, 56}, {31, 56}}, 3, c);
             p.Circle(36, 80, 7, c);
             p.Circle(70, 80, 7, c);
         }},
        {sprites::kIconBank,
         [](Painter& p, const Paint& c) {
             p.RoundPolygon({{50, 12}, {88, 34}, {12, 34}}, 3, c);
             // Columns 14 wide with gaps of 5 fill x 24 to 76, centred under the roof.
             for (float x : {24.f, 43.f, 62.f}) p.RoundRect(x, 40, 14, 34, 3, c);
             p.RoundRect(12, 76, 76, 12, 3, c);
         }},
        {sprites::kIconCar,
         [](Painter& p, const Paint& c) {
             p.RoundRect(8, 46, 84, 26, 10, c);
             p.RoundPolygon({{28, 30}, {66, 30}, {78, 50}, {20, 50}}, 5, c);
             p.ErasePolygon({{32, 36}, {46, 36}, {46, 47}, {27, 47}});
             p.ErasePolygon({{52, 36}, {64, 36}, {71, 47}, {52, 47}});
             // Wheel arches of radius 12 are erased before the wheels of radius 8 are drawn, which
             // leaves a ring of 4 between body and wheel. In the reverse order the wheels would be
             // erased.
             p.EraseCircle(28, 74, 12);
             p.EraseCircle(72, 74, 12);
             p.Circle(28, 74, 8, c);
             p.Circle(72, 74, 8, c);
         }},
        {sprites::kIconRoad,
         [](Painter& p, const Paint& c) {
             p.RoundPolygon({{38, 12}, {62, 12}, {88, 88}, {12, 88}}, 3, c);
             // Erases lane dashes 12 long with gaps of 12: y 20 to 32, 44 to 56 and 68 to 80.
             for (int i = 0; i < 3; ++i)
                 p.EraseLine({50, 20 + 24.f * float(i)}, {50, 32 + 24.f * float(i)}, 6);
         }},
        {sprites::kIconLock,
         [](Painter& p, const Paint& c) {
             // 180 to 360 degrees is the upper half of the circle. The two legs run on from its
             // ends to y = 50, inside the body that starts at 46, so the shackle joins it.
             p.Arc(50, 40, 20, 10, 180, 360, c);
             p.Line({30, 40}, {30, 50}, 10, c);
             p.Line({70, 40}, {70, 50}, 10, c);
             p.RoundRect(18, 46, 64, 44, 10, c);
             p.EraseCircle(50, 62, 7);
             p.EraseLine({50, 64}, {50, 78}, 6);
         }},
        {sprites::kIconClose,
         [](Painter& p, const Paint& c) {
             p.Line({22, 22}, {78, 78}, 15, c);
             p.Line({78, 22}, {22, 78}, 15, c);
         }},
        {sprites::kIconCheck,
         [](Painter& p, const Paint& c) {
             p.Polyline({{16, 52}, {40, 76}, {86, 26}}, 15, c);
         }},
        {sprites::kIconAd,
         [](Painter& p, const Paint& c) {
             p.RoundRect(8, 20, 84, 60, 12, c);
             p.ErasePolygon({{40, 34}, {66, 50}, {40, 66}});
         }},
        {sprites::kIconRate,
         [](Painter& p, const Paint& c) {
             p.Circle(33, 38, 20, c);
             p.Circle(67, 38, 20, c);
             p.RoundPolygon({{16, 46}, {84, 46}, {50, 84}}, 4, c);
         }},
        {sprites::kIconQuit,
         [](Painter& p, const Paint& c) {
             // The 80 degree gap is centred on the top, where the vertical bar passes through.
             p.Arc(50, 54, 30, 11, -50, 230, c);
             p.Line({50, 12}, {50, 50}, 11, c);
         }},
        {sprites::kIconInfo,
         [](Painter& p, const Paint& c) {
             p.CircleOutline(50, 50, 38, 9, c);
             p.Circle(50, 30, 7, c);
             p.Line({50, 46}, {50, 72}, 11, c);
         }},
        {sprites::kIconLicense,
         [](Painter& p, const Paint& c) {
             p.RoundRect(8, 22, 84, 58, 10, c);
             p.EraseCircle(30, 46, 9);
             p.ErasePolygon({{16, 72}, {20, 60}, {40, 60}, {44, 72}});
             // Three text rows at y 38, 50 and 62; the last ends at x = 70 instead of 80.
             for (int i = 0; i < 3; ++i)
                 p.EraseLine({54, 38 + 12.f * float(i)}, {i == 2 ? 70.f : 80.f, 38 + 12.f * float(i)}, 6);
         }},
        {sprites::kIconPolice,
         [](Painter& p, const Paint& c) {
             // A siren beacon: a tall lamp with a lens band on a wide base, rays above it.
             p.RoundRect(32, 34, 36, 42, 18, c);
             p.EraseLine({38, 56}, {62, 56}, 5);
             p.RoundRect(20, 72, 60, 14, 4, c);
             // Five rays 35 degrees apart, symmetrical about -90, which is straight up: that one
             // runs from (50, 24) to (50, 12).
             for (float a : {-160.f, -125.f, -90.f, -55.f, -20.f}) {
                 const float r = a * 3.14159265f / 180.f;
                 p.Line({50 + 30 * std::cos(r), 54 + 30 * std::sin(r)},
                        {50 + 42 * std::cos(r), 54 + 42 * std::sin(r)}, 6, c);
             }
         }},
    };
    return glyphs;
}

}  // namespace

// Draws a named glyph centred at (cx, cy), `size` across, in one colour, with a shadow.
bool DrawGlyph(Painter& p, const std::string& icon, float cx, float cy, float size, Col colour, bool shadow) {
    const auto& glyphs = Glyphs();
    const auto it = glyphs.find(icon);
    // An unknown name returns before p is touched, so the caller can fall back to something else.
    if (it == glyphs.end()) return false;
    // cx and cy are canvas pixels: the bitmaps are laid down with the transform reset, and the
    // caller's is put back at the end.
    const Affine saved = p.transform();
    const float s = size / 100.f;
    // Glyphs erase their own holes, so each layer is painted on its own canvas and then laid down.
    Painter layer(int(std::ceil(size)) + 4, int(std::ceil(size)) + 4);
    // The layer has a margin of 2 pixels on each side for soft edges. At size 86 the layer is 90
    // across and design point (50, 50) lands at (45, 45).
    layer.SetTransform(Affine::Translate(2, 2) * Affine::Scale(s));
    // White is only a placeholder here: the steps below keep the alpha and replace the colour.
    it->second(layer, Paint(Col(1, 1, 1)));
    engine::Bitmap shape = layer.Take();
    // Takes off the 2 pixel margin and rounds to whole pixels, so the glyph itself is copied one
    // to one and stays sharp.
    const float x = std::round(cx - size / 2 - 2), y = std::round(cy - size / 2 - 2);
    p.ResetTransform();
    if (shadow) {
        engine::Bitmap dark = shape;
        // Pixels hold the colour in the upper 24 bits and alpha in the lowest byte. The shadow
        // gets two fifths of the glyph's alpha, so 255 becomes 102.
        for (uint32_t& px : dark.rgba) px = (uint32_t(0x1E2233) << 8) | ((px & 0xFF) * 2 / 5);
        p.DrawBitmap(dark, x, y + size * 0.05f, float(shape.w), float(shape.h));
    }
    const uint32_t rgb = Pack(colour) & 0xFFFFFF00u;
    // Scales the glyph's alpha by the colour's, which keeps the smooth edges: 128 at half opacity
    // gives 64. colour.a must lie in 0 to 1, or the product could spill into the colour bits.
    for (uint32_t& px : shape.rgba) px = rgb | uint32_t(float(px & 0xFF) * colour.a);
    p.DrawBitmap(shape, x, y, float(shape.w), float(shape.h));
    p.SetTransform(saved);
    return true;
}

void PaintIcons(PaintJobs& jobs) {
    // A few icons per job: each is small, a job per icon would cost more than it paints.
    constexpr size_t kPerJob = 6;
    for (size_t first = 0; first < sprites::kIcons.size(); first += kPerJob) {
        // first is captured by value because the loop goes on changing it. The min below shortens
        // the last job: 20 names would give jobs of 6, 6, 6 and 2.
        jobs.Add([first](SpriteList& out) {
            const int n = int(theme::ui::kIcon.w);
            for (size_t i = first; i < std::min(first + kPerJob, sprites::kIcons.size()); ++i) {
                const char* name = sprites::kIcons[i];
                Painter p(n, n);
                if (std::string(name) == sprites::kIconStar) {
                    // A five-pointed star reaches further above its centre than below, so it is
                    // moved down 2 pixels to look centred.
                    PaintGoldStar(p, float(n) / 2, float(n) / 2 + 2, float(n) * 0.45f);
                } else {
                    // Moved up 2 pixels to leave room for the shadow below. The result is not
                    // checked, so a name without an entry in Glyphs() gives a blank sprite; a new
                    // icon needs both the list and the table.
                    DrawGlyph(p, name, float(n) / 2, float(n) / 2 - 2, float(n) * 0.86f, Col(1, 1, 1), true);
                }
                out.push_back({name, p.Take(), 1, {0.5f, 0.5f}});
            }
        });
    }
}

}  // namespace scene::art
