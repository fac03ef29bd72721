// The cartoon glove of the tutorial (one picture per swipe, with a motion arrow) and the menu hand.
#include <cmath>

#include "scene/art/ArtCatalogue.h"
#include "scene/art/Painter.h"
#include "scene/art/SpriteNames.h"
#include "scene/art/Theme.h"

namespace scene::art {

namespace {

const Col kInk = theme::kInk;

// A glove pointing up with its index finger, in a 240 x 300 design box, fingertip near (100, 30).
void DrawHand(Painter& p, const Affine& xf) {
    // xf maps the 240 x 300 design box to the canvas. It replaces the painter's current transform,
    // and the function ends with a reset, so a caller that had its own transform must set it
    // again.
    p.SetTransform(xf);
    const Col glove{1, 1, 1};
    const Col shade{0.84f, 0.87f, 0.95f};
    // Outline pass: every part a little larger in ink, so overlaps merge into one silhouette.
    const float o = 7;
    // Draws the whole glove in one paint. grow is added to stroke widths, so each edge moves out
    // by half of it: with 7, the finger goes from 44 to 51 wide, 3.5 more per side, and the palm
    // rectangle is padded to match.
    auto parts = [&](const Paint& c, float grow) {
        p.Line({100, 46}, {100, 150}, 44 + grow, c);   // index finger
        p.Line({136, 128}, {140, 158}, 36 + grow, c);  // folded fingers
        p.Line({166, 138}, {168, 166}, 34 + grow, c);
        p.Line({188, 156}, {188, 178}, 30 + grow, c);
        p.Line({70, 196}, {44, 160}, 34 + grow, c);                                            // thumb
        p.RoundRect(66 - grow / 2, 140 - grow / 2, 140 + grow, 116 + grow, 46 + grow / 2, c);  // palm
    };
    // The shadow offset comes after xf in the product, so it is in design units and scales and
    // turns with the hand.
    p.SetTransform(xf * Affine::Translate(5, 7));
    parts(Col(0, 0, 0, 0.22f), o);
    p.SetTransform(xf);
    parts(kInk, o);
    parts(Paint::Linear({70, 60}, glove, {200, 250}, shade), 0);
    // Knuckle creases and the cuff.
    p.Line({122, 150}, {126, 170}, 3, kInk.Alpha(0.5f));
    p.Line({154, 156}, {156, 176}, 3, kInk.Alpha(0.5f));
    // The cuff goes on after the glove to cover the base of the palm. Its ink rectangle is 4 units
    // larger on each side, which leaves the rim.
    p.RoundRect(84 - 4, 240 - 4, 112 + 8, 52 + 8, 16, kInk);
    p.RoundRect(84, 240, 112, 52, 14,
                Paint::Vertical(240, Col(theme::kBlue).Shade(0.2f), 292, Col(theme::kBlueDark)));
    p.Ellipse(100, 58, 10, 7, Col(1, 1, 1, 0.9f));
    p.ResetTransform();
}

// from and to must differ, since the direction is divided by their distance, and should be more
// than 34 apart, the length of the head. For (200, 110) to (200, 14) the direction is (0, -1), the
// base is (200, 48) and the head's back corners are (226, 48) and (174, 48).
void Arrow(Painter& p, P2 from, P2 to, Col c) {
    const float dx = to.x - from.x, dy = to.y - from.y, len = std::sqrt(dx * dx + dy * dy);
    const float ux = dx / len, uy = dy / len;
    const P2 base{to.x - ux * 34, to.y - uy * 34};
    // The shaft stops at the base of the head so that its thick end does not blunt the tip.
    p.Line(from, base, 20, c);
    p.RoundPolygon({{to.x, to.y}, {base.x - uy * 26, base.y + ux * 26}, {base.x + uy * 26, base.y - ux * 26}},
                   4, c);
}

engine::Bitmap SwipePose(P2 from, P2 to, float tilt) {
    namespace ui = theme::ui;
    Painter p(int(ui::kHand.w), int(ui::kHand.h));
    const Col arrow = Col(theme::kYellow);
    p.SetTransform(Affine::Translate(3, 4));
    Arrow(p, from, to, kInk.Alpha(0.8f));
    p.ResetTransform();
    Arrow(p, from, to, arrow);
    // Read right to left: design point (120, 150) becomes the origin, is scaled and tilted there,
    // then lands at (120, 165). Untilted, the fingertip ends up near (106, 79). The hand is drawn
    // last so it covers the arrow.
    DrawHand(p, Affine::Translate(120, 165) * Affine::Rotate(tilt) * Affine::Scale(0.72f) *
                    Affine::Translate(-120, -150));
    return p.Take();
}

}  // namespace

void PaintHands(PaintJobs& jobs) {
    namespace ui = theme::ui;
    auto add = [&jobs](const char* name, auto paint) {
        // name and paint are captured by value, so the job does not depend on locals of
        // PaintHands.
        jobs.Add([name, paint](SpriteList& out) { out.push_back({name, paint(), 1, {0.5f, 0.5f}}); });
    };
    add(sprites::kHandTutorial, [] {
        Painter p(int(ui::kHand.w), int(ui::kHand.h));
        DrawHand(p, Affine::Scale(0.92f) * Affine::Translate(10, 6));
        return p.Take();
    });
    add(sprites::kHandSwipeUp, [] { return SwipePose({200, 110}, {200, 14}, 0); });
    add(sprites::kHandSwipeDown, [] { return SwipePose({200, 14}, {200, 110}, 0); });
    add(sprites::kHandSwipeLeft, [] { return SwipePose({200, 40}, {40, 40}, -14); });
    add(sprites::kHandSwipeRight, [] { return SwipePose({40, 40}, {200, 40}, 14); });
    add(sprites::kHandMenu, [] {
        // Menu hand points down at the card, with tap rings under the fingertip.
        Painter p(int(ui::kHand.w), int(ui::kHand.h));
        p.Arc(120, 262, 28, 6, 0, 360, Col(1, 1, 1, 0.8f));
        p.Arc(120, 262, 16, 5, 0, 360, Col(1, 1, 1, 0.6f));
        // The half turn puts the fingertip near (120, 238), just above the ring centre at (120,
        // 262). The rings are painted first so the finger overlaps them.
        DrawHand(p, Affine::Translate(120, 150) * Affine::Rotate(180) * Affine::Scale(0.8f) *
                        Affine::Translate(-100, -140));
        return p.Take();
    });
    add(sprites::kSwipeArrow, [] {
        Painter p(200, 120);
        p.SetTransform(Affine::Translate(3, 4));
        Arrow(p, {20, 60}, {184, 60}, kInk.Alpha(0.6f));
        p.ResetTransform();
        Arrow(p, {20, 60}, {184, 60}, Col(1, 1, 1));
        return p.Take();
    });
}

}  // namespace scene::art
