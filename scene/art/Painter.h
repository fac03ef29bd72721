#pragma once
// A small anti-aliased software painter over engine::Bitmap. Every shape is a signed distance
// field evaluated only inside its bounding box, so fills, outlines and soft shadows are the same
// code with a different coverage rule. Coordinates are pixels, y down (row 0 at the top), like the
// bitmap; a uniform-scale affine transform lets one drawing be placed, turned and mirrored.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/Render.h"
#include "scene/art/Theme.h"

namespace scene::art {

struct P2 {
    float x = 0, y = 0;
};

// Straight (not premultiplied) colour, 0..1.
struct Col {
    float r = 1, g = 1, b = 1, a = 1;
    Col() = default;
    constexpr Col(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Col(theme::Rgba8 c)
        : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}  // NOLINT
    Col Alpha(float alpha) const { return {r, g, b, a * alpha}; }
    // Lighter (t > 0, towards white) or darker (t < 0, towards black).
    Col Shade(float t) const;
    static Col Mix(Col x, Col y, float t);
};

// Solid colour or a linear gradient between two points (in the shape's local coordinates).
struct Paint {
    Col from, to;
    P2 p0, p1;
    bool gradient = false;
    Paint() = default;
    Paint(Col c) : from(c), to(c) {}          // NOLINT: a colour is a paint
    Paint(theme::Rgba8 c) : Paint(Col(c)) {}  // NOLINT
    static Paint Linear(P2 a, Col ca, P2 b, Col cb);
    static Paint Vertical(float top, Col ct, float bottom, Col cb) {
        return Linear({0, top}, ct, {0, bottom}, cb);
    }
};

// x' = a*x + b*y + tx ; y' = c*x + d*y + ty, with a uniform scale.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scale(float s) { return {s, 0, 0, s, 0, 0}; }
    static Affine Rotate(float degrees);
    static Affine MirrorX() { return {-1, 0, 0, 1, 0, 0}; }
    Affine operator*(const Affine& o) const;  // this after o
    P2 Apply(P2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Affine Inverse() const;
    float ScaleFactor() const;
};

class Painter {
public:
    Painter(int width, int height);

    int width() const { return image_.w; }
    int height() const { return image_.h; }
    engine::Bitmap& image() { return image_; }
    engine::Bitmap Take() { return std::move(image_); }

    // Local-to-pixel transform for the shapes that follow.
    void SetTransform(const Affine& t);
    void ResetTransform() { SetTransform({}); }
    const Affine& transform() const { return xf_; }

    void Clear(Col c = {0, 0, 0, 0});

    // Filled shapes. Rect corners: (x, y) top-left, w x h, corner radius r.
    void RoundRect(float x, float y, float w, float h, float r, const Paint& p);
    void Circle(float cx, float cy, float r, const Paint& p);
    void Ellipse(float cx, float cy, float rx, float ry, const Paint& p);
    void Polygon(std::span<const P2> pts, const Paint& p);
    void Polygon(std::initializer_list<P2> pts, const Paint& p) {
        Polygon(std::span(pts.begin(), pts.size()), p);
    }
    // Polygon grown by `radius` on every side: rounded corners (pass the inset outline).
    void RoundPolygon(std::span<const P2> pts, float radius, const Paint& p);
    void RoundPolygon(std::initializer_list<P2> pts, float radius, const Paint& p) {
        RoundPolygon(std::span(pts.begin(), pts.size()), radius, p);
    }
    void RoundPolygonOutline(std::span<const P2> pts, float radius, float width, const Paint& p);
    void RoundPolygonOutline(std::initializer_list<P2> pts, float radius, float width, const Paint& p) {
        RoundPolygonOutline(std::span(pts.begin(), pts.size()), radius, width, p);
    }
    void SoftRoundPolygon(std::span<const P2> pts, float radius, float blur, const Paint& p);
    void SoftRoundPolygon(std::initializer_list<P2> pts, float radius, float blur, const Paint& p) {
        SoftRoundPolygon(std::span(pts.begin(), pts.size()), radius, blur, p);
    }
    // A thick segment with round caps.
    void Line(P2 a, P2 b, float width, const Paint& p);
    // Connected round-capped segments.
    void Polyline(std::span<const P2> pts, float width, const Paint& p);
    void Polyline(std::initializer_list<P2> pts, float width, const Paint& p) {
        Polyline(std::span(pts.begin(), pts.size()), width, p);
    }
    // Annulus sector from a0 to a1 degrees (0 = +x, clockwise on screen), full ring when a1 - a0 >= 360.
    void Arc(float cx, float cy, float r, float width, float a0, float a1, const Paint& p);
    // Regular star with n points.
    void Star(float cx, float cy, float rOuter, float rInner, int points, float rotationDeg, const Paint& p);

