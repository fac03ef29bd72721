#pragma once
// The painted sprites before registration.
#include <functional>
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

// Painting is split into independent jobs so start-up can spread them over the cores. A job
// paints one or a few sprites into its own list; the lists are joined in job order, so the result
// never depends on the thread count. Composed jobs run after all plain ones and may read them.
class PaintJobs {
public:
    using Fn = std::function<void(SpriteList& out)>;
    using ComposeFn = std::function<void(const SpriteList& painted, SpriteList& out)>;
    void Add(Fn fn) { plain.push_back(std::move(fn)); }
    void Compose(ComposeFn fn) { composed.push_back(std::move(fn)); }

    std::vector<Fn> plain;
    std::vector<ComposeFn> composed;
};

void PaintVehicles(PaintJobs& jobs);
void PaintRoads(PaintJobs& jobs);
void PaintEffects(PaintJobs& jobs);
void PaintHands(PaintJobs& jobs);
void PaintUi(PaintJobs& jobs);
void PaintIcons(PaintJobs& jobs);
void PaintCards(PaintJobs& jobs);   // carousel cards, shop items, bank, logo, app icon
void PaintAssist(PaintJobs& jobs);  // the colour-assist patterns and the settings gear

// Every job of the game's art.
PaintJobs AllPaintJobs();
// Runs the jobs on up to `threads` threads (1 = on the caller's thread only).
SpriteList RunPaintJobs(const PaintJobs& jobs, int threads);

// Only the given plain and composed jobs (by index); the composed ones see what the plain ones
// painted, so they must come with every plain job they read from.
SpriteList RunSomePaintJobs(const PaintJobs& jobs, const std::vector<size_t>& plain,
                            const std::vector<size_t>& composed, int threads);
// How many threads painting may use here.
int PaintThreads();

// Everything, painted now on every core.
SpriteList PaintArt();
// Looks a painted sprite up by name (nullptr if absent); for pictures composed from others.
const PaintedSprite* FindPainted(const SpriteList& list, const std::string& name);
// While set, FindPainted on this thread appends every name it is asked for (the build's index
// records which pictures each composed job reads).
void LogPaintedReads(std::vector<std::string>* log);

// World pixels per unit the art is painted at (screen reference is 40).
inline constexpr float kWorldPpu = 40.0f;

void FlipVertical(engine::Bitmap& image);

class Painter;
// Shared motifs.
void PaintGoldStar(Painter& p, float cx, float cy, float r);
struct Col;
// Draws an icon glyph (by icon sprite name) centred at (cx, cy), `size` across; false if unknown.
bool DrawGlyph(Painter& p, const std::string& icon, float cx, float cy, float size, Col colour, bool shadow);

}  // namespace scene::art
