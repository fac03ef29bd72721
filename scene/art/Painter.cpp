/*
 * Paints antialiased shapes into a bitmap from distance functions that are negative inside a shape
 * and zero on its edge. A public method picks a mode (fill, stroke, soft or erase) and passes a
 * bounding box and such a function to Shape, often through a helper shared by the modes. Shapes
 * are given in local coordinates, and SetTransform keeps the matrix, its inverse and its scale in
 * step for the mapping to pixels and back. Clear, VerticalGradient and DrawBitmap work directly in
 * pixels and ignore the transform.
 */
#include "scene/art/Painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace scene::art {

namespace {

float ClampToUnit(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
float Len(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Measures the distance to a box shrunk by r, then takes r off, which rounds the corners. With
// half sizes of 10 and r 4, a point 10 right of the centre gives qx 4 and qy -6, so 4 - 4 = 0, on
// the edge; the centre gives -6 - 4 = -10.
float SdRoundBox(P2 p, P2 c, P2 half, float r) {
    const float qx = std::fabs(p.x - c.x) - half.x + r;
    const float qy = std::fabs(p.y - c.y) - half.y + r;
    return Len(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
}

// Close approximation of the distance to an ellipse (exact on the axes), good enough for AA edges.
float SdEllipse(P2 p, P2 c, float rx, float ry) {
    const float x = p.x - c.x, y = p.y - c.y;
    const float k0 = Len(x / rx, y / ry);
    const float k1 = Len(x / (rx * rx), y / (ry * ry));
    // At the centre both k0 and k1 are zero and the division below would fail, so the distance to
    // the nearest edge is returned directly.
    if (k1 < 1e-6f) return -std::min(rx, ry);
    return k0 * (k0 - 1) / k1;
}

float SdSegment(P2 p, P2 a, P2 b) {
    const float pax = p.x - a.x, pay = p.y - a.y, bax = b.x - a.x, bay = b.y - a.y;
    const float bb = bax * bax + bay * bay;
    // Clamping to the ends gives lines their round caps; a segment of zero length is treated as a
    // point.
    const float h = bb > 0 ? ClampToUnit((pax * bax + pay * bay) / bb) : 0;
    return Len(pax - bax * h, pay - bay * h);
}

// Keeps the smallest squared distance to an edge and takes one root at the end. The sign flips at
// each edge crossed, so either winding works. It reads v[0] at once, so callers reject short lists
// first.
float SdPolygon(P2 p, std::span<const P2> v) {
    const size_t n = v.size();
    float d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    float s = 1;
    for (size_t i = 0, j = n - 1; i < n; j = i, i++) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = p.x - v[i].x, wy = p.y - v[i].y;
        const float ee = ex * ex + ey * ey;
        const float h = ee > 0 ? ClampToUnit((wx * ex + wy * ey) / ee) : 0;
        const float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = ex * wy > ey * wx;
        // An edge counts when the point's row lies between its ends and the point is on the proper
        // side. One end is included and the other not, so a corner shared by two edges is not
        // counted twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

Painter::Bounds PolyBounds(std::span<const P2> pts) {
    Painter::Bounds b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (const P2& q : pts) {
        b.x0 = std::min(b.x0, q.x);
        b.y0 = std::min(b.y0, q.y);
        b.x1 = std::max(b.x1, q.x);
        b.y1 = std::max(b.y1, q.y);
    }
    return b;
}

// A soft edge needs some width to fade over.
float SoftBlur(float blur) {
    return std::max(blur, 0.01f);
}

}  // namespace

// Positive t moves towards white and negative t towards black, leaving alpha alone: 0.5 becomes
// 0.6 at t 0.2 and 0.325 at t -0.35.
Col Col::Shade(float t) const {
    if (t >= 0) return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a};
    const float k = 1 + t;
    return {r * k, g * k, b * k, a};
}

Col Col::Mix(Col x, Col y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Paint Paint::Linear(P2 a, Col ca, P2 b, Col cb) {
    Paint p;
    p.from = ca;
    p.to = cb;
    p.p0 = a;
    p.p1 = b;
    p.gradient = true;
    return p;
}

// With y growing downwards, a positive angle turns clockwise on screen.
Affine Affine::Rotate(float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180.f;
    const float c = std::cos(r), s = std::sin(r);
    return {c, -s, s, c, 0, 0};
}

// The product applies o first and this transform second.
Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
            c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
}

Affine Affine::Inverse() const {
    const float det = a * d - b * c;
    // A matrix that cannot be inverted gives all zeros, which avoids a division by zero.
    const float id = det != 0 ? 1 / det : 0;
    const float ia = d * id, ib = -b * id, ic = -c * id, idd = a * id;
    return {ia, ib, ic, idd, -(ia * tx + ib * ty), -(ic * tx + idd * ty)};
}

float Affine::ScaleFactor() const {
    return std::sqrt(std::fabs(a * d - b * c));
}

Painter::Painter(int width, int height) : image_(width, height, 0) {}

void Painter::SetTransform(const Affine& t) {
    xf_ = t;
    inv_ = t.Inverse();
    scale_ = t.ScaleFactor();
    // Glow divides by the scale, so a collapsed transform must not leave zero here.
    if (scale_ <= 0) scale_ = 1;
}

void Painter::Clear(Col c) {
    std::fill(image_.rgba.begin(), image_.rgba.end(), Pack(c));
}

// The margin m is in local units, added before the transform. All four corners are mapped because
// a rotation can make any of them the outermost. x1 and y1 are exclusive, and a shape wholly off
// the canvas ends up with an empty box.
Painter::PixelBox Painter::ToPixels(Bounds b, float m) const {
    const P2 corners[4] = {
        {b.x0 - m, b.y0 - m}, {b.x1 + m, b.y0 - m}, {b.x0 - m, b.y1 + m}, {b.x1 + m, b.y1 + m}};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const P2& c : corners) {
        const P2 q = xf_.Apply(c);
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    PixelBox box{int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1)), int(std::ceil(y1))};
    box.x0 = std::clamp(box.x0, 0, image_.w);
    box.x1 = std::clamp(box.x1, 0, image_.w);
    box.y0 = std::clamp(box.y0, 0, image_.h);
    box.y1 = std::clamp(box.y1, 0, image_.h);
    return box;
}

Col Painter::PaintAt(const Paint& p, P2 lp) const {
    const float dx = p.p1.x - p.p0.x, dy = p.p1.y - p.p0.y;
    const float dd = dx * dx + dy * dy;
    // The point's position along the line from p0 to p1, held at the end colours beyond it. From y
    // 10 to y 110, y 60 gives 0.5. If both ends coincide, the first colour is used.
    const float t = dd > 0 ? ClampToUnit(((lp.x - p.p0.x) * dx + (lp.y - p.p0.y) * dy) / dd) : 0;
    return Col::Mix(p.from, p.to, t);
}

void Painter::RoundRectShape(float x, float y, float w, float h, float r, const Paint& p, Mode mode,
                             float param) {
    const P2 c{x + w / 2, y + h / 2}, half{w / 2, h / 2};
    // SdRoundBox needs a radius no larger than either half size. A 30 by 5 box with radius 10 gets
    // 2.5 and becomes a pill.
    r = std::min({r, w / 2, h / 2});
    Shape(
        {x, y, x + w, y + h}, [&](P2 q) { return SdRoundBox(q, c, half, r); }, p, mode, param);
}

void Painter::RoundRect(float x, float y, float w, float h, float r, const Paint& p) {
    RoundRectShape(x, y, w, h, r, p, Mode::Fill, 0);
}

void Painter::RoundRectOutline(float x, float y, float w, float h, float r, float width, const Paint& p) {
    RoundRectShape(x, y, w, h, r, p, Mode::Stroke, width);
}

void Painter::SoftRoundRect(float x, float y, float w, float h, float r, float blur, const Paint& p) {
    RoundRectShape(x, y, w, h, r, p, Mode::Soft, SoftBlur(blur));
}

void Painter::CircleShape(float cx, float cy, float r, const Paint& p, Mode mode, float param) {
    Shape(
        {cx - r, cy - r, cx + r, cy + r}, [&](P2 q) { return Len(q.x - cx, q.y - cy) - r; }, p, mode, param);
}

void Painter::Circle(float cx, float cy, float r, const Paint& p) {
    CircleShape(cx, cy, r, p, Mode::Fill, 0);
}

void Painter::CircleOutline(float cx, float cy, float r, float width, const Paint& p) {
    CircleShape(cx, cy, r, p, Mode::Stroke, width);
}

void Painter::EllipseShape(float cx, float cy, float rx, float ry, const Paint& p, Mode mode, float param) {
    Shape(
        {cx - rx, cy - ry, cx + rx, cy + ry},
        [&](P2 q) {
            return SdEllipse(q, {cx, cy}, rx, ry);
        },
        p, mode, param);
}

void Painter::Ellipse(float cx, float cy, float rx, float ry, const Paint& p) {
    EllipseShape(cx, cy, rx, ry, p, Mode::Fill, 0);
}

void Painter::EllipseOutline(float cx, float cy, float rx, float ry, float width, const Paint& p) {
    EllipseShape(cx, cy, rx, ry, p, Mode::Stroke, width);
}

void Painter::SoftEllipse(float cx, float cy, float rx, float ry, float blur, const Paint& p) {
    EllipseShape(cx, cy, rx, ry, p, Mode::Soft, SoftBlur(blur));
}

void Painter::Glow(float cx, float cy, float r, const Paint& p) {
    // Quadratic falloff reads as light; drawn as a soft shape whose coverage follows the distance.
    const PixelBox box = ToPixels({cx - r, cy - r, cx + r, cy + r}, 1 / scale_);
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            const P2 px{x + 0.5f, y + 0.5f};
            const P2 lp = inv_.Apply(px);
            // t falls from 1 at the centre to 0 at r, and is squared below, so halfway out a
            // quarter of the strength is left.
            const float t = 1 - Len(lp.x - cx, lp.y - cy) / r;
            if (t <= 0) continue;
            BlendPixel(image_.at(x, y), p.gradient ? PaintAt(p, lp) : p.from, t * t);
        }
    }
}

