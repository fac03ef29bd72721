// The window backend's input and pause, fed with SDL events as the operating system would send
// them (SDL's offscreen video driver, so no display is needed).
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/Game.h"
#include "engine/Engine.h"
#include "platform/sdl/SdlPlatform.h"
#include "tests/app/InputProbe.h"
#include "tests/support/OffscreenWindow.h"

namespace {

using apptest::Probe;
using engine::Vec2;

// The helpers only queue SDL events; nothing reaches the game until Step or WindowTick takes them
// in. The Probe component then records what the game side saw, and the tests compare its counts
// and positions. Tests of plain input use Step, tests of the pause use WindowTick, whose result
// tells whether a frame ran.
class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::UseOffscreenWindow();
        app::GameOptions o;
        o.backend = app::Backend::Window;
        o.width = 540;  // half the reference: window pixel (270, 480) is the screen centre
        o.height = 960;
        o.buildScene = [this](engine::Scene& s) { probe = &s.CreateObject("Probe").AddComponent<Probe>(); };
        game = std::make_unique<app::Game>(o);
        // A skip in SetUp keeps the test body from running, so the tests can use the window
        // without checking for it.
        if (game->window() == nullptr) GTEST_SKIP() << "no SDL window: " << game->error();
        windowId = SDL_GetWindowID(game->window()->sdlWindow());
        // Clears the events left from opening the window; a focus or window event among them could
        // disturb the pause tests.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Motion and button events keep their position in different members of the SDL_Event union, so
    // each kind is filled in separately. The `which` value names the device: SDL_TOUCH_MOUSEID
    // marks a mouse event that SDL made from a touch.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = windowId;
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = windowId;
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1 with y down, unlike the
    // pixels of a mouse event. The id tells one finger from another.
    void Finger(Uint32 type, float x, float y, SDL_FingerID id = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // A repeat is a further SDL_KEYDOWN with the repeat field set, as SDL sends for a key held
    // down.
    void KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = windowId;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    // Read before and after a tick to prove that no frame ran in between.
    int Frame() { return int(game->engine().frameCount()); }

    std::unique_ptr<app::Game> game;
    // Set by the buildScene function and owned by the scene, so it must not outlive the game.
    Probe* probe = nullptr;
    Uint32 windowId = 0;
};

TEST_F(WindowInput, MouseLandsOnTheReferenceScreenWithYUp) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    game->Step();
    // Twice the window pixel with y turned over: x = 100 * 2 = 200, y = (960 - 200) * 2 = 1520.
    EXPECT_EQ(probe->mouseDownAt, (Vec2{200, 1520}));
    Mouse(SDL_MOUSEBUTTONUP, 270, 480);
    game->Step();
    EXPECT_EQ(probe->mouseUpAt, (Vec2{540, 960}));
}

TEST_F(WindowInput, AFlickWithinOneFrameStillShowsItsPressMovesAndRelease) {
    Mouse(SDL_MOUSEMOTION, 270, 480);
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    Mouse(SDL_MOUSEMOTION, 300, 480);
    Mouse(SDL_MOUSEMOTION, 330, 480);
    Mouse(SDL_MOUSEBUTTONUP, 330, 480);
    // All five events wait in the queue at the first Step. The further steps leave room for
    // spreading them over several frames, as the press and the release must show up in different
    // ones.
    for (int i = 0; i < 6; ++i) game->Step();
    EXPECT_EQ(probe->mouseDownAt, (Vec2{540, 960})) << "the press keeps its own position";
    EXPECT_EQ(probe->mouseUpAt, (Vec2{660, 960}));
    EXPECT_LT(probe->mouseDownFrame, probe->mouseUpFrame);
    EXPECT_GE(probe->moves, 1) << "a frame shows the button held at the moved position";
}

TEST_F(WindowInput, FingersAreTouchesAndTheirMouseCopiesAreIgnored) {
    Finger(SDL_FINGERDOWN, 0.5f, 0.25f);
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID);  // SDL's copy of the same touch
    game->Step();
    EXPECT_EQ(probe->touchBegins, 1);
    // Half of 1080 is 540, and a quarter down from the top is 0.75 * 1920 = 1440 with y up.
    EXPECT_EQ(probe->touchBeganAt, (Vec2{540, 1440}));
    EXPECT_EQ(probe->mouseDowns, 0);
    Finger(SDL_FINGERUP, 0.5f, 0.25f);
    Mouse(SDL_MOUSEBUTTONUP, 270, 240, SDL_TOUCH_MOUSEID);
    game->Step();
    Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 8);  // a new finger after the first one left
    game->Step();
    EXPECT_EQ(probe->touchBegins, 2);
    EXPECT_EQ(probe->mouseDowns, 0);
}

TEST_F(WindowInput, BackKeyIsEscapeAndKeyRepeatsAreNotNewPresses) {
    KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK);
    game->Step();
    // The release of Back and the press of Escape arrive together. Both are the same key to the
    // game, and the second press must still count although the release came in the same frame.
    KeyEvent(SDL_KEYUP, SDLK_AC_BACK);
    KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE);
    game->Step();
    EXPECT_EQ(probe->escapeDowns, 2);
    KeyEvent(SDL_KEYDOWN, SDLK_LEFT);
    game->Step();
    KeyEvent(SDL_KEYDOWN, SDLK_LEFT, true);
    KeyEvent(SDL_KEYDOWN, SDLK_LEFT, true);
    game->Step();
    EXPECT_EQ(probe->leftDowns, 1);
}