    // Outlines (stroke centred on the edge).
    void RoundRectOutline(float x, float y, float w, float h, float r, float width, const Paint& p);
    void CircleOutline(float cx, float cy, float r, float width, const Paint& p);
    void EllipseOutline(float cx, float cy, float rx, float ry, float width, const Paint& p);
    void PolygonOutline(std::span<const P2> pts, float width, const Paint& p);
    void PolygonOutline(std::initializer_list<P2> pts, float width, const Paint& p) {
        PolygonOutline(std::span(pts.begin(), pts.size()), width, p);
    }

    // Soft shapes: the edge fades over `blur` pixels on both sides (shadows, glows).
    void SoftRoundRect(float x, float y, float w, float h, float r, float blur, const Paint& p);
    void SoftEllipse(float cx, float cy, float rx, float ry, float blur, const Paint& p);
    void SoftCircle(float cx, float cy, float r, float blur, const Paint& p) {
        SoftEllipse(cx, cy, r, r, blur, p);
    }
    // Radial glow: full colour at the centre fading to nothing at r.
    void Glow(float cx, float cy, float r, const Paint& p);

    // Cut a shape out of what is there (alpha only).
    void EraseCircle(float cx, float cy, float r);
    void EraseLine(P2 a, P2 b, float width);
    void ErasePolygon(std::span<const P2> pts);
    void ErasePolygon(std::initializer_list<P2> pts) { ErasePolygon(std::span(pts.begin(), pts.size())); }

    // Paint only where the bitmap is already opaque (keeps the alpha): highlights on a body.
    void SetClipToAlpha(bool on) { clipToAlpha_ = on; }

    // Whole-image helpers.
    void VerticalGradient(Col top, Col bottom);
    // Copies `src` scaled into the rectangle, bilinear, composited over.
    void DrawBitmap(const engine::Bitmap& src, float x, float y, float w, float h, float alpha = 1);

    enum class Mode { Fill, Stroke, Soft, Erase };
    struct Bounds {
        float x0, y0, x1, y1;
    };
    // Generic shape: `sdf(local point)` is the signed distance in local units (negative inside).
    // `param` is the stroke width (Stroke) or the blur (Soft), in local units.
    template <class Sdf>
    void Shape(Bounds local, const Sdf& sdf, const Paint& p, Mode mode, float param = 0);

private:
    // One shape under any coverage rule: its fill, outline, soft and erase calls all come here.
    void RoundRectShape(float x, float y, float w, float h, float r, const Paint& p, Mode mode, float param);
    void CircleShape(float cx, float cy, float r, const Paint& p, Mode mode, float param);
    void EllipseShape(float cx, float cy, float rx, float ry, const Paint& p, Mode mode, float param);
    void PolygonShape(std::span<const P2> pts, const Paint& p, Mode mode, float param);
    void RoundPolygonShape(std::span<const P2> pts, float radius, const Paint& p, Mode mode, float param);
    void LineShape(P2 a, P2 b, float width, const Paint& p, Mode mode);

    void BlendPixel(uint32_t& dst, const Col& c, float coverage) const;
    Col PaintAt(const Paint& p, P2 local) const;
    struct PixelBox {
        int x0, y0, x1, y1;
    };
    PixelBox ToPixels(Bounds local, float marginLocal) const;

    engine::Bitmap image_;
    Affine xf_{};
    Affine inv_{};
    float scale_ = 1;
    bool clipToAlpha_ = false;
};

// Packs a straight colour as 0xRRGGBBAA. Inline: every blended pixel goes through both.
inline uint32_t Pack(Col c) {
    auto q = [](float v) { return uint32_t(int((v < 0 ? 0 : (v > 1 ? 1 : v)) * 255.f + 0.5f)); };
    return (q(c.r) << 24) | (q(c.g) << 16) | (q(c.b) << 8) | q(c.a);
}
// float(b) / 255 for every byte, looked up rather than divided (the same values): unpacking is on
// the path of every blended pixel.
inline constexpr std::array<float, 256> kByteToUnit = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) t[size_t(i)] = float(i) / 255.f;
    return t;
}();
inline Col Unpack(uint32_t v) {
    return {kByteToUnit[(v >> 24) & 0xFF], kByteToUnit[(v >> 16) & 0xFF], kByteToUnit[(v >> 8) & 0xFF],
            kByteToUnit[v & 0xFF]};
}