void Painter::PolygonShape(std::span<const P2> pts, const Paint& p, Mode mode, float param) {
    // Fewer than three points enclose nothing; this also keeps an empty list from PolyBounds and
    // SdPolygon.
    if (pts.size() < 3) return;
    Shape(
        PolyBounds(pts), [&](P2 q) { return SdPolygon(q, pts); }, p, mode, param);
}

void Painter::Polygon(std::span<const P2> pts, const Paint& p) {
    PolygonShape(pts, p, Mode::Fill, 0);
}

void Painter::PolygonOutline(std::span<const P2> pts, float width, const Paint& p) {
    PolygonShape(pts, p, Mode::Stroke, width);
}

namespace {
// An axis-aligned rectangle given as four corners (clockwise from top-left) takes the cheap box field.
bool AsBox(std::span<const P2> v, P2& c, P2& half) {
    if (v.size() != 4) return false;
    // The comparison is exact and expects the first edge to be horizontal. A rectangle that fails
    // it is still drawn, by the slower polygon path.
    if (v[0].y != v[1].y || v[2].y != v[3].y || v[0].x != v[3].x || v[1].x != v[2].x) return false;
    c = {(v[0].x + v[1].x) / 2, (v[0].y + v[2].y) / 2};
    half = {std::fabs(v[1].x - v[0].x) / 2, std::fabs(v[2].y - v[0].y) / 2};
    return true;
}
}  // namespace

