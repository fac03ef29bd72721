// Composed pictures: carousel cards, shop items and road previews, the bank pack, the title logo
// and the app icon. They reuse the already painted cars, roads and stars.
#include <cmath>
#include <string>

#include "scene/art/ArtCatalogue.h"
#include "scene/art/Painter.h"
#include "scene/art/SpriteNames.h"
#include "scene/art/Theme.h"

namespace scene::art {

namespace {

const Col kInk = theme::kInk;

// The result points into the list, so the list must stay unchanged while the picture is in use. A
// name that is not there gives a shared default bitmap, static so that the reference outlives the
// call.
const engine::Bitmap& Find(const SpriteList& list, const char* name) {
    static const engine::Bitmap empty;
    const PaintedSprite* s = FindPainted(list, name);
    return s ? s->image : empty;
}

// A small road scene: road tile centred at (cx, top), `roadW` wide, with cars placed by lane.
struct MiniRoad {
    float cx, top, roadW;
    // Lanes run from 0 to 3, and 1.5 is the middle between them. With roadW 200 and cx 100 a lane
    // is 50 wide, so lane 0 is centred at 25 and lane 3 at 175.
    float laneX(int lane) const { return cx + (float(lane) - 1.5f) * roadW / 4; }
    // The road counts as 20 units wide at any pixel size, so the 3 by 5.6 unit cars keep their
    // proportion to it.
    float unit() const { return roadW / 20; }
};

void DrawCarAt(Painter& p, const engine::Bitmap& car, const MiniRoad& r, int lane, float y) {
    const float w = 3 * r.unit(), h = 5.6f * r.unit();
    p.DrawBitmap(car, r.laneX(lane) - w / 2, y - h / 2, w, h);
}

// The two points must differ, because the direction is their difference divided by their distance.
void Arrow(Painter& p, P2 from, P2 to, float width, Col c) {
    const float dx = to.x - from.x, dy = to.y - from.y, len = std::sqrt(dx * dx + dy * dy);
    const float ux = dx / len, uy = dy / len;
    const float head = width * 1.7f;
    // The shaft stops where the head begins, so its round cap hides under the head instead of
    // blunting the tip. For width 9 the head is 15.3 long and reaches 12.24 to each side.
    const P2 base{to.x - ux * head, to.y - uy * head};
    p.Line(from, base, width, c);
    p.RoundPolygon({to,
                    {base.x - uy * head * 0.8f, base.y + ux * head * 0.8f},
                    {base.x + uy * head * 0.8f, base.y - ux * head * 0.8f}},
                   2, c);
}

// The dark copy goes first, shifted and 6 wider, so it shows as rim and shadow. The head scales
// with the width: for width 9 it grows from 15.3 to 25.5 long.
void OutlinedArrow(Painter& p, P2 from, P2 to, float width, Col c) {
    Arrow(p, {from.x + 2, from.y + 3}, {to.x + 2, to.y + 3}, width + 6, kInk.Alpha(0.7f));
    Arrow(p, from, to, width, c);
}

// The player's two cars are not in the picture: the menu draws them over it and moves them.
engine::Bitmap LevelCard(const SpriteList& list, int type) {
    namespace ui = theme::ui;
    const float s = ui::kCardArtScale;
    const int w = int(ui::kCard.w * s), h = int(ui::kCard.h * s);
    Painter p(w, h);
    const theme::Rgba8 tops[5] = {theme::kBlue, theme::kGreen, theme::kOrange, theme::kPurple,
                                  theme::Hex(0x2A3570)};
    // type must be 1 to 5, as PaintCards passes it; another value would index outside the table.
    const Col top = tops[type - 1];
    const float in = 10, r = 22;
    const float cw = float(w) - 2 * in, ch = float(h) - 2 * in - 6;
    p.SoftRoundRect(in, in + 6, cw, ch, r, 8, Col(0, 0, 0, 0.4f));
    p.RoundRect(in, in, cw, ch, r, Paint::Vertical(in, top.Shade(0.2f), in + ch, top.Shade(-0.35f)));
    p.SetClipToAlpha(true);
    // Slanted stripes, 80 apart, each moving 180 to the right on its way from the bottom edge to
    // the top. They run past the sides of the face, so they are drawn while the clip is on.
    for (int i = 0; i < 6; ++i) {
        p.Line({float(i) * 80 - 60, in + ch}, {float(i) * 80 + 120, in}, 26, Col(1, 1, 1, 0.06f));
    }
    // A dark band behind the title and the description, so the white words read on every
    // card's colour, locked or not.
    p.RoundRect(in, in, cw, float(h) * ui::kCardRoadTop - in - 6, 0, Col(kInk).Alpha(0.5f));
    p.SetClipToAlpha(false);

    // The illustration sits between the title and description (top fifth) and the button band
    // (bottom fifth), so no text ever lies on it.
    const MiniRoad road{float(w) / 2, float(h) * ui::kCardRoadTop, ui::kCardRoadWidth};
    const float roadH = ui::kCardRoadLength * road.unit();
    p.SoftRoundRect(road.cx - road.roadW / 2 - 6, road.top, road.roadW + 12, roadH, 10, 6,
                    Col(0, 0, 0, 0.35f));
    p.DrawBitmap(Find(list, sprites::kRoadTile), road.cx - road.roadW / 2, road.top, road.roadW, roadH);
    p.RoundRectOutline(road.cx - road.roadW / 2, road.top, road.roadW, roadH, 4, 3, kInk);

    const engine::Bitmap& traffic = Find(list, sprites::kTrafficCars[0]);
    const engine::Bitmap& traffic2 = Find(list, sprites::kTrafficCars[2]);
    const float carY = road.top + roadH * ui::kCardCarY;
    const Col arrow = theme::kYellow;
    // The arrows tell the types apart. Type 1 sends both to the right (lane 0 to 1, 2 to 3), type
    // 2 sends them apart (1 to 0, 2 to 3) and type 4 brings them together (0 to 1, 3 to 2). Type 3
    // has traffic only, and type 5 takes the default branch with the police cars.
    switch (type) {
        case 1:
            DrawCarAt(p, traffic, road, 1, road.top + roadH * 0.25f);
            DrawCarAt(p, traffic2, road, 3, road.top + roadH * 0.25f);
            OutlinedArrow(p, {road.laneX(0) + 4, carY - 50}, {road.laneX(1) + 10, carY - 50}, 9, arrow);
            OutlinedArrow(p, {road.laneX(2) + 4, carY - 50}, {road.laneX(3) + 10, carY - 50}, 9, arrow);
            break;
        case 2:
            DrawCarAt(p, traffic, road, 0, road.top + roadH * 0.25f);
            DrawCarAt(p, traffic2, road, 3, road.top + roadH * 0.25f);
            OutlinedArrow(p, {road.laneX(1) - 6, carY - 50}, {road.laneX(0) - 10, carY - 50}, 9, arrow);
            OutlinedArrow(p, {road.laneX(2) + 6, carY - 50}, {road.laneX(3) + 10, carY - 50}, 9, arrow);
            break;
        case 3:
            DrawCarAt(p, traffic, road, 0, road.top + roadH * 0.3f);
            DrawCarAt(p, traffic2, road, 2, road.top + roadH * 0.15f);
            break;
        case 4:
            DrawCarAt(p, traffic, road, 1, road.top + roadH * 0.18f);
            DrawCarAt(p, Find(list, sprites::kTrafficCars[4]), road, 2, road.top + roadH * 0.18f);
            DrawCarAt(p, traffic2, road, 0, road.top + roadH * 0.42f);
            OutlinedArrow(p, {road.laneX(0) + 4, carY - 50}, {road.laneX(1) + 10, carY - 50}, 9, arrow);
            OutlinedArrow(p, {road.laneX(3) - 4, carY - 50}, {road.laneX(2) - 10, carY - 50}, 9, arrow);
            break;
        default: {
            const float py = road.top + roadH * 0.4f;
            p.Glow(road.laneX(1), py, 60, Col(1, 0.2f, 0.3f, 0.5f));
            p.Glow(road.laneX(2), py, 60, Col(0.2f, 0.5f, 1, 0.5f));
            // Lane 1 takes light frame 0 and lane 2 takes frame 1. The lights fill the same
            // rectangle as the car, so they must be drawn after it or the car would cover them.
            for (int lane : {1, 2}) {
                DrawCarAt(p, Find(list, sprites::kPoliceCar), road, lane, py);
                DrawCarAt(p, Find(list, sprites::kPoliceLightFrames[size_t(lane - 1)]), road, lane, py);
            }
            // Impact stars where the cars will push.
            p.Star(road.laneX(1), py + 44, 16, 7, 6, 0, Col(theme::kYellow));
            // Turned by 15 degrees, a quarter of the 60 between points, so the two stars do not
            // look like copies.
            p.Star(road.laneX(2), py + 44, 16, 7, 6, 15, Col(theme::kYellow));
            break;
        }
    }
    p.RoundRectOutline(in, in, cw, ch, r, 4, kInk);
    return p.Take();
}

// The veil repeats the numbers of LevelCard's face, a margin of 10, a height of h - 26 and a
// radius of 22, so change them together.
engine::Bitmap LockedCover() {
    namespace ui = theme::ui;
    const float s = 0.5f;
    const int w = int(ui::kCard.w * s), h = int(ui::kCard.h * s);
    Painter p(w, h);
    // Light enough that the level type's picture still shows what it is behind the lock.
    p.RoundRect(10, 10, float(w) - 20, float(h) - 26, 22, Col(kInk).Alpha(0.3f));
    p.Circle(float(w) / 2, float(h) * 0.46f, 70, Col(kInk).Alpha(0.7f));
    p.CircleOutline(float(w) / 2, float(h) * 0.46f, 70, 5, Col(1, 1, 1, 0.8f));
    DrawGlyph(p, sprites::kIconLock, float(w) / 2, float(h) * 0.46f, 96, Col(1, 1, 1), false);
    return p.Take();
}

enum class ItemState { NotBought, Bought, Selected };

engine::Bitmap ShopItem(ItemState state) {
    namespace ui = theme::ui;
    const int w = int(ui::kShopItem.w), h = int(ui::kShopItem.h);
    Painter p(w, h);
    // The face leaves a margin of 8 on each side and 6 more below for the shadow's drop, hence 16
    // and 22. RoadPreview repeats these numbers to get the same outline, so keep the two in step.
    const float in = 8, r = 28, cw = float(w) - 16, ch = float(h) - 22;
    p.SoftRoundRect(in, in + 6, cw, ch, r, 7, Col(0, 0, 0, 0.35f));
    switch (state) {
        case ItemState::NotBought:
            p.RoundRect(in, in, cw, ch, r,
                        Paint::Vertical(in, Col(theme::kGrey).Shade(0.1f), in + ch, Col(theme::kGreyDark)));
            p.RoundRectOutline(in, in, cw, ch, r, 4, kInk);
            // Below the item's name line, on the picture's corner.
            p.Circle(float(w) - 36, 96, 24, Col(kInk).Alpha(0.85f));
            DrawGlyph(p, sprites::kIconLock, float(w) - 36, 95, 30, Col(1, 1, 1), false);
            break;
        case ItemState::Bought:
            p.RoundRect(in, in, cw, ch, r,
                        Paint::Vertical(in, Col(1, 1, 1), in + ch, Col(theme::kPanelBottom)));
            p.RoundRectOutline(in, in, cw, ch, r, 8, Col(theme::kBlue));
            p.RoundRectOutline(in, in, cw, ch, r, 3, kInk);
            break;
        case ItemState::Selected:
            // This halo reaches 4 beyond the face on each side and must come before the face,
            // which covers all but its rim.
            p.SoftRoundRect(in - 4, in - 4, cw + 8, ch + 8, r, 8, Col(theme::kYellow).Alpha(0.8f));
            p.RoundRect(in, in, cw, ch, r,
                        Paint::Vertical(in, Col(theme::kGreen).Shade(0.3f), in + ch, Col(theme::kGreenDark)));
            p.RoundRectOutline(in, in, cw, ch, r, 4, kInk);
            p.Circle(float(w) - 36, 96, 24, Col(1, 1, 1));
            p.CircleOutline(float(w) - 36, 96, 24, 3, kInk);
            DrawGlyph(p, sprites::kIconCheck, float(w) - 36, 97, 32, Col(theme::kGreenDark), false);
            break;
    }
    return p.Take();
}

// road counts from 0, and PaintCards passes values below sprites::kRoadCount. The scene is painted
// as a plain rectangle on its own canvas, then laid into the rounded frame in one step.
engine::Bitmap RoadPreview(const SpriteList& list, int road) {
    namespace ui = theme::ui;
    const int w = int(ui::kShopItem.w), h = int(ui::kShopItem.h);
    Painter p(w, h);
    const float in = 8, r = 28, cw = float(w) - 16, ch = float(h) - 22;
    p.SoftRoundRect(in, in + 6, cw, ch, r, 7, Col(0, 0, 0, 0.35f));
    p.RoundRect(in, in, cw, ch, r, Col(theme::kAsphalt));
    // Scene inside the frame: road and its roadside, 27 x 24 units.
    Painter scene{int(cw), int(ch)};
    // Of 27 units across, the road takes 20 and each roadside 3.5. On a face 270 wide the road is
    // 200 wide, starts at 35, and one unit is 10.
    const float sw = cw, sh = ch, roadW = sw * 20 / 27;
    scene.DrawBitmap(Find(list, sprites::kRoadTile), (sw - roadW) / 2, 0, roadW, sh);
    scene.DrawBitmap(Find(list, sprites::kPropTiles[size_t(road)]), 0, 0, sw, sh);
    const float u = roadW / 20;
    // The last 1.5 units turn the car's centre into its left edge. On a face 270 wide that edge is
    // 135 - 30 - 15 = 90.
    scene.DrawBitmap(Find(list, sprites::PlayerCar(1)), sw / 2 - 7.5f * u * 0.4f - 1.5f * u, sh * 0.62f,
                     3 * u, 5.6f * u);
    // The asphalt face painted earlier gives the clip its rounded shape; without it the scene's
    // square corners would stick out.
    p.SetClipToAlpha(true);
    p.DrawBitmap(scene.image(), in, in, cw, ch);
    p.SetClipToAlpha(false);
    p.RoundRectOutline(in, in, cw, ch, r, 4, kInk);
    return p.Take();
}

engine::Bitmap StarBunch() {
    Painter p(240, 200);
    const P2 spots[7] = {{70, 130}, {170, 130}, {120, 140}, {95, 95}, {150, 92}, {122, 55}, {45, 160}};
    const float radii[7] = {40, 40, 46, 38, 38, 36, 26};
    // Later stars overlap earlier ones, so the order of the two tables is the stacking order, and
    // their entries must stay paired.
    for (int i = 0; i < 7; ++i) PaintGoldStar(p, spots[i].x, spots[i].y, radii[i]);
    return p.Take();
}

// The bank's star pack: a dark well on the left where the shop puts the stars and their gold
// amount, and a light face on the right for the dark offer text and the watch button.
engine::Bitmap BankPack() {
    namespace ui = theme::ui;
    const float s = 0.5f;
    const int w = int(ui::kBankPack.w * s), h = int(ui::kBankPack.h * s);
    Painter p(w, h);
    const float in = 8, r = 20, cw = float(w) - 16, ch = float(h) - 20;
    p.SoftRoundRect(in, in + 5, cw, ch, r, 6, Col(0, 0, 0, 0.35f));
    p.RoundRect(in, in, cw, ch, r, Paint::Vertical(in, Col(1, 1, 1), in + ch, Col(theme::kPanelBottom)));
    const float wellX = in + 8, wellY = in + 8, wellW = 112, wellH = ch - 16;
    p.RoundRect(wellX, wellY, wellW, wellH, 14,
                Paint::Vertical(wellY, Col(theme::kPurpleDark), wellY + wellH,
                                Col(theme::kPurpleDark).Shade(-0.25f)));
    p.SetClipToAlpha(true);
    // The radius of 70 is more than half the well's width of 56, so the glow passes the sides, but
    // there it has dropped to (1 - 56 / 70) squared, 4 percent of its strength.
    p.Glow(wellX + wellW / 2, wellY + wellH * 0.42f, 70, Col(theme::kYellow).Alpha(0.45f));
    p.SetClipToAlpha(false);
    p.RoundRectOutline(wellX, wellY, wellW, wellH, 14, 3, kInk);
    p.RoundRectOutline(in, in, cw, ch, r, 4, kInk);
    return p.Take();
}

// Block capitals made of round strokes, in a 0..1 box per letter.
void Letter(Painter& p, char c, float x, float y, float w, float h, float stroke, const Paint& paint) {
    // Scales points from the unit box to the letter's box, with y growing downwards. The stroke is
    // in pixels, is not scaled, and lies half outside the box.
    auto L = [&](std::initializer_list<P2> pts) {
        std::vector<P2> v;
        for (const P2& q : pts) v.push_back({x + q.x * w, y + q.y * h});
        p.Polyline(v, stroke, paint);
    };
    // Only the letters of the two logo words have shapes. Another character draws nothing, though
    // Word still leaves space for it.
    switch (c) {
        case 'T':
            L({{0, 0}, {1, 0}});
            L({{0.5f, 0}, {0.5f, 1}});
            break;
        case 'W':
            L({{0, 0}, {0.22f, 1}, {0.5f, 0.35f}, {0.78f, 1}, {1, 0}});
            break;
        case 'I':
            L({{0.5f, 0}, {0.5f, 1}});
            break;
        case 'N':
            L({{0, 1}, {0, 0}, {1, 1}, {1, 0}});
            break;
        case 'L':
            L({{0, 0}, {0, 1}, {1, 1}});
            break;
        case 'A':
            L({{0, 1}, {0.5f, 0}, {1, 1}});
            L({{0.24f, 0.62f}, {0.76f, 0.62f}});
            break;
        case 'E':
            L({{1, 0}, {0, 0}, {0, 1}, {1, 1}});
            L({{0, 0.5f}, {0.8f, 0.5f}});
            break;
        default:
            break;
    }
}

void Word(Painter& p, const char* text, float cx, float y, float letterW, float h, float gap, float stroke) {
    const std::string s = text;
    float total = 0;
    for (char c : s) total += (c == 'I' ? letterW * 0.2f : letterW) + gap;
    total -= gap;
    // Paints the whole word once per layer. Letter by letter, an outline would cover its
    // neighbour's fill: in the logo the outline reaches 19 from a stroke's centre line and the
    // fill 12, while the letter boxes are only 18 apart.
    auto pass = [&](float dx, float dy, float grow, const Paint& paint) {
        float x = cx - total / 2;
        for (char c : s) {
            const float lw = c == 'I' ? letterW * 0.2f : letterW;
            Letter(p, c, x + dx - (c == 'I' ? letterW * 0.4f : 0), y + dy, c == 'I' ? letterW : lw, h,
                   stroke + grow, paint);
            x += lw + gap;
        }
    };
    pass(4, 8, 14, Col(0, 0, 0, 0.35f));
    pass(0, 0, 14, kInk);
    pass(0, 0, 0, Paint::Linear({0, y}, Col(1, 0.95f, 0.55f), {0, y + h}, Col(theme::kOrange)));
    pass(-2, -3, -stroke * 0.7f, Col(1, 1, 1, 0.55f));
}

engine::Bitmap Logo(const SpriteList& list) {
    namespace ui = theme::ui;
    const int w = int(ui::kLogo.w), h = int(ui::kLogo.h);
    Painter p(w, h);
    // Road badge behind the words, tall enough that the letters' outlines stay inside it.
    const float plateY = 10, plateH = float(h) - 36;
    p.SoftRoundRect(40, plateY + 12, float(w) - 80, plateH, 60, 14, Col(0, 0, 0, 0.35f));
    p.RoundRect(40, plateY, float(w) - 80, plateH, 60,
                Paint::Vertical(plateY, Col(theme::kPurple), plateY + plateH, Col(theme::kPurpleDark)));
    p.RoundRectOutline(40, plateY, float(w) - 80, plateH, 60, 6, kInk);
    // Both words are placed from this line. Their outlines reach from mid - 145 to mid + 137,
    // which the plate has to contain.
    const float mid = plateY + plateH / 2;
    for (int i = 0; i < 7; ++i) p.RoundRect(70 + float(i) * 95, mid - 6, 50, 12, 6, Col(1, 1, 1, 0.25f));
    Word(p, "TWIN", float(w) / 2, mid - 126, 90, 96, 18, 24);
    Word(p, "LANE", float(w) / 2, mid + 22, 90, 96, 18, 24);
    const engine::Bitmap& car1 = Find(list, sprites::PlayerCar(1));
    const engine::Bitmap& car2 = Find(list, sprites::PlayerCar(1));
    p.DrawBitmap(car1, 14, float(h) / 2 - 70, 72, 134);
    p.DrawBitmap(car2, float(w) - 86, float(h) / 2 - 70, 72, 134);
    return p.Take();
}

engine::Bitmap AppIcon(const SpriteList& list) {
    Painter p(256, 256);
    p.RoundRect(8, 8, 240, 240, 56,
                Paint::Vertical(8, Col(theme::kMenuBgTop), 248, Col(theme::kMenuBgBottom)));
    p.SetClipToAlpha(true);
    // The road tile fills the full height of 256 while the face spans 8 to 248, hence the clip.
    p.DrawBitmap(Find(list, sprites::kRoadTile), 48, 0, 160, 256);
    p.SetClipToAlpha(false);
    p.DrawBitmap(Find(list, sprites::PlayerCar(1)), 66, 110, 48, 90);
    p.DrawBitmap(Find(list, sprites::PlayerCar(1)), 142, 110, 48, 90);
    PaintGoldStar(p, 128, 64, 30);
    p.RoundRectOutline(8, 8, 240, 240, 56, 6, kInk);
    return p.Take();
}

}  // namespace

// Only queues the work. Pictures built from shapes alone are plain jobs; those that reuse painted
// cars or roads are composed jobs, which RunSomePaintJobs starts once the plain ones are finished
// and joined. A composed job cannot look up what another composed job makes.
void PaintCards(PaintJobs& jobs) {
    auto add = [](SpriteList& out, const char* name, engine::Bitmap b) {
        out.push_back({name, std::move(b), 1, {0.5f, 0.5f}});
    };
    for (int t = 1; t <= 5; ++t) {
        // t and add are captured by value because the job runs after this function has returned.
        jobs.Compose([t, add](const SpriteList& painted, SpriteList& out) {
            add(out, sprites::kLevelCards[size_t(t - 1)], LevelCard(painted, t));
        });
    }
    jobs.Add([add](SpriteList& out) { add(out, sprites::kCardLocked, LockedCover()); });
    jobs.Add([add](SpriteList& out) {
        add(out, sprites::kShopItemNotBought, ShopItem(ItemState::NotBought));
        add(out, sprites::kShopItemBought, ShopItem(ItemState::Bought));
        add(out, sprites::kShopItemSelected, ShopItem(ItemState::Selected));
    });
    for (int r = 0; r < sprites::kRoadCount; ++r) {
        jobs.Compose([r, add](const SpriteList& painted, SpriteList& out) {
            add(out, sprites::kRoadPreviews[size_t(r)], RoadPreview(painted, r));
        });
    }
    jobs.Add([add](SpriteList& out) {
        add(out, sprites::kBankPack, BankPack());
        add(out, sprites::kStarBunch, StarBunch());
    });
    jobs.Compose(
        [add](const SpriteList& painted, SpriteList& out) { add(out, sprites::kLogo, Logo(painted)); });
    jobs.Compose(
        [add](const SpriteList& painted, SpriteList& out) { add(out, sprites::kAppIcon, AppIcon(painted)); });
}

}  // namespace scene::art
