/*
 * Checks the rules that pace a run: when the game clock advances, when a level counts as learning,
 * how far apart traffic is spawned, and how a camera shake ends. The cases set fields on the
 * managers and flags in the store, then call the controller or run frames and compare the outcome.
 * Stored values last from one loop pass to the next, so the loops clear or rewrite the keys they
 * depend on.
 */
#include "game/core/GameplayManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Prefs.h"
#include "engine/Render.h"
#include "game/core/TimeManager.h"
#include "game/levels/LevelManager.h"
#include "game/traffic/TrafficManager.h"
#include "tests/support/EngineFixture.h"

namespace {

// The game flow controller and the managers its rules read, without the rest of the scene. The
// controller's own frame hooks stay off so nothing else is driven.
struct GameplayTest : ::testing::Test {
    // Declared first because members are built in order and the Add calls below need its scene.
    testsupport::EngineFixture bare{{.seed = 7}};
    GameplayManager& gameplay = Add<GameplayManager>("GameplayManager");
    LevelManager& levels = Add<LevelManager>("LevelManager");
    TrafficManager& traffic = Add<TrafficManager>("TrafficManager");

    template <class T>
    T& Add(const char* name) {
        T& component = bare.scene().CreateObject(name).AddComponent<T>();
        // AddComponent has already run the creation hook by now; switching off afterwards keeps
        // later frames from driving the component.
        component.enabled = false;
        return component;
    }
};

TEST_F(GameplayTest, ClockRunsOnlyWhilePlayingUnpausedByExactlyOneStepPerFrame) {
    // Made without Add, so the clock stays enabled and advances with the frames.
    TimeManager& clock = bare.scene().CreateObject("TimeManager").AddComponent<TimeManager>();
    struct Case {
        bool playing, paused;
        float frameTime;
        float expected;  // after 40 frames
    };
    // A step is 0.025, so 40 frames give 40 x 0.025 = 1.0 at either frame time; summing seconds
    // would give about 0.67 and 4.0.
    const Case cases[] = {
        {false, false, 1 / 60.0f, 0},   {true, true, 1 / 60.0f, 0}, {false, true, 1 / 60.0f, 0},
        {true, false, 1 / 60.0f, 1.0f}, {true, false, 0.1f, 1.0f},  // frames, not seconds
    };
    for (const Case& c : cases) {
        clock.ResetTime();
        gameplay.isPlaying = c.playing;
        gameplay.gamePaused = c.paused;
        bare.Frames(40, c.frameTime);
        EXPECT_NEAR(clock.GameTime(), c.expected, 1e-5f)
            << "playing " << c.playing << " paused " << c.paused << " dt " << c.frameTime;
    }
    gameplay.isPlaying = true;
    gameplay.gamePaused = false;
    // The last case left the clock at 1.0, so the single step is measured as a difference.
    const float before = clock.GameTime();
    bare.Frames(1);
    EXPECT_NEAR(clock.GameTime() - before, 0.025f, 1e-6f);
}

TEST_F(GameplayTest, LearningStatusFollowsTheStoredFlagExceptForThePoliceType) {
    struct Case {
        int type;
        int stored;  // -1: nothing stored
        bool learning;
    };
    // For type 1 a missing flag or a 0 means learning and a 1 ends it; type 5 answers false to the
    // same missing flag and 0.
    const Case cases[] = {{1, -1, true}, {1, 0, true},   {1, 1, false}, {4, 1, false},
                          {4, -1, true}, {5, -1, false}, {5, 0, false}};
    for (const Case& c : cases) {
        // Without this the 1 stored for type 4 would still be there in the next case, which
        // expects no flag.
        engine::Store::DeleteAll();
        if (c.stored >= 0) engine::Store::SetInt("Learning" + std::to_string(c.type), c.stored);
        levels.levelType = c.type;
        EXPECT_EQ(gameplay.IsLearning(), c.learning) << "type " << c.type << " stored " << c.stored;
    }
    levels.levelType = 3;
    gameplay.SaveLearning(1);
    EXPECT_EQ(engine::Store::GetInt("Learning3", 0), 1);
}

TEST_F(GameplayTest, LearningLevelsSpaceLicensesByProgress) {
    levels.levelType = 2;
    // Progress 1 to 5 gives 2.2 - 0.3 x (progress - 1), so 4 gives 2.2 - 0.9 = 1.3. Values outside
    // that range, 0 included, get 1.0. No Learning2 flag is set, which is what selects this
    // branch.
    const std::pair<int, float> cases[] = {{1, 2.2f}, {2, 1.9f}, {3, 1.6f}, {4, 1.3f},
                                           {5, 1.0f}, {0, 1.0f}, {6, 1.0f}, {40, 1.0f}};
    for (const auto& [progress, expected] : cases) {
        engine::Store::SetInt("TWO_OPPOSITE_LANE_", progress);
        EXPECT_FLOAT_EQ(gameplay.CurrentTrafficSpawnInterval(), expected) << "progress " << progress;
        // Asking for the interval also copies the stored progress into the level manager.
        EXPECT_EQ(levels.currentLevel, progress);
    }
}

TEST_F(GameplayTest, NormalIntervalDrawsFromTheEffectiveLowBoundToTheHighBound) {
    struct Case {
        const char* name;
        int type;
        float speed;
        float tableLow;
        float effectiveLow;
    };
    const Case cases[] = {
        {"mixed type floors a low bound under -0.3", 4, 15, -0.5f, -0.3f},
        {"mixed type keeps a low bound above -0.3", 4, 15, -0.1f, -0.1f},
        {"two-car type at speed 17 keeps the table", 1, 17, -0.35f, -0.35f},
        {"two-car type above 17 uses -0.2", 1, 17.5f, -0.35f, -0.2f},
        {"also when the table is higher", 2, 17.5f, -0.1f, -0.2f},
        {"single-lane type keeps the table at speed", 3, 25, -0.35f, -0.35f},
        {"police type keeps the table", 5, 25, -0.4f, -0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A flag of 1 takes types 1 to 4 out of the learning branch, whose intervals depend on
        // progress instead; type 5 needs no flag.
        for (int type = 1; type <= 4; ++type) engine::Store::SetInt("Learning" + std::to_string(type), 1);
        levels.levelType = c.type;
        traffic.carSpeed = c.speed;
        gameplay.interval = 2.0f;
        gameplay.spawnTimeOffsetLow = c.tableLow;
        gameplay.spawnTimeOffsetHigh = 0.3f;
        EXPECT_FLOAT_EQ(gameplay.SpawnoffsetinCheck(), c.effectiveLow);

        float lowest = 100, highest = -100;
        // The draws must stay inside the range and also come near both ends. In the first case the
        // lowest has to land in 1.7 to 1.72 and the highest in 2.28 to 2.3.
        for (int draw = 0; draw < 2000; ++draw) {
            const float value = gameplay.CurrentTrafficSpawnInterval();
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        EXPECT_GE(lowest, 2.0f + c.effectiveLow - 1e-5f);
        EXPECT_LT(lowest, 2.0f + c.effectiveLow + 0.02f);
        EXPECT_LE(highest, 2.3f + 1e-5f);
        EXPECT_GT(highest, 2.3f - 0.02f);
    }
}

TEST_F(GameplayTest, ShakePutsTheCameraBackAtItsRestingPlace) {
    engine::GameObject& cameraObject = bare.scene().CreateObject("Main Camera");
    cameraObject.transform().SetLocalPosition({1.5f, -2.0f, -10.0f});
    gameplay.gameCamera = &cameraObject.AddComponent<engine::Camera>();

    struct Case {
        const char* name;
        bool removeCarMidway;
        bool secondShake;  // a second crash (or a police push) shakes again while the first runs
    };
    for (const Case c :
         {Case{"shake runs out", false, false}, Case{"car removed during the shake", true, false},
          Case{"a second shake over the first", false, true},
          Case{"a second shake, the first car removed", true, true}}) {
        SCOPED_TRACE(c.name);
        engine::GameObject& car = bare.scene().CreateObject("Car");
        // The routine belongs to the car, so destroying the car cuts the shake short, and the
        // camera must still come back.
        car.AddComponent<engine::Component>().StartRoutine(gameplay.Shake(0.3f, 0.15f));
        bare.Frames(3);
        if (c.secondShake) {
            // A separate owner keeps the second shake running when the first car goes. It starts
            // while the camera is displaced, so that position must not be taken for the resting
            // one.
            engine::GameObject& other = bare.scene().CreateObject("Other Car");
            other.AddComponent<engine::Component>().StartRoutine(gameplay.Shake(0.2f, 0.15f));
            bare.Frames(2);
        }
        const engine::Vec3 shaken = cameraObject.transform().localPosition();
        // The shaken position lies around 0, not around the resting x of 1.5.
        EXPECT_LE(std::abs(shaken.x), 0.15f);
        EXPECT_LE(std::abs(shaken.y), 0.15f);
        if (c.removeCarMidway) bare.scene().Destroy(car);
        bare.Frames(30);
        const engine::Vec3 rest = cameraObject.transform().localPosition();
        // x and y return to their values from before the first shake, while z ends at 0 rather
        // than the -10 it started with.
        EXPECT_FLOAT_EQ(rest.x, 1.5f);
        EXPECT_FLOAT_EQ(rest.y, -2.0f);
        EXPECT_EQ(rest.z, 0.0f);
    }
}

}  // namespace
