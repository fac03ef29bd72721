/*
 * Gives the 2D world its value types and scalar helpers. The vector, colour and rectangle types
 * are plain floats passed by value, so their operators return new values and only the compound
 * assignments change an object. The free functions in Maths keep no state, and most of them work
 * at compile time. Random is the exception: its static calls share one generator state, so the
 * order of draws matters and a saved state can be put back. Interpolation comes in two kinds: the
 * Lerp of the types extrapolates, while Maths::Lerp clamps.
 */
#pragma once
// Small value types of the 2D world: vectors, colours, rectangles, scalar helpers and the one
// seeded random generator of the game.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares the floats exactly, so two results that differ by rounding are unequal.
    // Maths::Approximately is the tolerant test for one scalar.
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    // A length of 1e-12 or less gives the zero vector instead of a division by almost nothing, so
    // callers get a unit vector or zero. {3, 4} has length 5 and becomes {0.6, 0.8}.
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-12f ? Vec2{x / l, y / l} : Vec2{};
    }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // t is not clamped here: 1.5 goes half the distance past b.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
};
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;

    // Declaring the other constructors suppresses the implicit default one, so it is asked for by
    // name; the member initialisers then give zeros.
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v)
        : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit on purpose, a 2D point is a 3D one at z 0

    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-12f ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Multiplies axis by axis. Transform combines scales with it and applies a scale to a point
    // the same way.
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
};
constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr bool operator==(const Color&) const = default;
    // Alpha is blended like the other three channels, without weighting them, and t is not
    // clamped.
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // 0xRRGGBBAA
    static constexpr Color FromRGBA(uint32_t v) {
        // The top byte is red and the lowest is alpha: 0xFF8000FF gives r 1, g 128/255 (about
        // 0.502), b 0 and a 1.
        return {float((v >> 24) & 0xFF) / 255.f, float((v >> 16) & 0xFF) / 255.f,
                float((v >> 8) & 0xFF) / 255.f, float(v & 0xFF) / 255.f};
    }
    // Tints channel by channel. White leaves the other colour unchanged, and results above 1 are
    // not cut off.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// x, y is the bottom-left corner (y up).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + w; }
    constexpr float yMax() const { return y + h; }
    constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // All four edges count as inside, so a point on the edge shared by two neighbouring rectangles
    // is in both.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    constexpr bool Overlaps(const Rect& o) const {
        // Strict comparisons, unlike Contains: rectangles that only touch do not overlap. With x 0
        // to 2 beside x 2 to 4, the test 2 < 2 fails.
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    constexpr bool operator==(const Rect&) const = default;
    static constexpr Rect Intersect(const Rect& a, const Rect& b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
        // Disjoint inputs would give a negative size, so it is cut to 0. For x ranges 0 to 2 and 5
        // to 7, x0 is 5 and x1 is 2, which leaves width 0 at x 5.
        return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
};

namespace Maths {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float kRadiansPerDegree = PI / 180.f;
inline constexpr float kDegreesPerRadian = 180.f / PI;

// The lower bound is tested first, so it wins for a v below both bounds if they are swapped. A NaN
// fails both comparisons and comes back as it is.
constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float ClampToUnit(float v) {
    return Clamp(v, 0.f, 1.f);
}
// Never leaves the range from a to b: Lerp(10, 20, 1.5) is 20, where LerpUnclamped gives 25.
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * ClampToUnit(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Equal ends give 0 instead of dividing by zero. A falling range works too: a 10, b 0, v 4 gives
// -6 / -10 = 0.6.
constexpr float InverseLerp(float a, float b, float v) {
    return a != b ? ClampToUnit((v - a) / (b - a)) : 0.f;
}
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself once it is within reach prevents overshoot and ends on the exact
    // value: from 0 to 10 by 3 the steps are 3, 6, 9, 10. A negative maxDelta moves away from the
    // target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude, but at least 0.000008, so values near
    // zero can still match. The floor decides below magnitude 8; around 1000 the tolerance is
    // about 0.001.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}
inline float Sign(float v) {
    // Zero counts as positive, so the result is never 0.
    return v >= 0 ? 1.f : -1.f;
}
inline float Abs(float v) {
    return std::fabs(v);
}
}  // namespace Maths

// The one seeded generator of the game. Every random draw goes through it, so one seed replays
// a whole run. It belongs to the current Engine (reseeded from its config).
class Random {
public:
    static void Seed(uint64_t seed);
    static float Value();                    // uniform [0,1]
    static float Uniform(float a, float b);  // uniform [a,b]
    static int IntInclusive(int a, int b);   // inclusive at both ends
    static int IntHalfOpen(int a, int b);    // [a,b), b > a; returns a when b <= a
    static uint64_t NextU64();
    // The generator's whole state, so a replay can start a level exactly where a run did.
    using State = std::array<uint64_t, 4>;
    static State GetState();
    static void SetState(const State& state);
};

}  // namespace engine
