// What the window shows: the portrait screen letterboxed into any window shape, a still picture
// not drawn again, the frozen frame of a pause, full screen on F11. Read back from the window's own renderer
// (SDL's offscreen video driver, so no display is needed).
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/Render.h"
#include "platform/sdl/SdlPlatform.h"
#include "tests/support/OffscreenWindow.h"

namespace {

// One pixel read back from the renderer, each channel from 0 to 255; alpha is dropped.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

constexpr engine::Color kRoad{0.2f, 0.4f, 0.8f, 1};  // the camera's background: the reference area

// Polls for the lost focus in its frame update and turns the box red in that same frame. The new
// colour also makes the picture differ from the one on screen, so the frame has something new to
// draw.
class PaintOnFocusLoss : public engine::Component {
public:
    engine::SpriteRenderer* box = nullptr;
    void Update() override {
        if (engine::Input::FocusLost() && box != nullptr) box->color = {1, 0, 0, 1};
    }
};

// Each test opens a real window through Open, runs frames with Step or WindowTick and reads the
// result back with Pixel. The scene is a flat background with one white box in the middle, so a
// single pixel is enough to tell the bar, the background and the box apart.
class WindowDraw : public ::testing::Test {
protected:
    void Open(int width, int height,
              platform::RendererChoice renderer = platform::RendererChoice::Accelerated) {
        // Comes before the game is made, because SDL picks its video driver when its video part
        // starts.
        testsupport::UseOffscreenWindow();
        app::GameOptions o;
        o.backend = app::Backend::Window;
        o.renderer = renderer;
        o.width = width;
        o.height = height;
        o.buildScene = [this](engine::Scene& s) {
            s.CreateObject("Camera").AddComponent<engine::Camera>().background = kRoad;
            engine::GameObject& box = s.CreateObject("Box");
            car = &box.AddComponent<engine::SpriteRenderer>();
            car->color = {1, 1, 1, 1};
            car->size = {2, 2};  // 200 reference pixels, in the middle of the screen
            // Stands for the game's pause card: the box turns red when the focus goes.
            box.AddComponent<PaintOnFocusLoss>().box = car;
        };
        // When a test calls Open again, the new game is built before the assignment destroys the
        // old one, so both exist for a moment.
        game = std::make_unique<app::Game>(o);
        if (game->window() == nullptr) GTEST_SKIP() << "no SDL window: " << game->error();
        // Drops what is already queued from opening the window, so the first frame answers only to
        // events that come later.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Takes window pixels counted from the top left, not reference pixels. The asked format packs
    // a pixel as 0xAARRGGBB and 4 is the row length in bytes: 0xFF3366CC comes back as 51, 102,
    // 204.
    Rgb Pixel(int x, int y) {
        SDL_Rect r{x, y, 1, 1};
        Uint32 p = 0;
        SDL_RenderReadPixels(game->window()->sdlRenderer(), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
    }
    // The exact bytes of kRoad: 0.2, 0.4 and 0.8 times 255 are 51, 102 and 204. Change both
    // together.
    static bool IsRoad(Rgb c) { return c.r == 51 && c.g == 102 && c.b == 204; }
    static bool IsBlack(Rgb c) { return c.r == 0 && c.g == 0 && c.b == 0; }
    // Wants a nearly pure red: half red over the road, about 153, 51, 102, does not pass.
    static bool IsRed(Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; }

    // Queues a window event under this window's own id, as SDL would. SDL_PushEvent copies the
    // event, so the local one may go out of scope; it takes effect at the next Step or WindowTick.
    void WindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(game->window()->sdlWindow());
        e.window.event = event;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<app::Game> game;
    // Owned by the scene, so it is good only as long as the game that built it.
    engine::SpriteRenderer* car = nullptr;
};

TEST_F(WindowDraw, AnyWindowShapeShowsTheWholePortraitScreenCentredWithBlackBars) {
    struct Case {
        int w, h;
        // A bar of -1, -1 means that no bar is expected: 540 x 960 has the shape of the 1080 x
        // 1920 reference and is filled completely.
        SDL_Point bar, inside;  // window pixels
        platform::RendererChoice renderer = platform::RendererChoice::Accelerated;
    };
    // 800 x 600: the screen is 337.5 wide from x = 231; 400 x 1000: 711 tall from y = 144.
    for (Case c : {Case{800, 600, {100, 300}, {240, 20}}, Case{400, 1000, {200, 50}, {200, 160}},
                   Case{540, 960, {-1, -1}, {5, 5}},
                   Case{800, 600, {100, 300}, {240, 20}, platform::RendererChoice::Software}}) {
        const bool software = c.renderer == platform::RendererChoice::Software;
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << (software ? ", software renderer" : ""));
        Open(c.w, c.h, c.renderer);
        if (!game) return;
        if (software) {
            EXPECT_EQ(game->window()->rendererName(), "software");
        }
        game->Step();
        if (c.bar.x >= 0) {
            EXPECT_TRUE(IsBlack(Pixel(c.bar.x, c.bar.y))) << "outside the screen is a black bar";
        }
        EXPECT_TRUE(IsRoad(Pixel(c.inside.x, c.inside.y))) << "the screen reaches its edge";
        Rgb centre = Pixel(c.w / 2, c.h / 2);
        // Red tells the box from the background here: the white box has 255, the road only 51.
        EXPECT_EQ(centre.r, 255) << "the box sits in the middle of the window";
    }
}

TEST_F(WindowDraw, AStillPictureIsNotDrawnAgainButAnyChangeIs) {
    Open(540, 960);
    if (!game) return;
    platform::SdlPlatform& w = *game->window();
    // The first frame has to be drawn; the other four find the same picture and are skipped, which
    // gives 1 and 4 below. From here on the test changes one thing before each Step, so the count
    // must grow by exactly one.
    for (int i = 0; i < 5; ++i) game->Step();
    EXPECT_EQ(w.framesPresented(), 1u);
    EXPECT_EQ(w.framesSkipped(), 4u);

    // One unit is 100 reference pixels, so 50 pixels in this half-size window: the box centre goes
    // from x = 270 to 320, which is where the blended colour is read.
    car->transform().SetPosition({1, 0, 0});
    game->Step();
    EXPECT_EQ(w.framesPresented(), 2u) << "a moved sprite is drawn";
    car->color = {1, 0, 0, 0.5f};
    game->Step();
    EXPECT_EQ(w.framesPresented(), 3u) << "a new colour is drawn";
    Rgb blended = Pixel(320, 480);
    // Half of 255 plus half of the road's 51 is about 153 for red, and half of 204 leaves about
    // 102 for blue. The limits leave room for the renderer's rounding.
    EXPECT_GT(blended.r, 120) << "half red over the road";
    EXPECT_LT(blended.b, 204);

    WindowEvent(SDL_WINDOWEVENT_EXPOSED);
    game->Step();
    EXPECT_EQ(w.framesPresented(), 4u) << "an exposed window draws again";
    SDL_SetWindowSize(w.sdlWindow(), 600, 600);
    game->Step();
    EXPECT_EQ(w.framesPresented(), 5u) << "a resized window draws again";

    // A lost graphics device takes every texture with it: the frame is drawn again from new ones.
    const Rgb before = Pixel(300, 300);
    SDL_Event reset{};
    // Nothing in the scene or the window size changes here, so the extra frame can only come from
    // this event.
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    game->Step();
    EXPECT_EQ(w.framesPresented(), 6u) << "a reset device draws again";
    const Rgb after = Pixel(300, 300);
    EXPECT_TRUE(after.r == before.r && after.g == before.g && after.b == before.b)
        << "the half red box again, from a texture made again";
}

TEST_F(WindowDraw, LeavingTheWindowShowsTheFrameInWhichTheGamePausedAndThenNothingNew) {
    Open(540, 960);
    if (!game) return;
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // WindowTick returns true when it ran a frame and false when the pause held it back.
    ASSERT_TRUE(game->WindowTick());
    EXPECT_FALSE(IsRed(Pixel(270, 480)));
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(game->WindowTick());
    EXPECT_TRUE(IsRed(Pixel(270, 480))) << "the game's answer to the lost focus is on screen";
    // Taken after the frame that turned the box red, so the two ticks below must leave the count
    // alone.
    uint64_t presented = game->window()->framesPresented();
    EXPECT_FALSE(game->WindowTick());
    EXPECT_FALSE(game->WindowTick());
    EXPECT_EQ(game->window()->framesPresented(), presented) << "a paused window draws nothing new";
    EXPECT_TRUE(IsRed(Pixel(270, 480)));
}

TEST_F(WindowDraw, F11TogglesFullScreen) {
    Open(540, 960);
    if (!game) return;
    // Sends the press and the release within one tick. The release matters for the second call,
    // whose key down must be a new press. The same event can be changed and pushed again because
    // the queue holds copies.
    auto press = [&] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(game->window()->sdlWindow());
        e.key.keysym.sym = SDLK_F11;
        e.key.state = SDL_PRESSED;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        game->WindowTick();
    };
    auto full = [&] {
        // The desktop flag contains SDL's plain full screen bit, so the test for non-zero accepts
        // either kind of full screen.
        return (SDL_GetWindowFlags(game->window()->sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    };
    press();
    EXPECT_TRUE(full());
    press();
    EXPECT_FALSE(full());
    int w = 0, h = 0;
    SDL_GetWindowSize(game->window()->sdlWindow(), &w, &h);
    EXPECT_EQ(w, 540) << "the window gets its size back";
    EXPECT_EQ(h, 960);
}

// A size change that no event tells of (full screen ending without a window manager) is laid
// out again at the next frame, not left drawn for the old size.
TEST_F(WindowDraw, ASizeChangeWithoutAnEventIsLaidOutAgain) {
    Open(540, 960);
    if (!game) return;
    game->Step();
    SDL_SetWindowSize(game->window()->sdlWindow(), 800, 600);
    // Throws away the size events SDL queued for the call above. The next Step then has only the
    // window's real size to go by, while the scene itself is unchanged.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    game->Step();
    // At 800 x 600 the scale is 600 / 1920 = 0.3125, so the screen starts at x = 231: 100 lies in
    // the bar and 240 just inside the screen.
    EXPECT_TRUE(IsBlack(Pixel(100, 300))) << "a black bar beside the screen";
    EXPECT_TRUE(IsRoad(Pixel(240, 20))) << "the screen reaches the window's top";
    EXPECT_EQ(Pixel(400, 300).r, 255) << "the box in the middle of the window";
}

}  // namespace

namespace {

TEST(WindowSize, TheDefaultWindowShrinksToADisplaySmallerThanItAndKeepsItsShape) {
    testsupport::UseOffscreenWindow();
    app::GameOptions o;
    o.backend = app::Backend::Window;
    o.width = 1080;
    o.height = 1920;  // taller than the display the offscreen driver reports
    o.fitToDisplay = true;
    app::Game game(o);
    if (game.window() == nullptr) GTEST_SKIP() << "no SDL window: " << game.error();
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    int w = 0, h = 0;
    SDL_GetWindowSize(game.window()->sdlWindow(), &w, &h);
    // The usable bounds leave out what the desktop keeps for itself, such as a task bar, so the
    // window has to fit into less than the full display.
    EXPECT_LE(h, usable.h);
    EXPECT_LT(h, 1920);
    // Whole pixels cannot always keep 0.5625 exactly, hence the tolerance; a height of 768, for
    // example, goes with a width of 432.
    EXPECT_NEAR(double(w) / h, 1080.0 / 1920.0, 0.01);
}

}  // namespace
