// The car pair: placement per level type, the move from every lane pair, refused directions,
// the hint wait and the car choice.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/Prefs.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelManager.h"
#include "game/player/CarController.h"
#include "game/player/CarManager.h"
#include "game/player/TouchScript.h"
#include "scene/WorldLayout.h"
#include "scene/art/SpriteNames.h"
#include "tests/player/LanePairs.h"
#include "tests/player/PlayerSceneFixture.h"

namespace {

using LaneType = CarManager::CarLaneType;
namespace L = scene::layout;

using playertest::Lanes;
using playertest::LanesOf;
// Lanes are numbered 0 to 3 from left to right, and that number is the index into this table.
// Place turns a number into an x position and LaneAt turns it back, so the order must not change.
constexpr std::array<float, 4> kLaneX = {L::kLaneExtremeLeftX, L::kLaneLeftX, L::kLaneRightX,
                                         L::kLaneExtremeRightX};

enum class Dir { Right, Left, Up, Down };
constexpr std::array<Dir, 4> kDirs = {Dir::Right, Dir::Left, Dir::Up, Dir::Down};
const char* Name(Dir d) {
    switch (d) {
        case Dir::Right:
            return "right";
        case Dir::Left:
            return "left";
        case Dir::Up:
            return "up";
        case Dir::Down:
            return "down";
    }
    // Reached only by a value outside the four directions.
    return "?";
}

// The tests call the control step themselves and read the lanes in two ways. FlagLanes takes them
// from the controllers' flags, which change as soon as a move is accepted; DrawnLanes takes them
// from the x positions, which get there only when the slide is over. The cars pointer is null
// until Spawn has run, so Spawn comes before all other helpers.
class CarPairTest : public ::testing::Test {
protected:
    playertest::PlayerSceneFixture game;
    CarManager* cars = nullptr;

    // The order matters. The level type is set first because it decides the lanes and the hitter
    // flag of the new cars, and the holder is moved before GetLanePoints because the lane points
    // take their height from where the cars are. Control is switched on by hand since the
    // drive-in, which normally does it, is skipped.
    void Spawn(int levelType) {
        LevelManager::Instance()->levelType = levelType;
        cars = CarManager::Instance();
        cars->PlayerSpawn();
        // Play happens with the holder on the cars' line.
        cars->transform().SetPosition(cars->EndToEndPos->transform().position());
        cars->GetLanePoints();
        cars->canControlCar = true;
    }

    CarController& LeftCar() { return *cars->leftCarContoller; }
    CarController& RightCar() { return *cars->rightCarController; }

    // The left car can only be in lane 0 or 1 and the right car in 2 or 3. A car with neither flag
    // gives -1, which matches no expected pair.
    Lanes FlagLanes() {
        const int left = LeftCar().atExtremeLeft ? 0 : (LeftCar().atLeft ? 1 : -1);
        const int right = RightCar().atRight ? 2 : (RightCar().atExtremeRight ? 3 : -1);
        return {left, right};
    }

    // A car still between two lanes gives -1, so a slide that has not finished fails the
    // comparison.
    int LaneAt(float x) {
        for (int i = 0; i < 4; ++i)
            if (std::abs(kLaneX[i] - x) < 0.01f) return i;
        return -1;
    }
    Lanes DrawnLanes() {
        return {LaneAt(cars->leftCar->transform().position().x),
                LaneAt(cars->rightCar->transform().position().x)};
    }

    // A pair is held in three places that must agree: the controllers' flags, the cars' x
    // positions and carLaneType. The arguments of CarPosition are right, left, extreme left and
    // extreme right. Type1, lanes 1 and 3, therefore gives the left car its second argument and
    // the right car its fourth.
    void Place(LaneType pair) {
        const Lanes lanes = LanesOf(pair);
        LeftCar().CarPosition(false, lanes.left == 1, lanes.left == 0, false);
        RightCar().CarPosition(lanes.right == 2, false, false, lanes.right == 3);
        for (auto [car, lane] :
             {std::pair{cars->leftCar.get(), lanes.left}, {cars->rightCar.get(), lanes.right}}) {
            engine::Vec3 p = car->transform().position();
            p.x = kLaneX[lane];
            car->transform().SetPosition(p);
        }
        cars->carLaneType = pair;
    }

    // The swipe flag is raised as TouchScript would raise it, then the control runs as the
    // game's late step would run it in the same frame.
    void Swipe(Dir d) {
        TouchScript* touch = TouchScript::Instance();
        // All four flags are written each time, so that a direction left from an earlier swipe
        // cannot mix with the new one.
        touch->swipeRight = d == Dir::Right;
        touch->swipeLeft = d == Dir::Left;
        touch->swipeUp = d == Dir::Up;
        touch->swipeDown = d == Dir::Down;
        cars->Control();
    }

    void NoSwipe() {
        TouchScript* touch = TouchScript::Instance();
        touch->swipeRight = touch->swipeLeft = touch->swipeUp = touch->swipeDown = false;
        cars->Control();
    }

