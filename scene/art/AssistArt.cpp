// The colour-assist pictures, composed over the plain ones: the traffic to dodge carries a bold
// cross, police vehicles a chequered band, stars a dark ring. And the settings gear.
#include <cmath>
#include <numbers>
#include <vector>

#include "scene/art/ArtCatalogue.h"
#include "scene/art/Painter.h"
#include "scene/art/SpriteNames.h"
#include "scene/art/Theme.h"

namespace scene::art {

namespace {

// The plain picture under a pattern painted only where the picture is (its alpha kept).
Painter Over(const PaintedSprite& plain) {
    Painter p(plain.image.w, plain.image.h);
    p.DrawBitmap(plain.image, 0, 0, float(plain.image.w), float(plain.image.h));
    // Set only after the bitmap is drawn: the clip follows the alpha already on the canvas, which
    // is blank until then.
    p.SetClipToAlpha(true);
    return p;
}

// Both white strokes go down before either dark one; otherwise the second white stroke would cut
// through the first dark one at the centre. At a width of 100 the strokes are 20 and 11 wide,
// leaving a white edge of 4.5 on each side. Arm length comes from the width alone, so the cross
// stays square on a long car.
void Cross(Painter& p) {
    const float w = float(p.image().w), h = float(p.image().h);
    const float cx = w / 2, cy = h / 2, r = w * 0.36f;
    for (float sx : {-1.f, 1.f}) p.Line({cx - r, cy - r * sx}, {cx + r, cy + r * sx}, w * 0.2f, Col(1, 1, 1));
    for (float sx : {-1.f, 1.f})
        p.Line({cx - r, cy - r * sx}, {cx + r, cy + r * sx}, w * 0.11f, Col(0.08f, 0.08f, 0.1f));
}

// The band is two rows of square cells straddling mid-height. At a width of 120 a cell is 30, so
// the rows start at h/2 - 30 and h/2.
void Chequers(Painter& p) {
    const float w = float(p.image().w), h = float(p.image().h);
    const int columns = 4;
    const float cell = w / float(columns);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < columns; ++col) {
            const bool dark = (row + col) % 2 == 0;
            p.RoundRect(float(col) * cell, h * 0.5f - cell + float(row) * cell, cell, cell, 0,
                        dark ? Col(0.05f, 0.05f, 0.08f) : Col(1, 1, 1));
        }
}

// The star is drawn over the ring at 76% size with 12% margins, so the bitmap keeps the plain
// picture's dimensions.
engine::Bitmap StarWithRing(const PaintedSprite& plain) {
    const int w = plain.image.w, h = plain.image.h;
    Painter p(w, h);
    const float r = float(std::min(w, h)) * 0.5f;
    p.CircleOutline(float(w) / 2, float(h) / 2, r - r * 0.09f, r * 0.16f, Col(0.08f, 0.08f, 0.12f));
    p.DrawBitmap(plain.image, float(w) * 0.12f, float(h) * 0.12f, float(w) * 0.76f, float(h) * 0.76f);
    return p.Take();
}

engine::Bitmap Gear() {
    const int n = int(theme::ui::kIcon.w);
    Painter p(n, n);
    const float c = float(n) / 2;
    for (int pass = 0; pass < 2; ++pass) {
        // A soft dark copy under the white one, as the other icons have.
        const Col colour = pass == 0 ? Col(0.12f, 0.13f, 0.2f, 0.4f) : Col(1, 1, 1);
        const float dy = pass == 0 ? float(n) * 0.05f : 0;
        constexpr int kTeeth = 8;
        // Teeth are spokes 45 degrees apart, from 0.2 to 0.4 of the size; the disc of radius 0.29
        // hides their inner ends.
        for (int i = 0; i < kTeeth; ++i) {
            const float a = float(i) * 2 * std::numbers::pi_v<float> / kTeeth;
            const float ca = std::cos(a), sa = std::sin(a);
            p.Line({c + ca * float(n) * 0.2f, c + dy + sa * float(n) * 0.2f},
                   {c + ca * float(n) * 0.4f, c + dy + sa * float(n) * 0.4f}, float(n) * 0.15f, colour);
        }
        p.Circle(c, c + dy, float(n) * 0.29f, colour);
    }
    // Erased after both passes, so the hole goes through the shadow as well as the white gear.
    p.EraseCircle(c, c, float(n) * 0.12f);
    return p.Take();
}

}  // namespace

void PaintAssist(PaintJobs& jobs) {
    for (size_t i = 0; i < sprites::kTrafficCars.size(); ++i) {
        // The index is captured by value because the job runs after this loop has ended. It also
        // pairs the two name tables, which must keep the same order.
        jobs.Compose([i](const SpriteList& painted, SpriteList& out) {
            const PaintedSprite* plain = FindPainted(painted, sprites::kTrafficCars[i]);
            // A missing plain picture just yields no assist sprite.
            if (plain == nullptr) return;
            Painter p = Over(*plain);
            Cross(p);
            // Same bitmap size, scale and pivot as the plain sprite, so swapping one for the other
            // moves nothing.
            out.push_back({sprites::kTrafficCarsAssist[i], p.Take(), plain->pixelsPerUnit, plain->pivot});
        });
    }
    jobs.Compose([](const SpriteList& painted, SpriteList& out) {
        if (const PaintedSprite* plain = FindPainted(painted, sprites::kPoliceCar)) {
            Painter p = Over(*plain);
            Chequers(p);
            out.push_back({sprites::kPoliceCarAssist, p.Take(), plain->pixelsPerUnit, plain->pivot});
        }
        if (const PaintedSprite* plain = FindPainted(painted, sprites::kStar))
            out.push_back({sprites::kStarAssist, StarWithRing(*plain), plain->pixelsPerUnit, plain->pivot});
    });
    // A plain job, since the gear reads no other picture.
    jobs.Add([](SpriteList& out) { out.push_back({sprites::kIconSettings, Gear(), 1, {0.5f, 0.5f}}); });
}

}  // namespace scene::art