inline void Painter::BlendPixel(uint32_t& dst, const Col& c, float coverage) const {
    const float sa = c.a * coverage;
    if (sa <= 0) return;
    if (clipToAlpha_) {
        const Col d = Unpack(dst);
        if (d.a <= 0) return;
        dst = Pack({d.r + (c.r - d.r) * sa, d.g + (c.g - d.g) * sa, d.b + (c.b - d.b) * sa, d.a});
        return;
    }
    if (sa >= 1) {
        dst = Pack({c.r, c.g, c.b, 1});
        return;
    }
    const Col d = Unpack(dst);
    const float da = d.a * (1 - sa);
    const float oa = sa + da;
    const float k = 1 / oa;
    dst = Pack({(c.r * sa + d.r * da) * k, (c.g * sa + d.g * da) * k, (c.b * sa + d.b * da) * k, oa});
}

template <class Sdf>
void Painter::Shape(Bounds local, const Sdf& sdf, const Paint& p, Mode mode, float param) {
    float margin = 1.5f / scale_;
    if (mode == Mode::Stroke) margin += param * 0.5f;
    if (mode == Mode::Soft) margin += param;
    const PixelBox box = ToPixels(local, margin);
    const float halfWidth = param * 0.5f;
    const bool solid = !p.gradient;
    const Col solidColour = p.from;
    const uint32_t solidPacked = Pack({solidColour.r, solidColour.g, solidColour.b, 1});
    const bool opaqueFast = solid && solidColour.a >= 1 && !clipToAlpha_ && mode != Mode::Erase;

    auto coverageAt = [&](float d) {
        switch (mode) {
            case Mode::Stroke:
                return (halfWidth - (d < 0 ? -d : d)) * scale_ + 0.5f;
            case Mode::Soft: {
                float t = (param - d) / (2 * param);
                t = t < 0 ? 0 : (t > 1 ? 1 : t);
                return t * t * (3 - 2 * t);
            }
            default:
                return 0.5f - d * scale_;
        }
    };
    auto local_of = [&](float x, float y) {
        return P2{inv_.a * x + inv_.b * y + inv_.tx, inv_.c * x + inv_.d * y + inv_.ty};
    };
    auto shadePixel = [&](uint32_t& dst, P2 lp, float cov) {
        if (cov <= 0) return;
        if (cov > 1) cov = 1;
        if (mode == Mode::Erase) {
            const uint32_t a = dst & 0xFF;
            dst = (dst & 0xFFFFFF00u) | uint32_t(float(a) * (1 - cov) + 0.5f);
            return;
        }
        if (opaqueFast && cov >= 1) {
            dst = solidPacked;
            return;
        }
        BlendPixel(dst, solid ? solidColour : PaintAt(p, lp), cov);
    };

    // Distance fields change by at most one unit per unit, so one sample at the centre of an
    // 8 x 8 block tells whether the whole block is clearly inside or outside the edge.
    constexpr int kBlock = 8;
    const float blockReach = (kBlock * 0.7072f + 1.5f) / scale_;
    for (int by = box.y0; by < box.y1; by += kBlock) {
        const int ey = by + kBlock < box.y1 ? by + kBlock : box.y1;
        for (int bx = box.x0; bx < box.x1; bx += kBlock) {
            const int ex = bx + kBlock < box.x1 ? bx + kBlock : box.x1;
            const float d = sdf(local_of((bx + ex) * 0.5f, (by + ey) * 0.5f));
            float lo = d - blockReach, hi = d + blockReach;  // distance range over the block
            float covLo, covHi;                              // coverage range
            if (mode == Mode::Stroke) {
                const float nearest = (lo <= 0 && hi >= 0) ? 0 : (lo > 0 ? lo : -hi);
                const float farthest =
                    (lo < 0 ? -lo : lo) > (hi < 0 ? -hi : hi) ? (lo < 0 ? -lo : lo) : (hi < 0 ? -hi : hi);
                covHi = coverageAt(nearest);
                covLo = coverageAt(farthest);
            } else {
                covHi = coverageAt(lo);
                covLo = coverageAt(hi);
            }
            if (covHi <= 0) continue;
            const bool full = covLo >= 1;
            for (int y = by; y < ey; ++y) {
                uint32_t* row = image_.rgba.data() + size_t(y) * size_t(image_.w);
                for (int x = bx; x < ex; ++x) {
                    const P2 lp = local_of(x + 0.5f, y + 0.5f);
                    shadePixel(row[x], lp, full ? 1.f : coverageAt(sdf(lp)));
                }
            }
        }
    }
}

}  // namespace scene::art