    // A running total since the scene began, so a test has to compare the counts before and after
    // a move.
    int LaneSounds() { return game.OneShotsOf(AudioManager::Instance()->carSwitchLane); }
};

struct Placement {
    int levelType;
    Lanes lanes;
    LaneType pair;
    bool hitters;
};

TEST_F(CarPairTest, SpawnPlacesThePairForEachLevelType) {
    // Lanes are given as left car, then right car. Types 2 and 5 start in the same lanes and
    // differ only in the hitter flag.
    const Placement table[] = {
        {1, {1, 3}, LaneType::Type1, false}, {2, {1, 2}, LaneType::Type4, false},
        {3, {0, 2}, LaneType::Type2, false}, {4, {0, 3}, LaneType::Type3, false},
        {5, {1, 2}, LaneType::Type4, true},
    };
    for (const Placement& row : table) {
        SCOPED_TRACE("level type " + std::to_string(row.levelType));
        Spawn(row.levelType);
        EXPECT_EQ(FlagLanes(), row.lanes);
        EXPECT_EQ(DrawnLanes(), row.lanes);
        EXPECT_EQ(cars->leftCar->name, "Left Car");
        EXPECT_EQ(cars->rightCar->name, "Right Car");
        EXPECT_TRUE(LeftCar().LeftCar);
        EXPECT_FALSE(LeftCar().RightCar);
        EXPECT_EQ(LeftCar().isHitter, row.hitters);
        EXPECT_EQ(RightCar().isHitter, row.hitters);
        EXPECT_FALSE(LeftCar().carTrail->shownSelf()) << "trails stay hidden until the cars are in place";
        // The first control brings the lane pair up to date with the flags.
        NoSwipe();
        EXPECT_EQ(cars->carLaneType, row.pair);

        // Next level: the old cars go, fresh ones come.
        engine::StartRoutine(cars->owner(), cars->RestartLevel());
        EXPECT_FALSE(cars->leftCar) << "the cars count as missing at once";
        // Gives the restart routine time to finish, so that the next row spawns into a cleared
        // scene with the holder back at its start.
        game.Seconds(0.3f);
        EXPECT_FALSE(cars->defaulterMissed);
        EXPECT_FLOAT_EQ(cars->transform().position().y, L::kPlayerSpawnY) << "holder back at its start";
    }
}

TEST_F(CarPairTest, EverySwipeFromEveryLanePair) {
    for (int levelType = 1; levelType <= 5; ++levelType) {
        Spawn(levelType);
        for (LaneType start : {LaneType::Type1, LaneType::Type2, LaneType::Type3, LaneType::Type4}) {
            for (Dir dir : kDirs) {
                SCOPED_TRACE("level type " + std::to_string(levelType) + ", from Type" +
                             std::to_string(static_cast<int>(start)) + ", swipe " + Name(dir));
                Place(start);
                game.Frames(1);
                // Level type 1 takes only left and right, level type 2 only up and down, and the
                // others take all four.
                const bool refused = (levelType == 1 && (dir == Dir::Up || dir == Dir::Down)) ||
                                     (levelType == 2 && (dir == Dir::Left || dir == Dir::Right));
                // The target depends on the swipe alone, not on the pair the cars start from:
                // right leads to lanes 1 and 3, left to 0 and 2, up to 0 and 3, down to 1 and 2.
                const LaneType target = dir == Dir::Right  ? LaneType::Type1
                                        : dir == Dir::Left ? LaneType::Type2
                                        : dir == Dir::Up   ? LaneType::Type3
                                                           : LaneType::Type4;
                const LaneType expected = refused ? start : target;
                const Lanes from = LanesOf(start), to = LanesOf(expected);
                // Counts the cars that change lane. From lanes 1 and 3, a left swipe to 0 and 2
                // moves both, an up swipe to 0 and 3 moves only the left car, and a right swipe
                // moves none. Sounds and tilts must follow this count, so a swipe to the pair
                // already held stays silent.
                const int movers = (from.left != to.left) + (from.right != to.right);

                const int soundsBefore = LaneSounds();
                Swipe(dir);
                EXPECT_EQ(cars->carLaneType, expected);
                EXPECT_EQ(FlagLanes(), to) << "flags change as the slide starts";
                EXPECT_EQ(LaneSounds() - soundsBefore, movers) << "one lane sound per moving car";
                EXPECT_EQ(engine::Tweens::IsAnimating(*cars->leftCar), from.left != to.left) << "left tilt";
                EXPECT_EQ(engine::Tweens::IsAnimating(*cars->rightCar), from.right != to.right)
                    << "right tilt";
                // The request must be used up within the same control step, for a refused swipe as
                // well, or it would act on a later frame.
                EXPECT_FALSE(cars->moveRight || cars->moveLeft || cars->spread || cars->closer);

                game.Seconds(0.5f);
                EXPECT_EQ(DrawnLanes(), to);
                EXPECT_FLOAT_EQ(cars->leftCar->transform().rotation().z, 0.0f) << "tilt goes back to 0";
            }
        }
    }
}

// Level type 2 refuses right. The refusal must also drop the left request that was waiting, which
// would otherwise lead to Type2.
TEST_F(CarPairTest, RefusedDirectionCancelsAPendingRequest) {
    Spawn(2);
    Place(LaneType::Type1);
    cars->moveLeft = true;  // left over from a frame in which the hint held it back
    Swipe(Dir::Right);
    EXPECT_FALSE(cars->moveLeft);
    EXPECT_EQ(cars->carLaneType, LaneType::Type1);
}

TEST_F(CarPairTest, HintWaitsForTheRightMove) {
    // First learning level of SINGLE_LANE_: the hand shows for a set in "Right" (set type 3)
    // while the cars cover "Left" and "ExtremeRight".
    engine::Store::DeleteKey("Learning3");
    Spawn(3);
    LevelManager::Instance()->currentLevel = 1;
    GameplayManager* gameplay = GameplayManager::Instance();
    // Everything below depends on the tutorial being active, so the test stops here if it is not.
    ASSERT_TRUE(gameplay->ShowTutorial());
    Place(LaneType::Type1);
    // No set is driven up in this test, so the nearest set and the paused hint are put in place by
    // hand.
    cars->nearestCarType = 3;
    cars->correctMove = false;
    gameplay->activateHelper = true;
    gameplay->gamePaused = true;

    Swipe(Dir::Up);  // leads to Type3, which leaves "Right" empty
    EXPECT_EQ(cars->carLaneType, LaneType::Type1);
    EXPECT_EQ(FlagLanes(), (Lanes{1, 3}));
    EXPECT_TRUE(gameplay->activateHelper);
    EXPECT_TRUE(gameplay->gamePaused);
    EXPECT_TRUE(cars->spread) << "the wrong move stays pending";

    // Left leads to lanes 0 and 2, which covers "Right". The move is accepted although the wrong
    // one is still pending, and it takes away both the hint and the pause.
    Swipe(Dir::Left);
    EXPECT_FALSE(gameplay->activateHelper);
    EXPECT_FALSE(gameplay->gamePaused);
    EXPECT_EQ(cars->carLaneType, LaneType::Type2);
    EXPECT_EQ(FlagLanes(), (Lanes{0, 2}));
}

// Cars 1, 4 and 10 are picked as stored. The values 99 and -3 name no car, so car 1 is used and
// the log mentions the key, while the stored number is left alone.
TEST_F(CarPairTest, SelectedCarPicksTheTemplate) {
    struct Row {
        int stored;  // 0 = nothing stored
        int expectedCar;
        bool logged;
    };
    for (const Row row :
         {Row{0, 1, false}, Row{4, 4, false}, Row{10, 10, false}, Row{99, 1, true}, Row{-3, 1, true}}) {
        SCOPED_TRACE("SelectedCar " + std::to_string(row.stored));
        if (row.stored == 0) {
            engine::Store::DeleteKey("SelectedCar");
        } else {
            engine::Store::SetInt("SelectedCar", row.stored);
        }
        // Each row must see only the log lines of its own spawn.
        engine::Log::Clear();
        Spawn(1);
        const engine::SpriteId expected = engine::Sprites::Find(scene::sprites::PlayerCar(row.expectedCar));
        EXPECT_EQ(cars->leftCar->FindOwn<engine::SpriteRenderer>()->sprite, expected);
        EXPECT_EQ(cars->rightCar->FindOwn<engine::SpriteRenderer>()->sprite, expected);
        EXPECT_EQ(engine::Log::Contains("\"SelectedCar\""), row.logged);
        if (row.stored != 0) {
            EXPECT_EQ(engine::Store::GetInt("SelectedCar", 0), row.stored) << "a bad value is kept, not lost";
        }
        engine::StartRoutine(cars->owner(), cars->RestartLevel());
        game.Seconds(0.3f);
    }
}

TEST_F(CarPairTest, DriveInStartsPlayAndDriveOffEndsControl) {
    Spawn(4);
    // Spawn has already put the holder on the line and switched control on. Both are undone here,
    // so that the drive-in has something to do.
    cars->ResetPayerPosition();
    cars->canControlCar = false;
    cars->CarInPosition();
    EXPECT_TRUE(cars->canControlCar);
    game.Seconds(1.1f);
    EXPECT_FLOAT_EQ(cars->transform().position().y, L::kPlayerCarY);
    EXPECT_TRUE(GameplayManager::Instance()->isPlaying);
    EXPECT_TRUE(cars->leftCarContoller->carTrail->shownSelf());
    EXPECT_FLOAT_EQ(cars->extremeLeftPos.y, L::kPlayerCarY) << "lane points taken at the cars' final height";

    cars->CarOnWin();
    EXPECT_FALSE(cars->canControlCar);
    EXPECT_EQ(game.OneShotsOf(std::array{AudioManager::Instance()->winSFX}), 1);
    game.Seconds(1.0f);
    EXPECT_FLOAT_EQ(cars->transform().position().y, L::kPlayerExitY);
}

}  // namespace