TEST_F(WindowInput, TabShiftTabEnterAndSpaceReachTheGame) {
    // Press and release get a frame each, so a following tap of the same key is a new press.
    auto tap = [this](SDL_Keycode key) {
        KeyEvent(SDL_KEYDOWN, key);
        game->Step();
        KeyEvent(SDL_KEYUP, key);
        game->Step();
    };
    tap(SDLK_TAB);
    for (SDL_Keycode shift : {SDLK_LSHIFT, SDLK_RSHIFT}) {
        // No Step follows the shift press, so shift and Tab reach the game in the same frame and
        // the Tab must already count as shifted.
        KeyEvent(SDL_KEYDOWN, shift);
        tap(SDLK_TAB);
        KeyEvent(SDL_KEYUP, shift);
        game->Step();
    }
    tap(SDLK_TAB);  // the shift is up again
    tap(SDLK_RETURN);
    tap(SDLK_KP_ENTER);
    tap(SDLK_SPACE);
    // Shifted Tabs are counted apart: the first and the last tap make 2 plain ones, the left and
    // the right shift 2 shifted ones. Return and the keypad's Enter count as one key.
    EXPECT_EQ(probe->tabs, 2);
    EXPECT_EQ(probe->shiftTabs, 2);
    EXPECT_EQ(probe->enters, 2);
    EXPECT_EQ(probe->spaces, 1);
}

TEST_F(WindowInput, LosingFocusTellsTheGameInOneFrameThenFreezesUntilATapThatTheGameSees) {
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(game->WindowTick());
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 480);  // held when the focus goes
    ASSERT_TRUE(game->WindowTick());
    // The button is still down at this point, so a focus loss that did not let it go would add one
    // more held frame.
    const int heldBefore = probe->mouseHeldFrames;
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(game->WindowTick()) << "one frame tells the game, which puts up its card";
    EXPECT_EQ(probe->focusLosts, 1);
    EXPECT_EQ(probe->mouseHeldFrames, heldBefore) << "what was held when focus went is let go";
    const int frozenAt = Frame();
    EXPECT_FALSE(game->WindowTick());
    EXPECT_FALSE(game->WindowTick());
    EXPECT_TRUE(game->window()->paused());
    EXPECT_EQ(Frame(), frozenAt) << "then no frame runs";

    Mouse(SDL_MOUSEBUTTONUP, 270, 480);    // not a wake-up
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 480);  // the tap that wakes the window
    // Both events are taken in one tick: the release leaves the window paused, the press wakes it
    // and is passed on. It is the second press of the test, after the one before the focus went.
    EXPECT_TRUE(game->WindowTick());
    EXPECT_FALSE(game->window()->paused());
    EXPECT_EQ(probe->mouseDowns, 2) << "the waking tap reaches the game's card";
    EXPECT_EQ(probe->focusLosts, 1);
}

TEST_F(WindowInput, ANewWindowThatX11HidesWhileMappingItStartsPlaying) {
    // The order an X server sends for a new window, before the player ever used it.
    for (Uint8 event :
         {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_EXPOSED})
        Window(event);
    // The window has not had the focus yet, so the HIDDEN in the middle of the list must not pause
    // it.
    EXPECT_TRUE(game->WindowTick());
    EXPECT_FALSE(game->window()->paused());
    // The focus marks the window as in use; the same HIDDEN event now pauses it.
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Window(SDL_WINDOWEVENT_HIDDEN);
    EXPECT_TRUE(game->WindowTick()) << "the frame that tells the game";
    EXPECT_FALSE(game->WindowTick()) << "hiding a window in use pauses it";
}

TEST_F(WindowInput, GoingToTheBackgroundPausesAndAKeyResumes) {
    // Each event is tried by itself, so either one alone must pause the game. The counts go on
    // from one round to the next, which is why they are compared with values read just before.
    for (Uint32 type : {Uint32(SDL_APP_WILLENTERBACKGROUND), Uint32(SDL_APP_DIDENTERBACKGROUND)}) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
        const int told = probe->focusLosts;
        EXPECT_TRUE(game->WindowTick()) << "the frame that tells the game";
        EXPECT_EQ(probe->focusLosts, told + 1);
        EXPECT_FALSE(game->WindowTick());
        EXPECT_TRUE(game->window()->paused());
        const int lefts = probe->leftDowns;
        KeyEvent(SDL_KEYDOWN, SDLK_LEFT);
        EXPECT_TRUE(game->WindowTick());
        EXPECT_EQ(probe->leftDowns, lefts + 1) << "the waking key reaches the game";
        // Stays queued until the next tick. Without this release the next round would press a key
        // that is already down.
        KeyEvent(SDL_KEYUP, SDLK_LEFT);
    }
    Window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(game->WindowTick());
    EXPECT_FALSE(game->WindowTick());
}

}  // namespace
