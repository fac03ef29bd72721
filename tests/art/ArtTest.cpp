// The painted art: every sprite the scene asks for exists and shows something, world pictures
// have the size the game's layout assumes, the scrolling tiles join without a seam, and painting
// on many threads gives the same pictures as on one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/Engine.h"
#include "scene/ArtBook.h"
#include "scene/art/ArtCatalogue.h"
#include "scene/art/SpriteNames.h"
#include "scene/art/Theme.h"

namespace {

namespace sprites = scene::sprites;
namespace world = scene::theme::world;
using scene::art::PaintedSprite;
using scene::art::SpriteList;

const SpriteList& Art() {
    static const SpriteList art = scene::art::RunPaintJobs(scene::art::AllPaintJobs(), 4);
    return art;
}

const PaintedSprite& Sprite(const char* name) {
    const PaintedSprite* s = scene::art::FindPainted(Art(), name);
    if (s == nullptr) throw std::runtime_error(std::string("no sprite ") + name);
    return *s;
}

int Channel(uint32_t px, int shift) {
    return int((px >> shift) & 0xFF);
}

// Mean difference of all four channels between two rows.
double RowDifference(const engine::Bitmap& b, int y0, int y1) {
    double sum = 0;
    for (int x = 0; x < b.w; ++x) {
        for (int shift : {0, 8, 16, 24})
            sum += std::abs(Channel(b.at(x, y0), shift) - Channel(b.at(x, y1), shift));
    }
    return sum / double(b.w * 4);
}

TEST(PaintedArt, EveryNamedSpriteIsPaintedOnceAndShowsSomething) {
    std::set<std::string> names;
    for (const PaintedSprite& s : Art())
        EXPECT_TRUE(names.insert(s.name).second) << "painted twice: " << s.name;
    for (const char* name : sprites::AllSpriteNames()) {
        SCOPED_TRACE(name);
        const PaintedSprite* s = scene::art::FindPainted(Art(), name);
        ASSERT_NE(s, nullptr);
        ASSERT_GT(s->image.w, 0);
        ASSERT_EQ(s->image.rgba.size(), size_t(s->image.w) * size_t(s->image.h));
        EXPECT_GT(s->pixelsPerUnit, 0.0f);
        int visible = 0;
        for (uint32_t px : s->image.rgba) visible += (px & 0xFF) > 16;
        EXPECT_GT(visible, int(s->image.rgba.size() / 50)) << "almost fully transparent";
    }
}

TEST(PaintedArt, WorldPicturesHaveTheSizesTheLayoutAssumes) {
    struct Case {
        const char* name;
        float width, length;  // world units
    };
    const Case cases[] = {
        {sprites::PlayerCar(1), world::kCarWidth, world::kCarLength},
        {sprites::PlayerCar(10), world::kCarWidth, world::kCarLength},
        {sprites::kTrafficCars[0], world::kCarWidth, world::kCarLength},
        {sprites::kPoliceCar, world::kCarWidth, world::kCarLength},
        {sprites::kPoliceLightFrames[0], world::kCarWidth, world::kCarLength},
        {sprites::kRoadTile, world::kRoadTileWidth, world::kRoadTileLength},
        {sprites::kPropTiles[0], world::kPropTileWidth, world::kPropTileLength},
        {sprites::kPropTiles[3], world::kPropTileWidth, world::kPropTileLength},
        {sprites::kLicense, world::kLicenseWidth, world::kLicenseHeight},
        {sprites::kStar, world::kStarSize, world::kStarSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PaintedSprite& s = Sprite(c.name);
        EXPECT_NEAR(float(s.image.w) / s.pixelsPerUnit, c.width, 0.05f);
        EXPECT_NEAR(float(s.image.h) / s.pixelsPerUnit, c.length, 0.05f);
    }
}

TEST(PaintedArt, ScrollingTilesJoinWithoutASeam) {
    // The bottom row of one tile meets the top row of the next. Rows a few apart inside a tile
    // differ by their fine grain (speckles, grass) only; the joint may differ no more than that,
    // while a lane dash, kerb block or tree cut at the joint differs far more.
    std::vector<const char*> tiles = {sprites::kRoadTile};
    tiles.insert(tiles.end(), sprites::kPropTiles.begin(), sprites::kPropTiles.end());
    constexpr int kApart = 12;
    for (const char* name : tiles) {
        SCOPED_TRACE(name);
        const engine::Bitmap& b = Sprite(name).image;
        std::vector<double> apart;
        for (int y = kApart; y < b.h; ++y) apart.push_back(RowDifference(b, y - kApart, y));
        std::nth_element(apart.begin(), apart.begin() + ptrdiff_t(apart.size() / 2), apart.end());
        const double grain = apart[apart.size() / 2];
        EXPECT_LE(RowDifference(b, b.h - 1, 0), 1.25 * grain + 1);
    }
}

TEST(PaintedArt, AGameKnowsEverySizeUpFrontAndPaintsOnlyWhatIsAskedForBitForBit) {
    app::Game game;  // headless
    for (int i = 0; i < 5; ++i) game.Step();
    // The build's index gives every picture exactly as painting it now does, and a headless
    // game that only plays paints nothing at all.
    ASSERT_EQ(engine::Sprites::Count(), Art().size());
    for (engine::SpriteId id = 1; id <= Art().size(); ++id) {
        const engine::SpriteData& held = engine::Sprites::Get(id);
        const PaintedSprite& painted = Art()[id - 1];
        SCOPED_TRACE(painted.name);
        ASSERT_EQ(held.name, painted.name);
        EXPECT_EQ(held.image.w, painted.image.w);
        EXPECT_EQ(held.image.h, painted.image.h);
        EXPECT_EQ(held.pixelsPerUnit, painted.pixelsPerUnit);
        EXPECT_EQ(held.pivot, painted.pivot);
        EXPECT_FALSE(engine::Sprites::HasPixels(id));
    }
    // Asked for, a picture composed from others and a plain one come out the same to the bit;
    // what their jobs paint alongside is not held, nothing else is painted, no texture goes stale.
    const engine::SpriteId logo = engine::Sprites::Find(sprites::kLogo);
    const engine::SpriteId police = engine::Sprites::Find(sprites::kPoliceCar);
    const engine::SpriteId star = engine::Sprites::Find(sprites::kStar);
    const uint32_t version = engine::Sprites::Version(logo);
    const engine::SpriteId both[] = {logo, police};
    engine::Sprites::FetchPixels(both);
    EXPECT_TRUE(engine::Sprites::Get(logo).image.rgba == Sprite(sprites::kLogo).image.rgba);
    EXPECT_TRUE(engine::Sprites::Get(police).image.rgba == Sprite(sprites::kPoliceCar).image.rgba);
    EXPECT_FALSE(engine::Sprites::HasPixels(engine::Sprites::Find(sprites::kPoliceLightFrames[0])))
        << "painted with the police car, but not asked for";
    EXPECT_FALSE(engine::Sprites::HasPixels(star));
    EXPECT_EQ(engine::Sprites::Version(logo), version);
    // Let go of, it comes back the same.
    engine::Sprites::DropPixels(logo);
    EXPECT_FALSE(engine::Sprites::HasPixels(logo));
    EXPECT_TRUE(engine::Sprites::WithPixels(logo).image.rgba == Sprite(sprites::kLogo).image.rgba);
}

TEST(PaintedArt, TheFirstScreenListCoversTheMenuAWindowOpensOn) {
    // A window paints these while it opens; a picture the menu shows that is not listed would
    // be painted on the first frame instead.
    app::Game game;
    game.Step();
    const std::set<std::string> listed(sprites::kFirstScreen.begin(), sprites::kFirstScreen.end());
    for (const engine::DrawItem& item : engine::Engine::Require().BuildDrawList().items()) {
        if (item.kind != engine::DrawItem::Kind::Sprite || item.sprite == 0) continue;
        const std::string& name = engine::Sprites::Get(item.sprite).name;
        EXPECT_TRUE(listed.contains(name)) << name << " is on the first screen";
    }
}

TEST(PaintedArt, PicturesPaintedAheadAreTakenOnceAndMatchThePaintedOnes) {
    scene::art::ArtBook book;
    const std::vector<std::string_view> names = {sprites::kLogo, sprites::kRoadTile, sprites::kStar};
    book.PaintAhead(names);
    std::vector<engine::SpriteData> taken = book.Take(names);
    const size_t jobs = book.JobsPainted();
    for (std::string_view name : names) {
        auto it = std::find_if(taken.begin(), taken.end(), [&](const auto& s) { return s.name == name; });
        ASSERT_NE(it, taken.end()) << name;
        EXPECT_TRUE(it->image.rgba == Sprite(std::string(name).c_str()).image.rgba) << name;
    }
    // Taken, they are gone from the book: asking again paints them again, and only those jobs.
    EXPECT_EQ(book.Take(names).size(), taken.size());
    EXPECT_EQ(book.JobsPainted(), 2 * jobs);
    EXPECT_TRUE(book.Take(std::vector<std::string_view>{"no_such_sprite"}).empty());
}

TEST(PaintedArt, ManyThreadsPaintTheSamePicturesAsOne) {
    const SpriteList one = scene::art::RunPaintJobs(scene::art::AllPaintJobs(), 1);
    ASSERT_EQ(one.size(), Art().size());
    for (size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].name, Art()[i].name);
        EXPECT_TRUE(one[i].image.rgba == Art()[i].image.rgba) << one[i].name;
    }
}

}  // namespace
