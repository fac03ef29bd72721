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

TEST_F(LevelDriverTest, PlayOnAFreshStoreStartsRowOneOfTheFirstTable) {
    Run("seconds 1");
    Run("log");
    EXPECT_EQ(Run("press PressPlay"), "ok");
    Run("seconds 1");
    EXPECT_NE(Run("log").find("LEVEL : 1 CAR SPEED : 12 TIME BETWEEN : 3.45 TOTAL SET : 10"
                              "Time Offset High: 0.2Time Offset Low: -0.1"),
              std::string::npos);
    EXPECT_EQ(Get("LevelManager.currentLevel"), "1");
    EXPECT_EQ(Get("GameplayManager.interval"), "3.45");
    EXPECT_EQ(Get("GameplayManager.startError"), "");
}

}  // namespace
