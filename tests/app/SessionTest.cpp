// A short session played through the real binary over a pipe, as an outside program plays it:
// the menu, Play, swipes chosen from the `traffic` reply, the level's end and its saved progress
// read back by a second process.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

const std::vector<std::string> kEnv = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
constexpr float kCarsY = -14;  // world y of the player cars

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Start(
            TWINLANE_BINARY, {"--headless", "--script", "-", "--data-dir", data.str(), "--seed", "7"}, kEnv));
    }
    // Every command of the session must be taken: an error reply fails the test where it happens.
    std::string Do(const std::string& line) {
        std::string reply = game.Ask(line);
        EXPECT_EQ(reply.rfind("error: ", 0), std::string::npos) << line << " -> " << reply;
        EXPECT_NE(reply, "<timeout>") << line;
        return reply;
    }
    bool True(const std::string& what) { return Do("get " + what) == "true"; }

    // From the `traffic` reply: the type of the nearest set still ahead of the cars (0 if none)
    // and the type of a set beside them (0 if none).
    void Road(int& ahead, int& beside) {
        static const std::regex item(R"((\d)@(-?[\d.e+-]+))");
        std::string reply = Do("traffic");
        ahead = beside = 0;
        float nearest = 1e9f;
        for (auto it = std::sregex_iterator(reply.begin(), reply.end(), item); it != std::sregex_iterator();
             ++it) {
            int type = std::stoi((*it)[1]);
            float y = std::stof((*it)[2]);
            if (y > kCarsY - 6 && y <= kCarsY + 6) beside = type;
            if (y > kCarsY + 6 && y < nearest) nearest = y, ahead = type;
        }
    }

    testsupport::TempDir data;
    testsupport::ChildProcess game;
};

TEST_F(Session, MenuPlaySwipesToALevelEndWhoseProgressTheNextRunReads) {
    Do("seconds 1");
    ASSERT_TRUE(True("MenuPanel.activeInHierarchy")) << "a first start opens on the menu";
    // Past the learning levels of the first level type, so the level is an ordinary one.
    Do("prefs set Learning1 1");
    Do("prefs set LevelPurchaseTut 1");
    ASSERT_EQ(Do("press PressPlay"), "ok");
    for (int i = 0; i < 40 && !True("GameplayManager.isPlaying"); ++i) Do("seconds 0.25");
    ASSERT_TRUE(True("GameplayManager.isPlaying")) << "Play leads to a level in play";
    EXPECT_EQ(Do("get LevelManager.levelType"), "1");

    // This level type moves the cars with left and right only: left ends in ExtremeLeft + Right
    // (lane pair 2), right in Left + ExtremeRight (pair 1). Its sets block exactly one of those.
    std::string pair = Do("get CarManager.carLaneType");
    bool swiped = false;
    int frames = 0;
    while (frames < 60 * 90 && !True("GameplayManager.levelComplete") &&
           !True("GameplayManager.levelFailed")) {
        int ahead = 0, beside = 0;
        Road(ahead, beside);
        const char* swipe = ahead == 6 ? "left" : ahead == 5 ? "right" : nullptr;
        const char* wanted = ahead == 6 ? "2" : "1";
        // Set 5 blocks pair 2 and set 6 pair 1: never move into a set still beside the cars.
        bool blocked = (beside == 5 && *wanted == '2') || (beside == 6 && *wanted == '1');
        if (swipe != nullptr && pair != wanted && !blocked) {
            ASSERT_EQ(Do(std::string("swipe ") + swipe), "ok");
            Do("frames 20");  // the lane change
            frames += 25;
            std::string now = Do("get CarManager.carLaneType");
            EXPECT_EQ(now, wanted) << "a " << swipe << " swipe moved the cars from pair " << pair;
            pair = now;
            swiped = true;
        }
        Do("frames 10");
        frames += 10;
    }
    EXPECT_TRUE(swiped);
    ASSERT_TRUE(True("GameplayManager.levelComplete")) << "the level ended without a crash";
    for (int i = 0; i < 40 && !True("NextretryButton.activeInHierarchy"); ++i) Do("seconds 0.25");
    EXPECT_TRUE(True("NextretryButton.activeInHierarchy")) << "the level-end panel offers the next level";
    EXPECT_EQ(Do("prefs get TWO_SAME_LANE_"), "2") << "a won level saves the next one";
    std::string stars = Do("prefs get CollectedStars");
    EXPECT_EQ(stars, Do("get LevelManager.TotalStarsCollected")) << "the account is saved as it reads";
    EXPECT_GT(std::stoi(stars), 0) << "the stars of the won level went into the account";
    EXPECT_EQ(Do("quit"), "ok");
    EXPECT_EQ(game.Finish(), 0);

    testsupport::ProcessResult again =
        testsupport::RunProcess(TWINLANE_BINARY, {"--headless", "--script", "-", "--data-dir", data.str()},
                                "prefs get TWO_SAME_LANE_\nprefs get CollectedStars\n", kEnv);
    EXPECT_EQ(again.out, "2\n" + stars + "\n") << "the next run goes on from the saved progress and stars";
}

}  // namespace
