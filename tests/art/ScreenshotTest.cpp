// What the player sees, read back from the driver's screenshots at set moments: each screen is
// drawn (not blank, many colours) and its main panel covers the part of the screen it should.
// Checks are by region and colour family, not pixel-exact, so the art can change freely.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/support/GameFixture.h"

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool Light() const { return r > 200 && g > 200 && b > 200; }
    bool Asphalt() const { return r < 100 && g < 100 && b < 110 && std::abs(r - g) < 20; }
    bool Bluish() const { return b > r + 40 && b > g; }
};

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
    Rgb At(int x, int y) const {
        const uint32_t p = argb[size_t(y) * size_t(w) + size_t(x)];
        return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
    }
    // Share of the pixels of a rectangle (reference pixels) that pass `test`.
    template <class Test>
    double Share(int x0, int y0, int x1, int y1, Test test) const {
        int hits = 0, all = 0;
        for (int y = y0; y < y1; y += 4) {
            for (int x = x0; x < x1; x += 4, ++all) hits += test(At(x, y));
        }
        return all ? double(hits) / all : 0;
    }
    size_t Colours() const {
        std::set<uint32_t> seen;
        for (size_t i = 0; i < argb.size(); i += 7) seen.insert(argb[i] & 0xF8F8F8u);
        return seen.size();
    }
};

class Screenshots : public testsupport::GameFixture {
protected:
    Picture Shot(const std::string& name) {
        const std::string file = (dataDir() / (name + ".png")).string();
        EXPECT_EQ(Run("screenshot " + file), "ok");
        Picture pic;
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (loaded == nullptr) {
            ADD_FAILURE() << "cannot read " << file << ": " << IMG_GetError();
            return pic;
        }
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        pic.w = argb->w;
        pic.h = argb->h;
        pic.argb.resize(size_t(pic.w) * size_t(pic.h));
        for (int y = 0; y < pic.h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                ptrdiff_t(y) * argb->pitch);
            std::copy(row, row + pic.w, pic.argb.begin() + ptrdiff_t(y) * pic.w);
        }
        SDL_FreeSurface(argb);
        return pic;
    }
};

TEST_F(Screenshots, MenuShowsTheCarouselCardOnTheBackdrop) {
    Run("seconds 2");
    const Picture menu = Shot("menu");
    ASSERT_EQ(menu.w, 1080);
    ASSERT_EQ(menu.h, 1920);
    EXPECT_GT(menu.Colours(), 300u);
    // The first card (blue) fills the middle of the screen, around its road picture.
    EXPECT_GT(menu.Share(260, 700, 350, 1300, [](Rgb c) { return c.Bluish(); }), 0.6);
    EXPECT_GT(menu.Share(730, 700, 820, 1300, [](Rgb c) { return c.Bluish(); }), 0.6);
}

TEST_F(Screenshots, LevelShowsTheRoadWithTrafficThenTheLevelEndPanelAfterACrash) {
    Run("prefs set Learning1 1");  // the learning levels done: a normal level with traffic
    Run("seconds 2");
    ASSERT_EQ(Run("press PressPlay"), "ok");
    // The objective card, light, over the road once the cover has faded.
    Run("seconds 2");
    const Picture objective = Shot("objective");
    EXPECT_GT(objective.Share(200, 640, 880, 840, [](Rgb c) { return c.Light(); }), 0.6);

    // Play with traffic on the road: asphalt down the middle, cars on it.
    for (int i = 0; i < 40 && Run("traffic") == "[]"; ++i) Run("seconds 0.5");
    Run("seconds 1");
    ASSERT_NE(Run("traffic"), "[]");
    const Picture play = Shot("play");
    EXPECT_GT(play.Colours(), 300u);
    EXPECT_GT(play.Share(200, 400, 880, 1800, [](Rgb c) { return c.Asphalt(); }), 0.5);
    EXPECT_LT(play.Share(200, 700, 880, 1300, [](Rgb c) { return c.Light(); }), 0.1);

    // Nobody steers: the first set that blocks a car ends the level; the panel covers the middle.
    for (int i = 0; i < 120 && Get("GameplayManager.isPlaying") == "true"; ++i) Run("seconds 0.25");
    ASSERT_NE(Get("GameplayManager.isPlaying"), "true");
    Run("seconds 2");
    const Picture end = Shot("level_end");
    EXPECT_GT(end.Share(200, 700, 880, 1300, [](Rgb c) { return c.Light(); }), 0.5);
}

TEST_F(Screenshots, ShopSheetIsLightWithItsBlueHeader) {
    Run("seconds 2");
    ASSERT_EQ(Run("press OnPressStore"), "ok");
    Run("seconds 1.5");
    ASSERT_EQ(Run("press OpenCarShop"), "ok");
    Run("seconds 1");
    const Picture shop = Shot("shop");
    EXPECT_GT(shop.Share(100, 1300, 980, 1700, [](Rgb c) { return c.Light(); }), 0.5);
    EXPECT_GT(shop.Share(200, 160, 880, 240, [](Rgb c) { return c.Bluish(); }), 0.3);
}

}  // namespace
