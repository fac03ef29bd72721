// Player cars, traffic cars and the police vehicle, seen from above. All share one parametric
// body so they read as one family; silhouettes, cabins and trims tell them apart.
#include <vector>

#include "scene/art/ArtCatalogue.h"
#include "scene/art/Painter.h"
#include "scene/art/SpriteNames.h"
#include "scene/art/Theme.h"

namespace scene::art {

namespace {

constexpr int kW = 120;  // 3 units at 40 px per unit
constexpr int kH = 224;  // 5.6 units
// Cars are laid out symmetrically about this x, so a left-hand part and its right-hand twin differ
// only in the sign of their offset.
constexpr float kCx = kW / 2.0f;

// Selects the outline in BodyOutline and the cabin in PaintCar. Racer and Pickup have cabins of
// their own; the others share one.
enum class Body { Classic, Wedge, Boxy, Muscle, Racer, Bubble, Pickup };
// Checker is painted in ink and ignores the trim colour.
enum class Stripes { None, Twin, Wide, Side, Checker };

// The defaults let the tables below name only what differs. Designated initialisers must follow
// declaration order, so moving a field here stops those tables from compiling.
struct CarLook {
    Body body = Body::Classic;
    Col paint;
    Col trim = theme::kWhite;
    Stripes stripes = Stripes::None;
    bool spoiler = false;
    bool scoop = false;
    bool roofRack = false;
    bool taxiSign = false;
    bool policeDoors = false;
    // Half the body width in pixels, or for a Racer the reach of its wheels and wings. At 52 the
    // body spans x = 8 to 112.
    float halfWidth = 52;
    // The nose is at the top of the picture, so top is the front of the car and bottom its tail.
    float top = 8;
    float bottom = 214;
    // Cabin as fractions of the body length: windshield start/end, roof end, rear window end.
    float ws0 = 0.30f, ws1 = 0.42f, roof = 0.68f, rear = 0.78f;
};

const Col kInk = theme::kInk;
const Col kGlass{0.13f, 0.20f, 0.36f, 1};
const Col kGlassLight{0.42f, 0.62f, 0.86f, 1};
const Col kTyre{0.10f, 0.10f, 0.13f, 1};

// The points are the centres of the corner arcs, not the visible corners: the painted shape
// extends beyond them by radius. Points and radius must therefore change together.
struct Outline {
    std::vector<P2> pts;
    float radius = 0;
};

// Gives the shape used for the shadow, the body fill and the ink outline, so the three agree.
Outline BodyOutline(const CarLook& s) {
    const float hw = s.halfWidth, t = s.top, b = s.bottom;
    Outline o;
    switch (s.body) {
        case Body::Wedge:
            // The nose is narrower than the body: with halfWidth 52 it reaches about 39 px from
            // the centre line, and the sides reach the full 52 at 62 px below the top.
            o.radius = 12;
            o.pts = {{kCx - hw * 0.52f, t + 12}, {kCx + hw * 0.52f, t + 12}, {kCx + hw - 12, t + 62},
                     {kCx + hw - 12, b - 12},    {kCx - hw + 12, b - 12},    {kCx - hw + 12, t + 62}};
            break;
        case Body::Racer:
            // The hull takes only about half of halfWidth, 27 px of 52, which leaves room beside
            // it for the exposed wheels. The nose tip is 15 px to each side.
            o.radius = 10;
            o.pts = {{kCx - 5, t + 14},
                     {kCx + 5, t + 14},
                     {kCx + hw * 0.52f - 10, t + 78},
                     {kCx + hw * 0.52f - 10, b - 16},
                     {kCx - hw * 0.52f + 10, b - 16},
                     {kCx - hw * 0.52f + 10, t + 78}};
            break;
        case Body::Bubble: {
            // With this radius the arc centres lie 2 px either side of the centre line, so both
            // ends are almost half circles. The body must be longer than 2 * r, or the points
            // would cross.
            const float r = hw - 2;
            o.radius = r;
            o.pts = {
                {kCx - hw + r, t + r}, {kCx + hw - r, t + r}, {kCx + hw - r, b - r}, {kCx - hw + r, b - r}};
            break;
        }
        default: {
            // Classic, Muscle, Boxy and Pickup share one rounded rectangle and differ by corner
            // radius. For a default Classic the radius is 24, and the first point is (32, 32) for
            // a visible corner at (8, 8).
            const float r = s.body == Body::Boxy || s.body == Body::Pickup
                                ? 11.f
                                : (s.body == Body::Muscle ? 18.f : 24.f);
            o.radius = r;
            o.pts = {
                {kCx - hw + r, t + r}, {kCx + hw - r, t + r}, {kCx + hw - r, b - r}, {kCx - hw + r, b - r}};
            break;
        }
    }
    return o;
}

// Turns a fraction of the body length into a y position: 0 is the nose and 1 the tail. With the
// default top and bottom, 0.5 gives 8 + 206 * 0.5 = 111. Parts placed this way move with the body
// when its length changes.
float AtLen(const CarLook& s, float f) {
    return s.top + (s.bottom - s.top) * f;
}

// Must run before the body is painted, because the body hides the inner part of the wheels and the
// middle of the axles.
void Wheels(Painter& p, const CarLook& s) {
    const bool racer = s.body == Body::Racer;
    const float ww = racer ? 22 : 14, wh = racer ? 36 : 32;
    // Ordinary wheels stick out 3 px beyond the body. Racer wheels sit 4 px inside halfWidth: at
    // 52 the left one covers x = 12 to 34 and just meets the hull at 33.
    const float x = racer ? kCx - s.halfWidth + 4 : kCx - s.halfWidth - 3;
    const float xr = racer ? kCx + s.halfWidth - 4 - ww : kCx + s.halfWidth + 3 - ww;
    // These are the top edges of the wheels, so the axles below add half a wheel height to find
    // the centres.
    const float yf = AtLen(s, racer ? 0.16f : 0.17f), yr = AtLen(s, racer ? 0.74f : 0.72f);
    for (float y : {yf, yr}) {
        for (float wx : {x, xr}) {
            p.RoundRect(wx, y, ww, wh, 6, kTyre);
            p.RoundRect(wx + 3, y + 4, ww - 6, 5, 2, Col(0.3f, 0.3f, 0.34f));
        }
    }
    if (racer) {
        // Axles to the exposed wheels.
        for (float y : {yf + wh / 2, yr + wh / 2}) p.Line({x + ww, y}, {xr, y}, 5, kInk);
    }
}

// The widths are full widths, w0 at y0 and w1 at y1. The corners are pulled in by r because
// RoundPolygon adds the radius back, as with Outline.
void Trapezoid(Painter& p, float y0, float w0, float y1, float w1, float r, const Paint& paint) {
    p.RoundPolygon({{kCx - w0 / 2 + r, y0 + r},
                    {kCx + w0 / 2 - r, y0 + r},
                    {kCx + w1 / 2 - r, y1 - r},
                    {kCx - w1 / 2 + r, y1 - r}},
                   r, paint);
}

// The gradient runs corner to corner, light at the upper left and dark at the lower right,
// matching the body's lighter left side.
void Glass(Painter& p, float y0, float w0, float y1, float w1) {
    Trapezoid(p, y0, w0, y1, w1, 6,
              Paint::Linear({kCx - w0 / 2, y0}, kGlassLight, {kCx + w0 / 2, y1}, kGlass));
    // A diagonal glint sells the glass.
    p.SetClipToAlpha(true);
    // The clip admits any pixel already painted, not just the pane, so it is these coordinates
    // that keep the glint on the glass.
    p.Line({kCx - w0 * 0.35f, y1 - 3}, {kCx - w0 * 0.05f, y0 + 3}, 5, Col(1, 1, 1, 0.35f));
    p.SetClipToAlpha(false);
}

// Paints back to front, nose up: shadow, wheels, body, trims, outline, cabin, then the add-ons.
// The order matters, because each layer hides part of the one before it. A caller that wants an
// oncoming car flips the result.
engine::Bitmap PaintCar(const CarLook& s) {
    Painter p(kW, kH);
    const Outline o = BodyOutline(s);
    const float hw = s.halfWidth;

    // Drop shadow below and a little behind.
    p.SetTransform(Affine::Translate(3, 5));
    // The body's own outline moved by (3, 5). The transform is reset straight after, so nothing
    // else shifts with it.
    p.SoftRoundPolygon(o.pts, o.radius, 7, Col(0, 0, 0, 0.38f));
    p.ResetTransform();

    Wheels(p, s);

    if (s.body == Body::Muscle) {
        // Wide fenders over the wheels.
        for (float f : {0.24f, 0.79f}) {
            // Painted before the body, so only the outer 4 px show past each side. The fractions
            // put the fenders over the wheel centres: 0.24 gives y = 57, and a default front wheel
            // is centred at 59.
            p.Ellipse(kCx - hw + 6, AtLen(s, f), 10, 26, s.paint.Shade(-0.15f));
            p.Ellipse(kCx + hw - 6, AtLen(s, f), 10, 26, s.paint.Shade(-0.15f));
        }
    }

    // The gradient runs across the car rather than along it, so a vertical flip leaves the light
    // on the left.
    const Paint bodyPaint =
        Paint::Linear({kCx - hw, 0}, s.paint.Shade(0.22f), {kCx + hw, 0}, s.paint.Shade(-0.18f));
    p.RoundPolygon(o.pts, o.radius, bodyPaint);

    // Trims painted onto the body only.
    p.SetClipToAlpha(true);
    switch (s.stripes) {
        case Stripes::Twin:
            // Stripes run the full canvas height and rely on the clip to end at the nose and tail.
            p.RoundRect(kCx - 15, 0, 10, kH, 0, s.trim);
            p.RoundRect(kCx + 5, 0, 10, kH, 0, s.trim);
            break;
        case Stripes::Wide:
            p.RoundRect(kCx - 11, 0, 22, kH, 0, s.trim);
            break;
        case Stripes::Side:
            p.RoundRect(kCx - hw + 6, AtLen(s, 0.1f), 7, (s.bottom - s.top) * 0.8f, 3, s.trim);
            // The offset of 13 is the gap of 6 plus the stripe's width of 7, which mirrors the
            // left stripe.
            p.RoundRect(kCx + hw - 13, AtLen(s, 0.1f), 7, (s.bottom - s.top) * 0.8f, 3, s.trim);
            break;
        case Stripes::Checker:
            // Twelve tiles of hw / 6 span the whole width, and every second one drops by 7 px to
            // form two rows. The roof is painted later over the middle, so the pattern shows along
            // the flanks.
            for (int i = 0; i < 12; ++i) {
                const float x = kCx - hw + float(i) * hw / 6.f;
                p.RoundRect(x, AtLen(s, 0.5f) + float(i % 2) * 7, hw / 6.f, 7, 0, kInk);
            }
            break;
        case Stripes::None:
            break;
    }
    if (s.policeDoors) {
        // Kept inside the body's width: the clip also lets paint onto the shadow and the tyres.
        p.RoundRect(kCx - hw + 1, AtLen(s, 0.36f), hw * 2 - 2, (s.bottom - s.top) * 0.34f, 0, theme::kWhite);
    }
    // Gloss along the left flank.
    p.SoftEllipse(kCx - hw * 0.45f, AtLen(s, 0.35f), hw * 0.25f, (s.bottom - s.top) * 0.32f, 10,
                  Col(1, 1, 1, 0.22f));
    // Must be off before the parts that reach beyond the body, such as the mirrors and the
    // spoiler.
    p.SetClipToAlpha(false);

    // Follows the trims so that the ink covers their cut ends.
    p.RoundPolygonOutline(o.pts, o.radius, 3.5f, kInk);

    const float L = s.bottom - s.top;
    // A Racer ignores the cabin fractions and places its parts from top, bottom and fixed
    // fractions.
    if (s.body == Body::Racer) {
        // Front and rear wings, cockpit with a helmet.
        p.RoundRect(kCx - hw + 2, s.top + 2, hw * 2 - 4, 12, 4, s.trim);
        p.RoundRectOutline(kCx - hw + 2, s.top + 2, hw * 2 - 4, 12, 4, 3, kInk);
        // The wings are inset from halfWidth by 2 px at the front and 6 px at the rear.
        p.RoundRect(kCx - hw + 6, s.bottom - 20, hw * 2 - 12, 16, 4, s.trim);
        p.RoundRectOutline(kCx - hw + 6, s.bottom - 20, hw * 2 - 12, 16, 4, 3, kInk);
        p.Ellipse(kCx, AtLen(s, 0.52f), 15, 24, kGlass);
        // The helmet goes over the cockpit glass, and the light visor strip goes over the helmet.
        p.Circle(kCx, AtLen(s, 0.54f), 11, s.trim.Shade(-0.1f));
        p.CircleOutline(kCx, AtLen(s, 0.54f), 11, 3, kInk);
        p.RoundRect(kCx - 8, AtLen(s, 0.50f), 16, 5, 2, kGlassLight);
    } else if (s.body == Body::Pickup) {
        Glass(p, AtLen(s, s.ws0), hw * 1.45f, AtLen(s, s.ws1), hw * 1.6f);
        p.RoundRect(kCx - hw * 0.8f, AtLen(s, s.ws1), hw * 1.6f, L * (s.roof - s.ws1), 6,
                    s.paint.Shade(0.12f));
        // The rear pane has a fixed height of 10 px, and on a Pickup the rear fraction marks where
        // the bed starts instead. With roof 0.52 and rear 0.58 the pane covers y = 115 to 125 and
        // the bed begins at 127.
        Glass(p, AtLen(s, s.roof), hw * 1.55f, AtLen(s, s.roof) + 10, hw * 1.4f);
        // Open bed with ribs.
        const float bedTop = AtLen(s, s.rear), bedBottom = s.bottom - 10;
        p.RoundRect(kCx - hw + 8, bedTop, hw * 2 - 16, bedBottom - bedTop, 5, s.paint.Shade(-0.35f));
        // Three ribs divide the bed into four equal parts.
        for (int i = 1; i < 4; ++i) {
            const float x = kCx - hw + 8 + float(i) * (hw * 2 - 16) / 4.f;
            p.Line({x, bedTop + 6}, {x, bedBottom - 6}, 3, s.paint.Shade(-0.5f));
        }
    } else {
        // A Wedge narrows towards the nose, so the front edge of its windshield is narrower too.
        const float w0 = s.body == Body::Wedge ? hw * 1.25f : hw * 1.45f;
        Glass(p, AtLen(s, s.ws0), w0, AtLen(s, s.ws1), hw * 1.62f);
        // Roof a touch lighter than the body.
        p.RoundRect(kCx - hw * 0.8f, AtLen(s, s.ws1) - 1, hw * 1.6f, L * (s.roof - s.ws1) + 2, 8,
                    Paint::Linear({kCx - hw, 0}, s.paint.Shade(0.32f), {kCx + hw, 0}, s.paint.Shade(-0.05f)));
        // The roof has just covered the stripes on the body, so they are painted again on top,
        // slightly lighter like the roof. The x offsets must match those in the switch above, or
        // the stripes would break at the roof edge.
        if (s.stripes == Stripes::Twin || s.stripes == Stripes::Wide) {
            p.SetClipToAlpha(true);
            if (s.stripes == Stripes::Twin) {
                p.RoundRect(kCx - 15, AtLen(s, s.ws1), 10, L * (s.roof - s.ws1), 0, s.trim.Shade(0.1f));
                p.RoundRect(kCx + 5, AtLen(s, s.ws1), 10, L * (s.roof - s.ws1), 0, s.trim.Shade(0.1f));
            } else {
                p.RoundRect(kCx - 11, AtLen(s, s.ws1), 22, L * (s.roof - s.ws1), 0, s.trim.Shade(0.1f));
            }
            p.SetClipToAlpha(false);
        }
        Glass(p, AtLen(s, s.roof), hw * 1.6f, AtLen(s, s.rear), hw * 1.3f);
        // Side windows.
        p.RoundRect(kCx - hw * 0.86f, AtLen(s, s.ws1) + 4, 5, L * (s.roof - s.ws1) - 8, 2, kGlass);
        // Subtracting the window's own width of 5 makes it the mirror image of the left one.
        p.RoundRect(kCx + hw * 0.86f - 5, AtLen(s, s.ws1) + 4, 5, L * (s.roof - s.ws1) - 8, 2, kGlass);
        // Mirrors.
        p.Ellipse(kCx - hw - 2, AtLen(s, s.ws1), 6, 4, s.paint.Shade(-0.2f));
        p.Ellipse(kCx + hw + 2, AtLen(s, s.ws1), 6, 4, s.paint.Shade(-0.2f));
    }

    if (s.roofRack) {
        // The rack stays 8 px inside each end of the roof.
        const float y0 = AtLen(s, s.ws1) + 8, y1 = AtLen(s, s.roof) - 8;
        p.Line({kCx - hw * 0.55f, y0}, {kCx - hw * 0.55f, y1}, 4, kInk.Alpha(0.8f));
        p.Line({kCx + hw * 0.55f, y0}, {kCx + hw * 0.55f, y1}, 4, kInk.Alpha(0.8f));
        for (int i = 0; i < 4; ++i) {
            // Dividing by 3 puts the first and last of the four bars on the rail ends. With ws1
            // 0.33 and roof 0.80 they lie at about y = 84, 111, 138 and 165.
            const float y = y0 + (y1 - y0) * float(i) / 3.f;
            p.Line({kCx - hw * 0.55f, y}, {kCx + hw * 0.55f, y}, 3, kInk.Alpha(0.7f));
        }
    }
    if (s.taxiSign) {
        // The 8 is half the sign's height, which centres it on the roof.
        const float y = AtLen(s, (s.ws1 + s.roof) / 2) - 8;
        p.RoundRect(kCx - 20, y, 40, 16, 5, Col(1, 0.95f, 0.7f));
        p.RoundRectOutline(kCx - 20, y, 40, 16, 5, 3, kInk);
        p.RoundRect(kCx - 12, y + 6, 24, 4, 2, kInk);
    }
    if (s.scoop) {
        // On a default body the scoop covers y = 33 to 59, ending ahead of the windshield at 70.
        p.RoundRect(kCx - 12, AtLen(s, 0.12f), 24, 26, 6, kInk.Alpha(0.85f));
        p.RoundRect(kCx - 8, AtLen(s, 0.12f) + 4, 16, 6, 3, Col(0.35f, 0.35f, 0.4f));
    }

    if (s.body != Body::Racer) {
        // Headlights at the nose, tail lights at the back.
        const float hy = s.top + (s.body == Body::Wedge ? 20.f : 10.f);
        const float hx = s.body == Body::Wedge ? hw * 0.42f : hw * 0.62f;
        p.Ellipse(kCx - hx, hy, 9, 5, Col(1, 0.97f, 0.78f));
        p.Ellipse(kCx + hx, hy, 9, 5, Col(1, 0.97f, 0.78f));
        p.RoundRect(kCx - hw + 7, s.bottom - 9, 20, 6, 3, Col(0.95f, 0.16f, 0.2f));
        p.RoundRect(kCx + hw - 27, s.bottom - 9, 20, 6, 3, Col(0.95f, 0.16f, 0.2f));
    }
    if (s.spoiler) {
        // Reaches 2 px past each side and ends 10 px above the tail, just clear of the tail
        // lights, which start at 9.
        p.RoundRect(kCx - hw - 2, s.bottom - 22, hw * 2 + 4, 12, 4, s.trim.Shade(-0.2f));
        p.RoundRectOutline(kCx - hw - 2, s.bottom - 22, hw * 2 + 4, 12, 4, 3, kInk);
    }
    return p.Take();
}

// Light bar overlay of the police vehicle, painted nose up like the body. lit: 0 = left (red),
// 1 = right (blue), -1 = none.
engine::Bitmap PaintPoliceLights(const CarLook& s, int lit) {
    // The canvas matches PaintCar's, so overlay and body line up when drawn at the same place.
    Painter p(kW, kH);
    // Centres the 16 px bar on the roof by the same sum as the taxi sign, so the look must be the
    // one the body was painted with.
    const float y = AtLen(s, (s.ws1 + s.roof) / 2) - 8;
    const Col red{1, 0.17f, 0.25f}, blue{0.2f, 0.5f, 1};
    // The glow is painted first so that the bar and lamps sit on top of it.
    if (lit == 0) p.Glow(kCx - 18, y + 8, 46, red.Alpha(0.75f));
    if (lit == 1) p.Glow(kCx + 18, y + 8, 46, blue.Alpha(0.75f));
    p.RoundRect(kCx - 38, y, 76, 16, 6, kInk);
    // Both lamps are painted in every frame, and an unlit one is only darkened. They cover x = 25
    // to 58 and 62 to 95 on a bar from 22 to 98.
    p.RoundRect(kCx - 35, y + 3, 33, 10, 4, lit == 0 ? red.Shade(0.35f) : red.Shade(-0.55f));
    p.RoundRect(kCx + 2, y + 3, 33, 10, 4, lit == 1 ? blue.Shade(0.35f) : blue.Shade(-0.55f));
    if (lit == 0) p.RoundRect(kCx - 28, y + 5, 18, 4, 2, Col(1, 1, 1, 0.8f));
    if (lit == 1) p.RoundRect(kCx + 10, y + 5, 18, 4, 2, Col(1, 1, 1, 0.8f));
    return p.Take();
}

// Vehicles use the world's pixels per unit, so their size in the game follows from the bitmap
// size.
void Add(SpriteList& out, const char* name, engine::Bitmap image) {
    out.push_back({name, std::move(image), kWorldPpu, {0.5f, 0.5f}});
}

}  // namespace

// Swaps row y with row h - 1 - y in place. Halving the height stops each pair from being swapped
// back, and the middle row of an odd height stays put. This is a mirror and not a rotation, so
// left remains left.
void FlipVertical(engine::Bitmap& image) {
    for (int y = 0; y < image.h / 2; ++y) {
        std::swap_ranges(image.rgba.begin() + ptrdiff_t(y) * image.w,
                         image.rgba.begin() + ptrdiff_t(y + 1) * image.w,
                         image.rgba.begin() + ptrdiff_t(image.h - 1 - y) * image.w);
    }
}

void PaintVehicles(PaintJobs& jobs) {
    using namespace theme;
    // A look's position decides which name in kPlayerCars it is painted under, so reordering rows
    // swaps the cars behind the names.
    const CarLook players[sprites::kPlayerCarCount] = {
        {.body = Body::Classic, .paint = kRed, .trim = kWhite, .stripes = Stripes::Twin},
        {.body = Body::Wedge, .paint = kYellow, .trim = kInk, .stripes = Stripes::Wide, .spoiler = true},
        {.body = Body::Bubble, .paint = kBlue, .trim = kWhite, .stripes = Stripes::Side, .halfWidth = 50},
        {.body = Body::Muscle, .paint = kOrange, .trim = kInk, .stripes = Stripes::Twin, .scoop = true},
        {.body = Body::Wedge,
         .paint = kPurple,
         .trim = kLicenseCyan,
         .stripes = Stripes::Side,
         .spoiler = true},
        {.body = Body::Boxy,
         .paint = kGreen,
         .trim = kWhite,
         .stripes = Stripes::Side,
         .roofRack = true,
         .ws0 = 0.22f,
         .ws1 = 0.33f,
         .roof = 0.80f,
         .rear = 0.88f},
        {.body = Body::Racer, .paint = Hex(0xFF5A36), .trim = kWhite},
        {.body = Body::Wedge,
         .paint = Hex(0x2A2F45),
         .trim = Hex(0xFF4FD8),
         .stripes = Stripes::Twin,
         .spoiler = true},
        {.body = Body::Boxy,
         .paint = Hex(0x1FC8B4),
         .trim = kWhite,
         .stripes = Stripes::Wide,
         .halfWidth = 55,
         .ws0 = 0.24f,
         .ws1 = 0.35f,
         .roof = 0.74f,
         .rear = 0.83f},
        {.body = Body::Racer, .paint = Hex(0xEDEFF7), .trim = kBlue},
    };
    for (int i = 0; i < sprites::kPlayerCarCount; ++i) {
        // The look is copied into the job, because the table is a local and is gone once this
        // function returns.
        jobs.Add([look = players[i], i](SpriteList& out) {
            Add(out, sprites::kPlayerCars[size_t(i)], PaintCar(look));
        });
    }

    // Traffic: muted mid-tones, no racing trims, so the bright pickups stand out by brightness too.
    const CarLook traffic[6] = {
        {.body = Body::Classic, .paint = Hex(0x8C97B5)},
        {.body = Body::Bubble,
         .paint = Hex(0xB57A6E),
         .halfWidth = 49,
         .top = 22,
         .bottom = 204,
         .ws0 = 0.26f,
         .ws1 = 0.40f,
         .roof = 0.70f,
         .rear = 0.84f},
        {.body = Body::Boxy,
         .paint = Hex(0xD8D2C2),
         .roofRack = true,
         .halfWidth = 54,
         .top = 4,
         .bottom = 218,
         .ws0 = 0.10f,
         .ws1 = 0.20f,
         .roof = 0.92f,
         .rear = 0.96f},
        {.body = Body::Pickup,
         .paint = Hex(0x7E9A6A),
         .halfWidth = 53,
         .ws0 = 0.22f,
         .ws1 = 0.33f,
         .roof = 0.52f,
         .rear = 0.58f},
        {.body = Body::Classic, .paint = Hex(0xE0B43C), .stripes = Stripes::Checker, .taxiSign = true},
        {.body = Body::Classic,
         .paint = Hex(0x6F8C8E),
         .roofRack = true,
         .ws0 = 0.26f,
         .ws1 = 0.38f,
         .roof = 0.82f,
         .rear = 0.9f},
    };
    // The bound comes from the list of names, not from the table above, so the two must have the
    // same length: a name without a look would read past the array.
    for (size_t i = 0; i < sprites::kTrafficCars.size(); ++i) {
        jobs.Add([look = traffic[i], i](SpriteList& out) {
            engine::Bitmap b = PaintCar(look);
            FlipVertical(b);  // traffic drives towards the player
            Add(out, sprites::kTrafficCars[i], std::move(b));
        });
    }

    // One look serves both body and light bar, which keeps the bar centred on this roof.
    const CarLook police{.body = Body::Classic, .paint = Hex(0x1F2A4D), .policeDoors = true};
    jobs.Add([police](SpriteList& out) {
        engine::Bitmap body = PaintCar(police);
        FlipVertical(body);
        Add(out, sprites::kPoliceCar, std::move(body));
        // -1 paints the bar with both lamps dark; 0 and 1 also serve as the index into the lit
        // frames.
        for (int lit = -1; lit <= 1; ++lit) {
            engine::Bitmap lights = PaintPoliceLights(police, lit);
            // The overlay is flipped like the body. The bar moves from y = 113 to 95, and without
            // the flip it would sit about 19 px off the roof's centre. Red stays on the left of
            // the picture.
            FlipVertical(lights);
            Add(out, lit < 0 ? sprites::kPoliceLightsOff : sprites::kPoliceLightFrames[size_t(lit)],
                std::move(lights));
        }

        // Blinker: amber glow with a hot centre.
        Painter blink(40, 40);
        // A radius of 20 from the centre lets the glow just fill the 40 px square.
        blink.Glow(20, 20, 20, Col(1, 0.7f, 0.1f, 0.9f));
        blink.Circle(20, 20, 6, Col(1, 0.93f, 0.6f));
        Add(out, sprites::kBlinker, blink.Take());
    });
}

}  // namespace scene::art
