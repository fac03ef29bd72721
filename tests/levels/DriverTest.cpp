// What the automation driver sees of the level state on a fresh data folder.
#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"

namespace {

class LevelDriverTest : public testsupport::GameFixture {};

TEST_F(LevelDriverTest, MenuOfAFreshStartHasNoLevelLoadedAndAStillClock) {
    EXPECT_EQ(Get("LevelManager.levelType"), "1");
    EXPECT_EQ(Get("GameplayManager.interval"), "0");
    EXPECT_EQ(Run("seconds 2"), "ok");
    EXPECT_EQ(Get("TimeManager.gameTime"), "0");
    EXPECT_EQ(Get("GameplayManager.isPlaying"), "false");
    EXPECT_EQ(Get("LevelManager.currentLevel"), "0");
}

}  // namespace
