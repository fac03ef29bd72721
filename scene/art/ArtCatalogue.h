#pragma once
// The painted sprites before registration. Painting happens once per process; every engine
// (tests make many) registers copies of the same pictures.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Render.h"

namespace scene::art {

struct PaintedSprite {
    std::string name;
    engine::Bitmap image;
    float pixelsPerUnit = 40;
    engine::Vec2 pivot{0.5f, 0.5f};
};
using SpriteList = std::vector<PaintedSprite>;

void PaintVehicles(SpriteList& out);
void PaintRoads(SpriteList& out);
void PaintEffects(SpriteList& out);
void PaintHands(SpriteList& out);
void PaintUi(SpriteList& out);
void PaintIcons(SpriteList& out);
void PaintCards(SpriteList& out);  // carousel cards, shop items, bank, logo, app icon

// Everything, painted on first use.
const SpriteList& PaintedArt();
// Looks a painted sprite up by name (nullptr if absent); for pictures composed from others.
const PaintedSprite* FindPainted(const SpriteList& list, const std::string& name);

// World pixels per unit the art is painted at (screen reference is 40).
inline constexpr float kWorldPpu = 40.0f;

void FlipVertical(engine::Bitmap& image);

class Painter;
// Shared motifs.
void PaintGoldStar(Painter& p, float cx, float cy, float r);

}  // namespace scene::art
