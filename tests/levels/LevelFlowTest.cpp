// Level start, win, loss, streaks and the star count, on the real game scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Ui.h"
#include "game/core/GameplayManager.h"
#include "game/core/TimeManager.h"
#include "game/levels/LevelManager.h"
#include "game/player/CarManager.h"
#include "game/traffic/TrafficManager.h"
#include "game/ui/ActionManager.h"
#include "tests/levels/GameSceneFixture.h"
#include "tests/support/TempDir.h"

namespace {

// Every test here works on a complete game scene whose first frame has already run, so the level
// tables are read before a test body starts. The tests put progress into the store or set manager
// fields directly, call one step of the level flow, then move the game on by frames or seconds and
// read fields, store and log. The scene member must stay first: members are initialised in the
// order they are declared, and the Instance() calls need the managers that the scene builds.
struct LevelFlowTest : ::testing::Test {
    levelstest::GameScene game;
    GameplayManager* gameplay = GameplayManager::Instance();
    LevelManager* levels = LevelManager::Instance();
    TrafficManager* traffic = TrafficManager::Instance();
};

TEST_F(LevelFlowTest, StartingTypeOneOnAFreshStorePlaysRowOneOfTheFirstTable) {
    // Cleared so that the level line found below can only come from this start.
    engine::Log::Clear();
    gameplay->StartGame();
    game.Seconds(1);
    // The two literals join into one text with no space between them, so the log is expected to
    // read "TOTAL SET : 10Time Offset High: 0.2Time Offset Low: -0.1". A change to the spacing or
    // number format of that log line breaks this check.
    EXPECT_TRUE(
        engine::Log::Contains("LEVEL : 1 CAR SPEED : 12 TIME BETWEEN : 3.45 TOTAL SET : 10"
                              "Time Offset High: 0.2Time Offset Low: -0.1"));
    EXPECT_EQ(levels->currentLevel, 1);
    EXPECT_FLOAT_EQ(gameplay->interval, 3.45f);
    EXPECT_EQ(gameplay->startError, "");
    EXPECT_EQ(engine::Store::GetInt("LastType", 0), 1);
}

// The level is failed with 4 stars in hand and progress 6, so a save made by mistake would show as
// another progress number or as a star account that did not exist before. HasKey is stricter than
// reading the value: it would also notice a 0 being written.
TEST_F(LevelFlowTest, AFailedLevelSavesNothing) {
    engine::Store::SetInt("Learning3", 1);
    engine::Store::SetInt("SINGLE_LANE_", 6);
    levels->levelType = 3;
    levels->currentLevel = 6;
    gameplay->isPlaying = true;
    levels->star = 4;
    levels->OnLevelFail();
    // The checks wait 1.5 s so that a save made late, by a routine still running after the
    // failure, would be seen too.
    game.Seconds(1.5f);
    EXPECT_TRUE(gameplay->levelFailed);
    EXPECT_FALSE(gameplay->isPlaying);
    EXPECT_EQ(engine::Store::GetInt("SINGLE_LANE_", 0), 6);
    EXPECT_EQ(engine::Store::GetInt("Learning3", 0), 1);
    EXPECT_FALSE(engine::Store::HasKey("CollectedStars"));
}

// The second OnLevelComplete must change nothing: progress goes from 4 to 5, and a win counted
// twice would store 6. The levelCompleted flag stays up until LevelSwitch lowers it, which is what
// lets the next level be won.
TEST_F(LevelFlowTest, AWinIsDecidedOncePerLevel) {
    engine::Store::SetInt("Learning1", 1);
    engine::Store::SetInt("TWO_SAME_LANE_", 4);
    levels->levelType = 1;
    levels->currentLevel = 4;
    gameplay->isPlaying = true;
    levels->OnLevelComplete();
    levels->OnLevelComplete();
    game.Seconds(1);
    EXPECT_TRUE(gameplay->levelComplete);
    EXPECT_TRUE(gameplay->isPlaying) << "play stays set after a win until the level switch";
    EXPECT_EQ(engine::Store::GetInt("TWO_SAME_LANE_", 0), 5);
    EXPECT_TRUE(traffic->removeLicense);
    EXPECT_EQ(traffic->carRemoveWaitTime, 0);

    gameplay->LevelSwitch();
    EXPECT_FALSE(gameplay->isPlaying || gameplay->levelComplete || gameplay->levelFailed);
    EXPECT_TRUE(gameplay->reset);
    EXPECT_FALSE(levels->levelCompleted);
}

TEST_F(LevelFlowTest, AfterAWinTrafficAndClockRunOnButNothingSpawnsAndTheBackKeyIsIgnored) {
    engine::Store::SetInt("Learning3", 1);
    engine::Store::SetInt("SINGLE_LANE_", 2);
    levels->levelType = 3;
    gameplay->StartGame();
    // Objective card and the cars' drive-in, then a few sets.
    game.Seconds(8);
    ASSERT_TRUE(gameplay->isPlaying);
    ASSERT_GT(traffic->vehicleSpawnedNumber, 0);

    levels->OnLevelComplete();
    game.Frames(1);
    const int spawned = traffic->vehicleSpawnedNumber;
    const float clock = TimeManager::Instance()->GameTime();
    // The occupants drive, not their set object: follow the highest traffic car.
    engine::Ref<engine::GameObject> car;
    // The highest car has the longest way still to go down the road, so it is the one most likely
    // to be there after another second of driving. Hidden objects are passed over.
    game.engine.scene().ForEachObject([&](engine::GameObject& o) {
        if (o.tag == "Traffic" && o.shownInTree() &&
            (!car || o.transform().position().y > car.get()->transform().position().y))
            car = engine::Ref<engine::GameObject>(&o);
    });
    ASSERT_TRUE(car);
    const float carY = car.get()->transform().position().y;
    // The key is held for one frame and then released. Together with the 59 frames after it that
    // makes 60 frames, or one second, since the snapshot of spawn count, clock and car height.
    game.platform.scripted().Key(engine::KeyCode::Escape, true);
    game.Frames(1);
    game.platform.scripted().Key(engine::KeyCode::Escape, false);
    game.Frames(59);

    EXPECT_EQ(traffic->vehicleSpawnedNumber, spawned) << "no set spawns after the win";
    // The game clock gains 0.025 a frame, so 60 frames add 1.5 to it.
    EXPECT_NEAR(TimeManager::Instance()->GameTime(), clock + 60 * 0.025f, 1e-3f);
    ASSERT_TRUE(car);
    // In one second the car moves down by carSpeed units, so its old height less the speed is
    // where it should be.
    EXPECT_NEAR(car.get()->transform().position().y, carY - traffic->carSpeed, 0.05f)
        << "the traffic keeps driving";
    EXPECT_FALSE(ActionManager::Instance()->QuitPanel.get()->shownSelf()) << "the back key does nothing";
    EXPECT_TRUE(gameplay->isPlaying);
}

// The switches act at scene start, so they must be set between building the scene and its first
// frame. That is why this test makes its own scene with a beforeStart function instead of using
// the fixture, whose first frame is over by the time a test body runs.
TEST(TestSwitches, RunAtSceneStartOnlyWithTheMasterSwitch) {
    struct Case {
        const char* name;
        bool isTesting;
    };
    for (const Case c : {Case{"master switch off", false}, Case{"master switch on", true}}) {
        SCOPED_TRACE(c.name);
        levelstest::GameScene game(TWINLANE_SOURCE_ASSETS, [&] {
            for (const char* key : {"TWO_SAME_LANE_", "SINGLE_LANE_", "DEFAULTER"})
                engine::Store::SetInt(key, 9);
            for (int type = 1; type <= 4; ++type) engine::Store::SetInt("Learning" + std::to_string(type), 1);
            engine::Store::SetInt("CollectedStars", 3);
            engine::Store::SetInt("levelType2", 1);
            engine::Store::SetInt("LevelPurchaseTut", 1);
            GameplayManager& gm = *GameplayManager::Instance();
            gm.isTesting = c.isTesting;
            gm.resetLevelData = true;
            gm.levelTypeTesting = 3;
            gm.levelNumberTesting = 7;
            gm.resetStars = true;
            gm.starValue = 55;
            gm.resetLevelTypePurchase = true;
        });
        // The default of -1 tells a key that was never written from one that was reset to 0. For
        // example, only "levelType2" is filled in above, so a 0 under "levelType4" proves that the
        // reset wrote it.
        auto stored = [](const std::string& key) { return engine::Store::GetInt(key, -1); };
        if (!c.isTesting) {
            EXPECT_EQ(stored("SINGLE_LANE_"), 9);
            EXPECT_EQ(stored("Learning3"), 1);
            EXPECT_EQ(stored("CollectedStars"), 3);
            EXPECT_EQ(stored("levelType2"), 1);
            continue;
        }
        // Every level type back at level 1, the reset of type 3's progress included.
        for (const char* key :
             {"TWO_SAME_LANE_", "TWO_OPPOSITE_LANE_", "SINGLE_LANE_", "MIX_LANE_", "DEFAULTER"})
            EXPECT_EQ(stored(key), 1) << key;
        EXPECT_EQ(stored("Level_Type"), 5);
        EXPECT_EQ(stored("Learning3"), 0);
        EXPECT_EQ(stored("Learning1"), 1) << "only the tested type's learning flag is cleared";
        EXPECT_EQ(stored("CollectedStars"), 55);
        EXPECT_EQ(LevelManager::Instance()->TotalStarsCollected, 55);
        for (int type = 0; type <= 5; ++type) EXPECT_EQ(stored("levelType" + std::to_string(type)), 0);
        EXPECT_EQ(stored("LevelPurchaseTut"), 0);
    }
}

// A win needs three things together: the last set has reached the end, as many occupants have
// reached it as were spawned, and as many have passed. Each losing row breaks one of them, for
// example 19 reached out of 20 spawned. CheckPassedCar is called directly and no frame runs in
// between, so the counters are still exactly those of the row.
TEST_F(LevelFlowTest, NormalLevelIsWonWhenEveryOccupantHasReachedTheEndAndPassed) {
    struct Case {
        const char* name;
        bool lastSet;
        int reached, spawned, passed;
        bool setsLeft;
        bool won;
    };
    const Case cases[] = {
        {"all done", true, 20, 20, 20, false, true},
        {"last set not yet at the end", false, 20, 20, 20, false, false},
        {"an occupant still driving", true, 19, 20, 20, false, false},
        {"an occupant not yet passed", true, 20, 20, 19, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag stays up once a level is won, so without this the win of the first row would
        // carry over into the rows that must not win.
        levels->levelCompleted = false;
        levels->totalSetToSpawn = 10;
        traffic->vehicleSpawnedNumber = c.setsLeft ? 9 : 10;
        levels->lastSet = c.lastSet;
        levels->vehicleReached = c.reached;
        levels->totalVehicleSpawned = c.spawned;
        levels->carPassed = c.passed;
        levels->CheckPassedCar();
        EXPECT_EQ(levels->levelCompleted, c.won);
    }
}

// With progress 1 the goal is a streak of 7, with progress 2 it is 10. Each goal is tried one
// below and exactly on it: 6 and 7, then 9 and 10. The fresh store holds no "Learning2", which
// keeps level type 2 in its learning phase until the test sets it.
TEST_F(LevelFlowTest, LearningStreakGoalIsSevenThenTen) {
    levels->levelType = 2;
    struct Case {
        int progress, streak;
        bool complete;
    };
    for (const Case c : {Case{1, 6, false}, Case{1, 7, true}, Case{2, 9, false}, Case{2, 10, true}}) {
        engine::Store::SetInt("TWO_OPPOSITE_LANE_", c.progress);
        // Called before the streak is set, so that the reset cannot wipe out the value under test.
        levels->StreakReset();
        levels->levelCompleted = false;
        levels->streak = c.streak;
        levels->LearningStreak();
        EXPECT_EQ(levels->StreakCompleted(), c.complete)
            << "progress " << c.progress << " streak " << c.streak;
        EXPECT_EQ(levels->levelCompleted, c.complete);
    }
    // Outside the learning phase the streak decides nothing.
    engine::Store::SetInt("Learning2", 1);
    levels->StreakReset();
    levels->levelCompleted = false;
    levels->streak = 50;
    levels->LearningStreak();
    EXPECT_FALSE(levels->levelCompleted);
}

// Banked: the stars were written into the account before the count (on the winning frame, at an
// ad's reward), and the count only moves the labels from the total before them.
TEST_F(LevelFlowTest, StarsCountIntoTheAccountOnlyForAWonLevelOneEvery30Milliseconds) {
    struct Case {
        bool won;
        bool defaulterMissed;
        bool watchedAd;
        bool banked;
        int accountAfter;
    };
    // The account starts at 10 and the level brings 5 stars. They are added for a win, but not
    // when a defaulter was missed, unless the ad was watched. So a win ends at 15, a loss at 10,
    // and a win with a miss at 10 without the ad and 15 with it.
    const Case cases[] = {{true, false, false, false, 15},  {true, false, false, true, 15},
                          {false, false, false, false, 10}, {true, true, false, false, 10},
                          {true, true, true, false, 15},    {true, true, true, true, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "won " << c.won << " missed " << c.defaulterMissed << " ad "
                                        << c.watchedAd << " banked " << c.banked);
        levels->SetTotalStar(10);
        levels->star = 5;
        gameplay->levelComplete = c.won;
        CarManager::Instance()->defaulterMissed = c.defaulterMissed;
        if (c.banked) {
            levels->BankLevelStars();
            EXPECT_EQ(engine::Store::GetInt("CollectedStars", 0), 15) << "in the account before the count";
        }
        int completions = 0;
        // The function holds a reference to the counter of this loop turn, so the routine has to
        // finish before the turn ends. The two extra frames below see to that.
        auto done = [&] { ++completions; };
        levels->StartRoutine(c.watchedAd ? levels->AddStarOnWatchingAd(done)
                                         : levels->AddStarsToAccount(done));
        // One star at once, then one every 0.03 s, which is every second frame at 60 frames a second.
        for (int frame = 0; frame < 8; ++frame) {
            // The first star is taken inside StartRoutine, before a frame has run, so frame 0
            // already reads 4. Integer division then gives 4, 3, 3, 2, 2, 1, 1 for frames 1 to 7,
            // and the eighth step brings 0. The count runs down like this even when the account
            // gains nothing.
            EXPECT_EQ(levels->star, 4 - frame / 2) << "after " << frame << " frames";
            if (c.accountAfter == 15) {
                EXPECT_EQ(levels->TotalStarsCollected, 11 + frame / 2) << "the label counts";
            }
            game.Frames(1);
        }
        EXPECT_EQ(levels->star, 0);
        // The callback does not come with the last star but after one more wait, within the next
        // two frames.
        EXPECT_EQ(completions, 0);
        game.Frames(2);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(levels->TotalStarsCollected, c.accountAfter);
        EXPECT_EQ(engine::Store::GetInt("CollectedStars", 0), c.accountAfter) << "counted once, never twice";
    }
}

// With nothing to count the callback must run inside StartRoutine itself. No frame is stepped
// here, so a wait before the callback would leave the counter at 0.
TEST_F(LevelFlowTest, NoStarsCompleteAtOnce) {
    levels->star = 0;
    int completions = 0;
    levels->StartRoutine(levels->AddStarsToAccount([&] { ++completions; }));
    EXPECT_EQ(completions, 1);
}

TEST(LevelTableAtStartUp, ABrokenRowIsReportedAndItsLevelRefused) {
    testsupport::TempDir assets;
    // The scene reads this folder instead of the shipped assets, so the intact second table has to
    // be there as well.
    for (const char* name : {"LevelData_1.csv", "LevelData_2.csv"})
        std::filesystem::copy_file(std::filesystem::path(TWINLANE_SOURCE_ASSETS) / name, assets / name);
    {
        // Level 3 of table one gets a speed without a decimal point.
        std::ifstream in(assets / "LevelData_1.csv");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The leading newline ties the match to the start of a line, so that a level such as 13 or
        // 23 cannot match. If the shipped row no longer starts like this, find returns npos and
        // replace throws, which fails the test.
        const std::string row = "\n3,12.5,";
        text.replace(text.find(row), row.size(), "\n3,12,");
        // The stream is a temporary: it is closed at the end of this statement, so the whole text
        // is on disk before the scene opens the file.
        std::ofstream(assets / "LevelData_1.csv") << text;
    }
    levelstest::GameScene game(assets.str());
    const std::string where = (assets / "LevelData_1.csv").string() + " line 4 column \"CarSpeed\"";
    EXPECT_TRUE(engine::Log::Contains(where));

    // With the learning flag set and progress 3 stored, StartGame goes for level 3, the broken
    // row.
    engine::Store::SetInt("Learning1", 1);
    engine::Store::SetInt("TWO_SAME_LANE_", 3);
    GameplayManager::Instance()->StartGame();
    game.Seconds(1);
    EXPECT_NE(GameplayManager::Instance()->startError.find(where), std::string::npos)
        << GameplayManager::Instance()->startError;
    EXPECT_TRUE(engine::Log::Contains("not started"));
    EXPECT_FALSE(GameplayManager::Instance()->isPlaying);
    // The player is told, for a while.
    engine::GameObject* notice = game.engine.scene().Find("LevelRefusedNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(game.engine.scene().Find("levelRefusedText")->FindOwn<engine::Text>()->text,
              "Level 3 can't be loaded: its level table is broken");
    game.Seconds(5);
    EXPECT_EQ(game.engine.scene().Find("LevelRefusedNotice"), nullptr);

    // Its neighbours still play.
    engine::Store::SetInt("TWO_SAME_LANE_", 4);
    GameplayManager::Instance()->StartGame();
    game.Seconds(1);
    EXPECT_TRUE(GameplayManager::Instance()->startError.empty());
}

// Only level type 5 draws police, so a row of the second table with too few sets for that draw
// is refused there and nowhere else.
TEST(LevelTableAtStartUp, ARowTooShortForThePoliceDrawPlaysInMixLaneOnly) {
    testsupport::TempDir assets;
    for (const char* name : {"LevelData_1.csv", "LevelData_2.csv"})
        std::filesystem::copy_file(std::filesystem::path(TWINLANE_SOURCE_ASSETS) / name, assets / name);
    {
        // Level 30 gets 14 sets; the draw there may want 14 police sets and a last set.
        std::ifstream in(assets / "LevelData_2.csv");
        std::string text, line;
        while (std::getline(in, line)) {
            // Asking rfind for a match at position 0 accepts only a line that begins with "30,",
            // not one with that text further in.
            if (line.rfind("30,", 0) == 0) {
                std::vector<std::string> cells;
                std::stringstream split(line);
                for (std::string cell; std::getline(split, cell, ',');) cells.push_back(cell);
                // The fourth column holds the number of sets, which comes back as totalSetToSpawn
                // when the level plays.
                cells[3] = "14";
                line = cells[0];
                for (std::size_t i = 1; i < cells.size(); ++i) line += "," + cells[i];
            }
            text += line + "\n";
        }
        std::ofstream(assets / "LevelData_2.csv") << text;
    }
    struct Case {
        int levelType;
        const char* key;
        bool plays;
    };
    for (const Case& c : {Case{4, "MIX_LANE_", true}, Case{5, "DEFAULTER", false}}) {
        SCOPED_TRACE(c.key);
        levelstest::GameScene game(assets.str());
        // The report is written at scene start whatever level type is played later, so both cases
        // expect it, including the one that goes on to play.
        EXPECT_TRUE(engine::Log::Contains("too few for the police draw of level 30"));
        engine::Store::SetInt("Learning4", 1);
        engine::Store::SetInt(c.key, 30);
        LevelManager::Instance()->levelType = c.levelType;
        GameplayManager::Instance()->StartGame();
        bool played = false;
        // Play begins only after the objective card and the drive-in, so up to 480 frames, or 8 s,
        // are allowed. The loop stops as soon as play starts; the refused level uses all of them,
        // which shows that it does not start late either.
        for (int frame = 0; frame < 8 * 60 && !played; ++frame) {
            game.Frames(1);
            played = GameplayManager::Instance()->isPlaying;
        }
        const std::string& error = GameplayManager::Instance()->startError;
        EXPECT_EQ(played, c.plays);
        if (c.plays) {
            EXPECT_TRUE(error.empty()) << error;
            EXPECT_EQ(LevelManager::Instance()->totalSetToSpawn, 14);
        } else {
            EXPECT_NE(error.find("too few for the police draw"), std::string::npos) << error;
            EXPECT_FALSE(GameplayManager::Instance()->isPlaying);
        }
    }
}

}  // namespace