void Painter::RoundPolygonShape(std::span<const P2> pts, float radius, const Paint& p, Mode mode,
                                float param) {
    if (pts.size() < 3) return;
    if (P2 c, h; AsBox(pts, c, h)) {
        // Growing the box by the radius and rounding its corners by the same amount matches the
        // general path's distance minus radius: a 100 by 40 box with radius 8 becomes 116 by 56
        // with corners of 8.
        RoundRectShape(c.x - h.x - radius, c.y - h.y - radius, 2 * (h.x + radius), 2 * (h.y + radius), radius,
                       p, mode, param);
        return;
    }
    Bounds b = PolyBounds(pts);
    b = {b.x0 - radius, b.y0 - radius, b.x1 + radius, b.y1 + radius};
    Shape(
        b, [&](P2 q) { return SdPolygon(q, pts) - radius; }, p, mode, param);
}

void Painter::RoundPolygon(std::span<const P2> pts, float radius, const Paint& p) {
    RoundPolygonShape(pts, radius, p, Mode::Fill, 0);
}

void Painter::RoundPolygonOutline(std::span<const P2> pts, float radius, float width, const Paint& p) {
    RoundPolygonShape(pts, radius, p, Mode::Stroke, width);
}

void Painter::SoftRoundPolygon(std::span<const P2> pts, float radius, float blur, const Paint& p) {
    RoundPolygonShape(pts, radius, p, Mode::Soft, SoftBlur(blur));
}

