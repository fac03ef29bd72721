/*
 * Paints the picture back to front: first the tile, whose opaque pixels then act as a mask for
 * FillRect, then road, markings and cars. Positions are fractions of the image side, so the
 * picture scales with the size asked for.
 */
#include "platform/sdl/WindowIcon.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr uint32_t kTile = 0x1B2340FFu;
constexpr uint32_t kRoad = 0x3A3F4BFFu;
constexpr uint32_t kMark = 0xF2F2F2FFu;
constexpr uint32_t kLeftCar = 0xFF8A00FFu;
constexpr uint32_t kRightCar = 0x1E9BFFFFu;
constexpr uint32_t kGlass = 0x0E1426FFu;

// Measures from the nearest point of the inner square: at size 64 and radius 12.8, pixel centre
// (0.5, 0.5) is 17.4 away and stays outside.
bool InRoundedSquare(float x, float y, float size, float radius) {
    float cx = std::clamp(x, radius, size - radius);
    float cy = std::clamp(y, radius, size - radius);
    float dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

void FillRect(engine::Bitmap& img, float x0, float y0, float x1, float y1, uint32_t color) {
    // Edges round outward so thin lines don't vanish: at 64 pixels, 0.338 to 0.362 fills columns
    // 21 to 23.
    int ix0 = std::max(0, int(std::floor(x0 * float(img.w))));
    int iy0 = std::max(0, int(std::floor(y0 * float(img.h))));
    int ix1 = std::min(img.w, int(std::ceil(x1 * float(img.w))));
    int iy1 = std::min(img.h, int(std::ceil(y1 * float(img.h))));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x)
            if ((img.at(x, y) & 0xFF) != 0) img.at(x, y) = color;
}

void Car(engine::Bitmap& img, float cx, float top, uint32_t body) {
    FillRect(img, cx - 0.055f, top, cx + 0.055f, top + 0.22f, body);
    FillRect(img, cx - 0.04f, top + 0.04f, cx + 0.04f, top + 0.08f, kGlass);
    FillRect(img, cx - 0.04f, top + 0.16f, cx + 0.04f, top + 0.19f, kGlass);
}

}  // namespace

engine::Bitmap MakeWindowIcon(int size) {
    engine::Bitmap img(size, size, 0);
    float s = float(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (InRoundedSquare(float(x) + 0.5f, float(y) + 0.5f, s, s * 0.2f)) img.at(x, y) = kTile;
    FillRect(img, 0.2f, 0.0f, 0.8f, 1.0f, kRoad);
    // Four lanes of 0.15 put the dashes at 0.35 and 0.65, and the cars at the middle lanes'
    // centres, 0.425 and 0.575.
    for (float lane : {0.35f, 0.65f})
        for (float y = 0.04f; y < 1.0f; y += 0.2f)
            FillRect(img, lane - 0.012f, y, lane + 0.012f, y + 0.1f, kMark);
    FillRect(img, 0.5f - 0.012f, 0.0f, 0.5f + 0.012f, 1.0f, kMark);
    Car(img, 0.425f, 0.6f, kLeftCar);
    Car(img, 0.575f, 0.6f, kRightCar);
    return img;
}

}  // namespace platform
