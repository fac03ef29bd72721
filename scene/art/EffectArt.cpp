// Pickups and particle pictures. Pickups are bright, rounded and glowing; traffic is mid-tone
// and boxy, so they differ in brightness and shape as well as in hue.
#include <cmath>

#include "scene/art/ArtCatalogue.h"
#include "scene/art/Painter.h"
#include "scene/art/SpriteNames.h"
#include "scene/art/Theme.h"

namespace scene::art {

namespace {

const Col kInk = theme::kInk;

void Add(SpriteList& out, const char* name, engine::Bitmap image, float ppu = kWorldPpu) {
    out.push_back({name, std::move(image), ppu, {0.5f, 0.5f}});
}

}  // namespace

// A gold star with a dark rim and a highlight; used by the world star and the UI icons.
void PaintGoldStar(Painter& p, float cx, float cy, float r) {
    const Col gold = theme::kStarGold, deep = theme::kStarDeep;
    p.Star(cx, cy + r * 0.08f, r, r * 0.5f, 5, 0, Col(0, 0, 0, 0.3f));
    p.Star(cx, cy, r * 0.96f, r * 0.48f, 5, 0,
           Paint::Linear({cx, cy - r}, gold.Shade(0.35f), {cx, cy + r}, deep));
    p.Star(cx, cy - r * 0.05f, r * 0.55f, r * 0.27f, 5, 0, Col(1, 0.93f, 0.55f, 0.9f));
    std::vector<P2> rim;
    for (int i = 0; i < 10; ++i) {
        const float a = (-90.f + 36.f * float(i)) * 3.14159265f / 180.f;
        const float rr = (i % 2 == 0) ? r * 0.96f : r * 0.48f;
        rim.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    p.PolygonOutline(rim, r * 0.07f, deep.Shade(-0.35f));
    p.Circle(cx - r * 0.22f, cy - r * 0.25f, r * 0.1f, Col(1, 1, 1, 0.85f));
}

void PaintEffects(PaintJobs& jobs) {
    jobs.Add([](SpriteList& out) {
        // Star pickup, 2.2 units.
        {
            Painter p(88, 88);
            PaintGoldStar(p, 44, 46, 40);
            Add(out, sprites::kStar, p.Take());
            Painter g(128, 128);
            g.Glow(64, 64, 64, Col(1, 0.85f, 0.3f, 0.7f));
            Add(out, sprites::kStarGlow, g.Take());
        }
        // License pickup, 3.2 x 2.4 units: a bright card with a photo and a cyan rim, on a soft glow.
        {
            Painter p(128, 96);
            p.SoftRoundRect(6, 6, 116, 84, 16, 8, Col(theme::kLicenseCyan).Alpha(0.8f));
            p.RoundRect(12, 14, 104, 68, 12, Paint::Vertical(14, Col(1, 1, 1), 82, Col(0.86f, 0.97f, 1)));
            p.RoundRect(12, 14, 104, 16, 8, Col(theme::kLicenseCyan));
            p.RoundRect(12, 22, 104, 8, 0, Col(theme::kLicenseCyan));
            p.RoundRect(20, 36, 30, 38, 6, Col(0.75f, 0.88f, 1));
            p.Circle(35, 49, 8, Col(0.25f, 0.4f, 0.7f));
            p.Ellipse(35, 70, 13, 8, Col(0.25f, 0.4f, 0.7f));
            for (int i = 0; i < 3; ++i)
                p.RoundRect(58, 40 + float(i) * 11, i == 2 ? 30.f : 48.f, 6, 3, kInk.Alpha(0.55f));
            p.RoundRectOutline(12, 14, 104, 68, 12, 3.5f, kInk);
            p.Star(106, 22, 10, 4, 4, 0, Col(1, 1, 1));
            Add(out, sprites::kLicense, p.Take());
        }
        // Exhaust puff: white so the emitter's colour over life tints it.
        {
            Painter p(48, 48);
            p.SoftCircle(22, 26, 14, 6, Col(1, 1, 1, 0.7f));
            p.SoftCircle(30, 20, 10, 5, Col(1, 1, 1, 0.6f));
            p.SoftCircle(17, 18, 8, 5, Col(1, 1, 1, 0.5f));
            Add(out, sprites::kSmokePuff, p.Take());
        }
        // Crash burst, 6 units painted at 30 px per unit.
        {
            Painter p(180, 180);
            p.Glow(90, 90, 90, Col(1, 0.55f, 0.1f, 0.6f));
            std::vector<P2> spikes;
            for (int i = 0; i < 22; ++i) {
                const float a = float(i) * 3.14159265f * 2 / 22.f;
                const float r = (i % 2 == 0) ? 82.f - float((i * 37) % 5) * 7.f : 40.f;
                spikes.push_back({90 + r * std::cos(a), 90 + r * std::sin(a)});
            }
            p.Polygon(spikes, Col(1, 0.42f, 0.12f));
            p.PolygonOutline(spikes, 4, kInk);
            p.Star(90, 90, 52, 28, 9, 12, Col(1, 0.8f, 0.2f));
            p.Circle(90, 90, 22, Col(1, 0.98f, 0.85f));
            Add(out, sprites::kCrashBurst, p.Take(), 30);
        }
        {
            Painter p(24, 24);
            p.Glow(12, 12, 12, Col(1, 0.9f, 0.5f));
            p.Circle(12, 12, 4, Col(1, 1, 0.95f));
            Add(out, sprites::kSpark, p.Take());
        }
        {
            Painter p(28, 20);
            p.Polygon({{2, 14}, {10, 2}, {26, 6}, {20, 18}}, Col(0.3f, 0.32f, 0.38f));
            p.PolygonOutline({{2, 14}, {10, 2}, {26, 6}, {20, 18}}, 2, kInk);
            Add(out, sprites::kDebris, p.Take());
        }
        // License burst: a cyan ring with sparkles, 5 units at 32 px per unit.
        {
            Painter p(160, 160);
            p.Glow(80, 80, 80, Col(theme::kLicenseCyan).Alpha(0.35f));
            p.Arc(80, 80, 62, 12, 0, 360, Col(theme::kLicenseCyan));
            p.Arc(80, 80, 62, 4, 0, 360, Col(1, 1, 1, 0.9f));
            for (int i = 0; i < 8; ++i) {
                const float a = float(i) * 3.14159265f / 4.f;
                p.Star(80 + 62 * std::cos(a), 80 + 62 * std::sin(a), 10, 3, 4, 0, Col(1, 1, 1));
            }
            Add(out, sprites::kLicenseBurst, p.Take(), 32);
        }
        {
            Painter p(32, 32);
            p.Glow(16, 16, 16, Col(1, 1, 1, 0.5f));
            p.Star(16, 16, 15, 3.5f, 4, 0, Col(1, 1, 1));
            Add(out, sprites::kSparkle, p.Take());
        }
        // Car trail: two fading tyre streaks; pivot at the top so it hangs behind the car.
        {
            Painter p(96, 200);
            for (float x : {22.f, 74.f}) {
                p.RoundRect(x - 9, 0, 18, 200, 9,
                            Paint::Vertical(0, Col(1, 1, 1, 0.55f), 200, Col(1, 1, 1, 0)));
            }
            out.push_back({sprites::kCarTrail, p.Take(), kWorldPpu, {0.5f, 1}});
        }
        // Where a delivered star bunch lands (UI).
        {
            Painter p(160, 160);
            p.Glow(80, 80, 80, Col(1, 0.85f, 0.3f, 0.8f));
            for (int i = 0; i < 12; ++i) {
                const float a = float(i) * 3.14159265f / 6.f;
                p.Line({80 + 30 * std::cos(a), 80 + 30 * std::sin(a)},
                       {80 + 72 * std::cos(a), 80 + 72 * std::sin(a)}, 6, Col(1, 0.95f, 0.6f));
            }
            PaintGoldStar(p, 80, 80, 30);
            out.push_back({sprites::kStarReach, p.Take(), 1, {0.5f, 0.5f}});
        }
    });
}

}  // namespace scene::art