void Painter::LineShape(P2 a, P2 b, float width, const Paint& p, Mode mode) {
    // Half the width is added all round, ends included, so a line is longer than the distance from
    // a to b by its width.
    const float h = width / 2;
    Shape(
        {std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::max(a.x, b.x) + h, std::max(a.y, b.y) + h},
        [&](P2 q) { return SdSegment(q, a, b) - h; }, p, mode);
}

void Painter::Line(P2 a, P2 b, float width, const Paint& p) {
    LineShape(a, b, width, p, Mode::Fill);
}

void Painter::Polyline(std::span<const P2> pts, float width, const Paint& p) {
    if (pts.size() < 2) return;
    const float h = width / 2;
    Bounds b = PolyBounds(pts);
    b = {b.x0 - h, b.y0 - h, b.x1 + h, b.y1 + h};
    Shape(
        b,
        [&](P2 q) {
            // Taking the nearest segment makes the whole polyline one shape, with round joins.
            // Drawn as separate lines, a translucent paint would be blended twice where they meet.
            float d = 1e9f;
            for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, SdSegment(q, pts[i - 1], pts[i]));
            return d - h;
        },
        p, Mode::Fill);
}

void Painter::Arc(float cx, float cy, float r, float width, float a0, float a1, const Paint& p) {
    const float h = width / 2;
    const float deg = std::numbers::pi_v<float> / 180.f;
    const bool full = a1 - a0 >= 360.f;
    const P2 e0{cx + r * std::cos(a0 * deg), cy + r * std::sin(a0 * deg)};
    const P2 e1{cx + r * std::cos(a1 * deg), cy + r * std::sin(a1 * deg)};
    Shape(
        {cx - r - h, cy - r - h, cx + r + h, cy + r + h},
        [&](P2 q) {
            const float ring = std::fabs(Len(q.x - cx, q.y - cy) - r) - h;
            if (full) return ring;
            // atan2 gives -180 to 180, so the angle is moved into the turn that starts at a0
            // before it is compared with a1. For an arc from 300 to 400, a pixel at 20 becomes 380
            // and lies inside.
            float ang = std::atan2(q.y - cy, q.x - cx) / deg;
            while (ang < a0) ang += 360.f;
            while (ang >= a0 + 360.f) ang -= 360.f;
            if (ang <= a1) return ring;
            // Outside the sweep the nearer end point decides, which gives the arc round caps.
            return std::min(Len(q.x - e0.x, q.y - e0.y), Len(q.x - e1.x, q.y - e1.y)) - h;
        },
        p, Mode::Fill);
}

