// The road tile, lane markings, the ground behind the road and one roadside prop tile per road.
// Tiles repeat every 24 units, so everything painted near the top and bottom edges matches.
#include <cmath>
#include <cstdint>

#include "scene/art/ArtCatalogue.h"
#include "scene/art/Painter.h"
#include "scene/art/SpriteNames.h"
#include "scene/art/Theme.h"

namespace scene::art {

namespace {

constexpr float kRoadPpu = 32;  // the road is large and plain; 32 px per unit keeps it sharp enough
constexpr float kPropPpu = 24;

// Deterministic hash noise: the same tile every run.
float Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.f;
}

// Small random speckles over an area: asphalt grain, grass tufts, sand.
void Speckle(Painter& p, float x0, float y0, float x1, float y1, int count, float rMin, float rMax, Col c,
             uint32_t seed) {
    // Columns 1, 2 and 3 of the hash give each speckle its x, y and radius. Only centres are kept
    // inside the rectangle, so a circle can reach up to rMax beyond it.
    for (int i = 0; i < count; ++i) {
        const float x = x0 + (x1 - x0) * Hash(uint32_t(i), 1, seed);
        const float y = y0 + (y1 - y0) * Hash(uint32_t(i), 2, seed);
        const float r = rMin + (rMax - rMin) * Hash(uint32_t(i), 3, seed);
        p.Circle(x, y, r, c);
    }
}

// Layers go from back to front: asphalt, grain, then markings, so the speckles lie under the
// paint. The bitmap is 640 x 768 px.
engine::Bitmap PaintRoadTile() {
    const float u = kRoadPpu;
    const int w = int(theme::world::kRoadTileWidth * u), h = int(theme::world::kRoadTileLength * u);
    Painter p(w, h);
    // Asphalt, slightly darker towards the shoulders.
    p.RoundRect(0, 0, float(w), float(h), 0,
                Paint::Linear({0, 0}, Col(theme::kAsphaltDark), {float(w) / 2, 0}, Col(theme::kAsphalt)));
    p.RoundRect(
        float(w) / 2, 0, float(w) / 2, float(h), 0,
        Paint::Linear({float(w) / 2, 0}, Col(theme::kAsphalt), {float(w), 0}, Col(theme::kAsphaltDark)));
    // The 6 px inset exceeds the largest speckle radius, 2.4 px, so no speckle is cut at a tile
    // end, where its other half would be missing from the next tile.
    Speckle(p, 0, 6, float(w), float(h) - 6, 500, 0.8f, 2.2f, Col(1, 1, 1, 0.05f), 7);
    Speckle(p, 0, 6, float(w), float(h) - 6, 400, 0.8f, 2.4f, Col(0, 0, 0, 0.08f), 8);
    // Edge lines.
    const Col white = theme::kLaneWhite;
    p.RoundRect(0.35f * u, 0, 0.3f * u, float(h), 0, white);
    p.RoundRect(float(w) - 0.65f * u, 0, 0.3f * u, float(h), 0, white);
    // The centre splits the left car's half from the right car's half: a double yellow line.
    const Col yellow = theme::kEdgeYellow;
    p.RoundRect(float(w) / 2 - 0.32f * u, 0, 0.16f * u, float(h), 0, yellow);
    p.RoundRect(float(w) / 2 + 0.16f * u, 0, 0.16f * u, float(h), 0, yellow);
    // Lane dashes between the two lanes of each half: 3 long, every 6, so four per tile.
    for (float x : {5.f * u, 15.f * u}) {
        for (int i = 0; i < 4; ++i) {
            // Dashes start at 1.5, 7.5, 13.5 and 19.5 units; the last ends at 22.5, and the 1.5
            // left over joins the next tile's first 1.5 into the usual gap of 3.
            const float y = (1.5f + 6.f * float(i)) * u;
            p.RoundRect(x - 0.16f * u, y, 0.32f * u, 3 * u, 0.1f * u, white.Alpha(0.9f));
        }
    }
    return p.Take();
}

// Curb of alternating blocks along the road edge; x is the curb's inner edge, dir +1 outward right.
void Curb(Painter& p, float x, float width, float h, Col a, Col b, float block) {
    // Rounding stops a tiny float error from dropping the last block. The height should be a whole
    // multiple of block; here 576 / 36 gives 16.
    const int n = int(std::round(h / block));
    for (int i = 0; i < n; ++i) {
        // Block 0 takes b, and an even count ends on a, so the alternation carries on across the
        // tile joint.
        p.RoundRect(x, float(i) * block, width, block, 0, i % 2 ? a : b);
    }
}

// PaintPropTile fills these fields by position, so a change in their order must be matched in its
// styles table.
struct PropStyle {
    Col groundA, groundB;
    Col curbA, curbB;
    uint32_t seed;
};

// Sides of a prop tile: [0, side) and [w - side, w) in pixels.
engine::Bitmap PaintPropTile(int road) {
    const float u = kPropPpu;
    const int w = int(theme::world::kPropTileWidth * u), h = int(theme::world::kPropTileLength * u);
    const float side = (theme::world::kPropTileWidth - theme::world::kRoadTileWidth) / 2 * u;
    Painter p(w, h);
    const float fh = float(h);
    const PropStyle styles[4] = {
        {theme::Hex(0x58C24E), theme::Hex(0x3E9E3E), theme::kWhite, theme::kRed, 11},
        {theme::Hex(0xF1C77A), theme::Hex(0xDDA55A), theme::kWhite, theme::kOrange, 12},
        {theme::Hex(0xF4F8FF), theme::Hex(0xC9DAF2), theme::kWhite, theme::kBlue, 13},
        {theme::Hex(0x3A3556), theme::Hex(0x2A2642), theme::Hex(0xFFD23F), theme::Hex(0x2A2642), 14},
    };
    // road is a zero-based index and must be 0 to 3; this lookup comes before the switch, so the
    // default case there gives no protection from other values.
    const PropStyle& s = styles[road];
    for (int sideIx = 0; sideIx < 2; ++sideIx) {
        const float x0 = sideIx == 0 ? 0 : float(w) - side;
        const float inner = sideIx == 0 ? side : float(w) - side;
        // The gradient ends swap between sides so that both strips shade from groundB outside to
        // groundA at the road.
        p.RoundRect(x0, 0, side, fh, 0,
                    Paint::Linear({x0, 0}, sideIx == 0 ? s.groundB : s.groundA, {x0 + side, 0},
                                  sideIx == 0 ? s.groundA : s.groundB));
        // The 4 px inset again exceeds the largest radius, 3.5 px. Adding sideIx to the seed keeps
        // the two strips from being copies.
        Speckle(p, x0, 4, x0 + side, fh - 4, 90, 1.5f, 3.5f, s.groundB.Shade(-0.12f).Alpha(0.6f),
                s.seed + sideIx);
        Speckle(p, x0, 4, x0 + side, fh - 4, 60, 1.0f, 2.5f, s.groundA.Shade(0.2f).Alpha(0.7f),
                s.seed + 7 + sideIx);
        // Curb along the road edge.
        const float cw = 0.35f * u;
        Curb(p, sideIx == 0 ? inner - cw : inner, cw, fh, s.curbA, s.curbB, u * 1.5f);
    }
    // Props, placed away from the tile ends so chained tiles never cut one in half.
    const Col ink = theme::kInk;
    // Spreads count props evenly along the tile on alternating sides and hands each position and
    // index to draw. With count 8, y runs from 3.425 to 20.575 units in steps of 2.45, so
    // neighbours on one side are 4.9 apart. A prop's half-height plus its shadow must fit in the
    // space left at the ends.
    auto forEachSpot = [&](int count, auto&& draw) {
        for (int i = 0; i < count; ++i) {
            const int sideIx = i % 2;
            const float y =
                (2.2f + (theme::world::kPropTileLength - 4.4f) * (float(i) + 0.5f) / float(count)) * u;
            const float jitter = (Hash(uint32_t(i), 9, s.seed) - 0.5f) * 0.9f * u;
            const float x = sideIx == 0 ? side * 0.45f : float(w) - side * 0.45f;
            draw(x + jitter, y, i);
        }
    };
    switch (road) {
        case 0:  // meadow: round trees and flowers
            // Shadows go towards larger x and y and highlights towards smaller, as if lit from one
            // corner; the other roads' props follow the same direction.
            forEachSpot(8, [&](float x, float y, int i) {
                const float r = (1.0f + 0.3f * Hash(uint32_t(i), 4, s.seed)) * u;
                p.SoftCircle(x + 0.3f * u, y + 0.4f * u, r, 0.3f * u, Col(0, 0, 0, 0.3f));
                p.Circle(x, y, r,
                         Paint::Linear({x - r, y - r}, Col(0.45f, 0.85f, 0.35f), {x + r, y + r},
                                       Col(0.12f, 0.5f, 0.2f)));
                p.Circle(x - r * 0.3f, y - r * 0.3f, r * 0.45f, Col(0.6f, 0.92f, 0.45f, 0.8f));
                p.CircleOutline(x, y, r, 2, ink.Alpha(0.6f));
            });
            for (int i = 0; i < 14; ++i) {
                const float y = (1 + 22 * Hash(uint32_t(i), 5, s.seed)) * u;
                // Odd flowers go left and even ones right, both 12.6 to 63 px in from the outer
                // edge, short of the curb at 75.6.
                const float x = i % 2 ? side * 0.15f + Hash(uint32_t(i), 6, 1) * side * 0.6f
                                      : float(w) - side * 0.15f - Hash(uint32_t(i), 6, 1) * side * 0.6f;
                const Col petals[3] = {theme::kWhite, theme::kYellow, Col(1, 0.55f, 0.75f)};
                p.Circle(x, y, 0.16f * u, petals[i % 3]);
                p.Circle(x, y, 0.06f * u, theme::kOrange);
            }
            break;
        case 1:  // desert: cacti and rocks
            forEachSpot(6, [&](float x, float y, int i) {
                if (i % 3 == 2) {
                    p.SoftEllipse(x + 0.2f * u, y + 0.3f * u, 0.9f * u, 0.6f * u, 0.2f * u,
                                  Col(0, 0, 0, 0.25f));
                    p.Ellipse(x, y, 0.9f * u, 0.65f * u,
                              Paint::Linear({x, y - u}, Col(0.72f, 0.6f, 0.5f), {x, y + u},
                                            Col(0.5f, 0.4f, 0.33f)));
                    p.EllipseOutline(x, y, 0.9f * u, 0.65f * u, 2, ink.Alpha(0.6f));
                    return;
                }
                const Col cactus{0.25f, 0.62f, 0.35f};
                p.SoftCircle(x + 0.3f * u, y + 0.3f * u, 0.9f * u, 0.3f * u, Col(0, 0, 0, 0.25f));
                p.Circle(x, y, 0.7f * u, cactus);
                for (int k = 0; k < 4; ++k) {
                    // Arms are a quarter turn apart (1.5708 rad), turned by 0.4 rad so that they
                    // don't line up with the road.
                    const float a = float(k) * 1.5708f + 0.4f;
                    p.Line({x, y}, {x + std::cos(a) * 1.1f * u, y + std::sin(a) * 1.1f * u}, 0.45f * u,
                           cactus);
                }
                // The body is drawn again over the arms to hide their inner ends and add shading.
                p.Circle(x, y, 0.7f * u,
                         Paint::Linear({x - u, y - u}, cactus.Shade(0.3f), {x + u, y + u}, cactus));
                p.CircleOutline(x, y, 0.7f * u, 2, ink.Alpha(0.6f));
                p.Circle(x, y, 0.18f * u, Col(1, 0.5f, 0.7f));
            });
            break;
        case 2:  // snow: pines and lamps
            forEachSpot(8, [&](float x, float y, int i) {
                // Spots 3 and 7 are lamps; both are odd, so both lamps stand on the right and the
                // left side has only pines.
                if (i % 4 == 3) {
                    p.Glow(x, y, 1.3f * u, Col(1, 0.9f, 0.6f, 0.6f));
                    p.Circle(x, y, 0.25f * u, Col(1, 0.97f, 0.8f));
                    return;
                }
                const float r = (0.95f + 0.25f * Hash(uint32_t(i), 4, s.seed)) * u;
                p.SoftCircle(x + 0.35f * u, y + 0.4f * u, r, 0.3f * u, Col(0.2f, 0.3f, 0.5f, 0.3f));
                p.Star(x, y, r, r * 0.62f, 7, 0, Col(0.12f, 0.42f, 0.32f));
                p.Star(x, y, r * 0.7f, r * 0.42f, 7, 25, Col(0.18f, 0.55f, 0.4f));
                p.Star(x - r * 0.15f, y - r * 0.15f, r * 0.4f, r * 0.25f, 7, 10, Col(0.95f, 0.98f, 1, 0.9f));
            });
            break;
        default:  // night city: roofs with lit windows and street lights
            forEachSpot(6, [&](float x, float y, int i) {
                const float bw = (1.9f + 0.5f * Hash(uint32_t(i), 4, s.seed)) * u, bh = 2.6f * u;
                const Col roofs[3] = {theme::Hex(0x5B4E8C), theme::Hex(0x3F6E8C), theme::Hex(0x8C4E6E)};
                p.SoftRoundRect(x - bw / 2 + 6, y - bh / 2 + 8, bw, bh, 6, 6, Col(0, 0, 0, 0.45f));
                p.RoundRect(x - bw / 2, y - bh / 2, bw, bh, 6, roofs[i % 3]);
                p.RoundRectOutline(x - bw / 2, y - bh / 2, bw, bh, 6, 2, ink);
                for (int k = 0; k < 4; ++k) {
                    const bool lit = Hash(uint32_t(i), uint32_t(k), 77) > 0.35f;
                    // The windows form a 2 x 2 grid, k % 2 choosing the column and k / 2 the row.
                    // For bw = 48 the columns span 8 to 20 and 28 to 40 px, which leaves 8 px at
                    // both edges and between them.
                    const float wx = x - bw / 2 + 8 + float(k % 2) * (bw / 2 - 4);
                    const float wy = y - bh / 2 + 8 + float(k / 2) * (bh / 2 - 4);
                    p.RoundRect(wx, wy, bw / 2 - 12, bh / 2 - 12, 3,
                                lit ? Col(1, 0.85f, 0.4f) : Col(0.2f, 0.2f, 0.3f));
                }
            });
            for (int i = 0; i < 4; ++i) {
                // Lights stand at 3, 9, 15 and 21 units, so the step to the next tile's first
                // light is also 6.
                const float y = (3 + 6 * float(i)) * u;
                for (float x : {side - 0.9f * u, float(w) - side + 0.9f * u}) {
                    p.Glow(x, y, 1.6f * u, Col(1, 0.8f, 0.35f, 0.55f));
                    p.Circle(x, y, 0.22f * u, Col(1, 0.95f, 0.8f));
                }
            }
            break;
    }
    return p.Take();
}

}  // namespace

