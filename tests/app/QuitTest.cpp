// A quit as the window's loop makes it: the engine's quit hook, then the game's teardown, with the
// replay recorder still holding the level under way. Nothing on that way asks for a manager that
// has already gone (each such ask logs "Instance '...' already destroyed").
#include <gtest/gtest.h>

#include <string>

#include "tests/support/GameFixture.h"

namespace {

class QuitTest : public testsupport::GameFixture {
protected:
    app::GameOptions Options() override {
        app::GameOptions o = GameFixture::Options();
        o.echoLog = true;  // the teardown's lines reach stderr, after the game's own log is gone
        return o;
    }
};

TEST_F(QuitTest, AQuitAsksNoManagerForItselfOnceItHasGone) {
    for (const bool inLevel : {false, true}) {
        SCOPED_TRACE(inLevel ? "quit in a level" : "quit on the menu");
        Run("seconds 1.2");  // the reminders are written a second after the start
        if (inLevel) {
            ASSERT_EQ(Run("press PressPlay"), "ok");
            Run("seconds 6");  // the fade and the level's card, then play
            ASSERT_EQ(Get("GameplayManager.isPlaying"), "true");
        }
        testing::internal::CaptureStderr();
        engine().Shutdown();
        RestartGame();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("already destroyed"), std::string::npos) << said;
    }
}

}  // namespace