void Painter::Star(float cx, float cy, float ro, float ri, int points, float rotationDeg, const Paint& p) {
    std::vector<P2> v;
    v.reserve(size_t(points) * 2);
    const float deg = std::numbers::pi_v<float> / 180.f;
    for (int i = 0; i < points * 2; ++i) {
        // The 90 taken off puts the first tip at the top. Five points give steps of 36 degrees,
        // switching between outer and inner radius.
        const float a = (rotationDeg - 90.f + 180.f * float(i) / float(points)) * deg;
        const float rr = (i % 2 == 0) ? ro : ri;
        v.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    Polygon(v, p);
}

void Painter::EraseCircle(float cx, float cy, float r) {
    CircleShape(cx, cy, r, Paint{}, Mode::Erase, 0);
}

void Painter::EraseLine(P2 a, P2 b, float width) {
    LineShape(a, b, width, Paint{}, Mode::Erase);
}

void Painter::ErasePolygon(std::span<const P2> pts) {
    PolygonShape(pts, Paint{}, Mode::Erase, 0);
}

// Overwrites the pixels, alpha included, instead of blending. Dividing by h - 1 gives the last row
// exactly the bottom colour; a picture one row high gets the top colour.
void Painter::VerticalGradient(Col top, Col bottom) {
    for (int y = 0; y < image_.h; ++y) {
        const float t = image_.h > 1 ? float(y) / float(image_.h - 1) : 0;
        const uint32_t c = Pack(Col::Mix(top, bottom, t));
        std::fill_n(image_.rgba.begin() + ptrdiff_t(y) * image_.w, image_.w, c);
    }
}

void Painter::DrawBitmap(const engine::Bitmap& src, float x, float y, float w, float h, float alpha) {
    if (src.w <= 0 || src.h <= 0 || w <= 0 || h <= 0) return;
    const int x0 = std::clamp(int(std::floor(x)), 0, image_.w),
              x1 = std::clamp(int(std::ceil(x + w)), 0, image_.w);
    const int y0 = std::clamp(int(std::floor(y)), 0, image_.h),
              y1 = std::clamp(int(std::ceil(y + h)), 0, image_.h);
    for (int py = y0; py < y1; ++py) {
        // The halves line up pixel centres with texel centres, and the clamp repeats the border
        // texels. Stretching 2 rows to 4 at y 0 gives -0.25, 0.25, 0.75 and 1.25, clamped to 0,
        // 0.25, 0.75 and 1.
        const float v = std::clamp((py + 0.5f - y) / h * float(src.h) - 0.5f, 0.f, float(src.h - 1));
        const int sy = int(v);
        const int sy1 = std::min(sy + 1, src.h - 1);
        const float fy = v - float(sy);
        for (int px = x0; px < x1; ++px) {
            const float u = std::clamp((px + 0.5f - x) / w * float(src.w) - 0.5f, 0.f, float(src.w - 1));
            const int sx = int(u);
            const int sx1 = std::min(sx + 1, src.w - 1);
            const float fx = u - float(sx);
            // Bilinear in premultiplied space so transparent texels do not darken the edges.
            float acc[4] = {0, 0, 0, 0};
            const std::pair<uint32_t, float> taps[4] = {{src.at(sx, sy), (1 - fx) * (1 - fy)},
                                                        {src.at(sx1, sy), fx * (1 - fy)},
                                                        {src.at(sx, sy1), (1 - fx) * fy},
                                                        {src.at(sx1, sy1), fx * fy}};
            for (const auto& [texel, wgt] : taps) {
                const Col c = Unpack(texel);
                acc[0] += c.r * c.a * wgt;
                acc[1] += c.g * c.a * wgt;
                acc[2] += c.b * c.a * wgt;
                acc[3] += c.a * wgt;
            }
            // Nothing visible here, and the division below needs a weight above zero.
            if (acc[3] <= 0) continue;
            // Dividing by the summed alpha restores the plain colour; the alpha itself goes in as
            // coverage, so it is not applied twice.
            BlendPixel(image_.at(px, py), {acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], 1},
                       acc[3] * alpha);
        }
    }
}

}  // namespace scene::art
