// What a player car does when its trigger box meets something on the road. Contacts come from
// the real physics step: the occupant is put on top of the car and one frame is run.
#include <gtest/gtest.h>

#include <string>

#include "engine/Physics.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelManager.h"
#include "game/player/CarController.h"
#include "game/player/CarManager.h"
#include "game/traffic/TrafficCarContoller.h"
#include "game/ui/ActionManager.h"
#include "tests/player/PlayerSceneFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

class CarContactTest : public ::testing::Test {
protected:
    playertest::PlayerSceneFixture game;
    CarManager* cars = CarManager::Instance();
    LevelManager* levels = LevelManager::Instance();

    void Spawn(int levelType) {
        levels->levelType = levelType;
        cars->PlayerSpawn();
        cars->transform().SetPosition(cars->EndToEndPos->transform().position());
        game.Frames(1);
    }

    // A bare occupant: tag, trigger box and (for the road's occupants) their behaviour, which is
    // kept disabled so that only the car's reaction is seen.
    GameObject& Occupant(const char* tag, bool withBehaviour, Vec3 at) {
        GameObject& o = game.engine.scene().CreateObject(std::string(tag) + " occupant");
        o.tag = tag;
        o.transform().SetPosition(at);
        o.AddComponent<engine::BoxTrigger>().size = engine::Vec2{3.0f, 5.6f};
        if (withBehaviour) o.AddComponent<TrafficCarContoller>().enabled = false;
        return o;
    }

    Vec3 RightCarAt() { return cars->rightCar->transform().position(); }
};

TEST_F(CarContactTest, StarCountsOnceAndIsHidden) {
    for (int levelType : {1, 5}) {
        SCOPED_TRACE("level type " + std::to_string(levelType));
        Spawn(levelType);
        levels->star = 0;
        // No level was started, so the flying-star pool is empty: the star still counts.
        GameObject& star = Occupant("Star", false, RightCarAt());
        game.Frames(1);
        EXPECT_EQ(levels->star, 1);
        EXPECT_FALSE(star.shownSelf());
        game.Frames(5);
        EXPECT_EQ(levels->star, 1) << "one contact, one star";
    }
}

TEST_F(CarContactTest, PoliceIsPushedOnlyByHitters) {
    struct Row {
        int levelType;
        bool pushed;
    };
    for (const Row row : {Row{1, false}, Row{4, false}, Row{5, true}}) {
        SCOPED_TRACE("level type " + std::to_string(row.levelType));
        Spawn(row.levelType);
        // A fresh pair for each level type: the hitter flag is set when a car is made.
        levels->vehicleReached = levels->carPassed = 0;
        GameObject& police = Occupant("Defaulter", true, RightCarAt());
        game.Frames(1);
        EXPECT_EQ(police.FindOwn<TrafficCarContoller>()->defaulterPushed, row.pushed);
        EXPECT_EQ(levels->vehicleReached, row.pushed ? 1 : 0);
        EXPECT_EQ(levels->carPassed, row.pushed ? 1 : 0);
        EXPECT_FALSE(GameplayManager::Instance()->levelFailed);
        engine::Destroy(police);
        engine::StartRoutine(cars->owner(), cars->RestartLevel());
        game.Seconds(0.3f);
    }
}

TEST_F(CarContactTest, TrafficCrashFailsTheLevel) {
    for (int levelType : {2, 5}) {
        SCOPED_TRACE("level type " + std::to_string(levelType));
        Spawn(levelType);
        GameplayManager* gameplay = GameplayManager::Instance();
        gameplay->isPlaying = true;
        // Overlapping the car's nose from the side and above.
        const Vec3 car = RightCarAt();
        GameObject& traffic = Occupant("Traffic", true, Vec3{car.x + 1.0f, car.y + 4.0f, 0.0f});
        game.Frames(1);
        EXPECT_TRUE(traffic.FindOwn<TrafficCarContoller>()->hitByCar);
        EXPECT_FALSE(cars->rightCarController->carLight_1->shownSelf());
        EXPECT_TRUE(cars->leftCarContoller->carLight_1->shownSelf()) << "only the car that hit goes dark";

        // The crash burst sits on the traffic box, at its point nearest the car.
        GameObject* burst = game.engine.scene().Find("carBangEffect");
        ASSERT_NE(burst, nullptr);
        EXPECT_FLOAT_EQ(burst->transform().position().x, car.x);
        EXPECT_FLOAT_EQ(burst->transform().position().y, car.y + 4.0f - 2.8f);

        traffic.SetShown(false);
        game.Seconds(1.1f);
        EXPECT_TRUE(gameplay->levelFailed);
        EXPECT_FALSE(gameplay->isPlaying);

        engine::Destroy(traffic);
        gameplay->LevelSwitch();
        game.Seconds(0.3f);
    }
}

}  // namespace