// Queues six jobs: the road tile, the background with the two line sprites, and one per prop tile.
// Each job appends only to the list it is given.
void PaintRoads(PaintJobs& jobs) {
    jobs.Add([](SpriteList& out) {
        out.push_back({sprites::kRoadTile, PaintRoadTile(), kRoadPpu, {0.5f, 0}});
    });
    jobs.Add([](SpriteList& out) {
        // Ground behind everything: a small gradient stretched over the screen.
        Painter bg(27, 48);
        bg.VerticalGradient(theme::Hex(0x2E7D4A), theme::Hex(0x1F5E38));
        out.push_back({sprites::kRoadBackground, bg.Take(), 1, {0.5f, 0.5f}});

        // 14 x 120 px over the listed 0.35 x 3 units is 40 px per unit, as is 18 x 320 over 0.45 x
        // 8 for the edge below; resizing a bitmap changes its world size too.
        Painter dash(14, 120);
        dash.RoundRect(0, 0, 14, 120, 5, Col(theme::kLaneWhite));
        out.push_back({sprites::kLaneDash, dash.Take(), kWorldPpu, {0.5f, 0.5f}});
        Painter edge(18, 320);
        edge.RoundRect(0, 0, 18, 320, 0, Col(theme::kLaneWhite));
        out.push_back({sprites::kLaneEdge, edge.Take(), kWorldPpu, {0.5f, 0.5f}});
    });
    for (int r = 0; r < sprites::kRoadCount; ++r) {
        // r is captured by value, so each job keeps its own index even if it runs after the loop
        // has moved on. Index 0 is the road numbered 1.
        jobs.Add([r](SpriteList& out) {
            out.push_back({sprites::kPropTiles[size_t(r)], PaintPropTile(r), kPropPpu, {0.5f, 0}});
        });
    }
}

}  // namespace scene::art
