// Game controllers in the real window, through SDL's virtual joystick: plugged in while the game
// runs, the D-pad and the left stick move once per push (no repeat while held), A, B and Start
// are buttons of their own, and each direction, B and Start also read as their keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/Game.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "platform/sdl/SdlPlatform.h"
#include "tests/support/OffscreenWindow.h"

namespace {

using engine::KeyCode;
using engine::PadButton;

// Counts what the game's behaviours see of the controller.
class PadProbe : public engine::Component {
public:
    int pressed[int(PadButton::Count)] = {};
    int leftKeys = 0, escapeKeys = 0, pauseKeys = 0;
    void Update() override {
        for (int b = 0; b < int(PadButton::Count); ++b) pressed[b] += engine::Input::PadPressed(PadButton(b));
        leftKeys += engine::Input::KeyPressed(KeyCode::LeftArrow);
        escapeKeys += engine::Input::KeyPressed(KeyCode::Escape);
        pauseKeys += engine::Input::KeyPressed(KeyCode::P);
    }
    int count(PadButton b) const { return pressed[int(b)]; }
};

class WindowPad : public ::testing::Test {
protected:
    void SetUp() override {
        // The offscreen window never has the focus, and SDL keeps controller events from windows
        // without it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        testsupport::UseOffscreenWindow();
        app::GameOptions o;
        o.backend = app::Backend::Window;
        o.buildScene = [this](engine::Scene& s) {
            probe = &s.CreateObject("Probe").AddComponent<PadProbe>();
        };
        game = std::make_unique<app::Game>(o);
        if (game->window() == nullptr) GTEST_SKIP() << "no SDL window: " << game->error();
        Frames(2);
        // Plugged in after the game started, as a player would.
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        Frames(2);
        ASSERT_EQ(game->window()->controllersConnected(), 1);
    }
    void TearDown() override {
        if (joystick) {
            int index = -1;
            for (int i = 0; i < SDL_NumJoysticks(); ++i)
                if (SDL_JoystickIsVirtual(i)) index = i;
            SDL_JoystickClose(joystick);
            if (index >= 0) SDL_JoystickDetachVirtual(index);
        }
        game.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->Step();
    }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
        Frames(2);
    }
    void StickX(Sint16 x) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, x);
        Frames(2);
    }

    std::unique_ptr<app::Game> game;
    PadProbe* probe = nullptr;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(WindowPad, ButtonsAndTheirKeys) {
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Button(SDL_CONTROLLER_BUTTON_A, false);
    Button(SDL_CONTROLLER_BUTTON_B, true);
    Button(SDL_CONTROLLER_BUTTON_B, false);
    Button(SDL_CONTROLLER_BUTTON_START, true);
    Button(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_EQ(probe->count(PadButton::A), 1);
    EXPECT_EQ(probe->count(PadButton::B), 1);
    EXPECT_EQ(probe->count(PadButton::Start), 1);
    EXPECT_EQ(probe->escapeKeys, 1) << "B is the back key";
    EXPECT_EQ(probe->pauseKeys, 1) << "Start is the pause key";
}

TEST_F(WindowPad, TheDpadAndTheStickMoveOncePerPush) {
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Frames(30);  // held: no repeat
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_EQ(probe->count(PadButton::Left), 1);
    EXPECT_EQ(probe->leftKeys, 1);

    StickX(-12000);  // not past the push threshold
    EXPECT_EQ(probe->count(PadButton::Left), 1);
    StickX(-30000);  // pushed
    StickX(-32767);  // further, held
    StickX(-15000);  // eased back, still above the release point
    StickX(-30000);
    EXPECT_EQ(probe->count(PadButton::Left), 2);
    StickX(0);  // back to the middle
    StickX(-30000);
    StickX(0);
    EXPECT_EQ(probe->count(PadButton::Left), 3);
    StickX(30000);
    StickX(0);
    EXPECT_EQ(probe->count(PadButton::Right), 1);
    EXPECT_EQ(probe->leftKeys, 3);
}

TEST_F(WindowPad, UnpluggingLetsTheGameGoOn) {
    Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    int index = -1;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickIsVirtual(i)) index = i;
    ASSERT_GE(index, 0);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(index);
    Frames(3);
    EXPECT_EQ(game->window()->controllersConnected(), 0);
    EXPECT_EQ(probe->count(PadButton::Up), 1);
}

}  // namespace
