#pragma once
// A whole game per test, with shortcuts into a level: start one straight from the flow
// controller, or let traffic drive with no level around it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Prefs.h"
#include "game/core/GameplayManager.h"
#include "game/core/TimeManager.h"
#include "game/levels/LevelManager.h"
#include "game/player/CarManager.h"
#include "game/traffic/CarSelect.h"
#include "game/traffic/Lane.h"
#include "game/traffic/TrafficCarContoller.h"
#include "game/traffic/TrafficManager.h"
#include "scene/WorldLayout.h"
#include "tests/support/GameFixture.h"

namespace traffictest {

class TrafficFixture : public testsupport::GameFixture {
public:
    void SetUp() override {
        GameFixture::SetUp();
        Frames(2);
    }

    TrafficManager& traffic() { return *TrafficManager::Instance(); }
    LevelManager& levels() { return *LevelManager::Instance(); }
    GameplayManager& gameplay() { return *GameplayManager::Instance(); }
    CarManager& cars() { return *CarManager::Instance(); }
    float Clock() { return TimeManager::Instance()->GameTime(); }

    // Frames until `done` holds (checked after each frame); false if `maxSeconds` pass first.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int frame = 0; frame < static_cast<int>(maxSeconds * 60); ++frame) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // Level `level` of `levelType`, started as Play starts it, once the cars are in place.
    // `sets` > 0 overrides the level's set count.
    void PlayLevel(int levelType, int level, int sets = 0, bool learning = false) {
        for (int t = 1; t <= 4; ++t) engine::Store::SetInt("Learning" + std::to_string(t), learning ? 0 : 1);
        engine::Store::SetInt(levels().Level_Type[static_cast<std::size_t>(levelType)], level);
        levels().levelType = levelType;
        if (sets > 0) {
            gameplay().isTesting = true;
            gameplay().carSetTesting = sets;
        }
        gameplay().StartGame();
        ASSERT_TRUE(RunUntil([&] { return gameplay().isPlaying; }, 10)) << "the level never began";
    }

    // The player cars stop touching anything; traffic still passes their line.
    void GhostPlayerCars() {
        for (engine::GameObject* car : {cars().leftCar.get(), cars().rightCar.get()}) {
            if (car == nullptr) continue;
            std::vector<engine::BoxTrigger*> boxes;
            car->FindAllBelow(boxes, true);
            for (auto* box : boxes) box->SetEnabled(false);
        }
    }

    // Traffic with no level around it: occupants drive (the won state keeps them moving and
    // stops the spawner), the cars' line is where it is in play, and sets are placed by hand.
    void FreeTraffic(int levelType, int level, float speed) {
        for (int t = 1; t <= 4; ++t) engine::Store::SetInt("Learning" + std::to_string(t), 1);
        levels().levelType = levelType;
        levels().currentLevel = level;
        levels().totalSetToSpawn = 1000;
        traffic().isLearning = false;
        traffic().carSpeed = speed;
        cars().transform().SetPosition(engine::Vec3{0, scene::layout::kPlayerCarY, 0});
        gameplay().isPlaying = true;
        gameplay().levelComplete = true;
    }

    // One set of `type` at the start point, placed by the spawner itself.
    Lane& SpawnSet(int type) {
        if (type <= 4) {
            // Single-lane sets come from the bag: put the wanted lane next.
            std::array<int, 4> bag{type - 1, 0, 0, 0};
            for (int k = 0, i = 1; k < 4; ++k)
                if (k != type - 1) bag[static_cast<std::size_t>(i++)] = k;
            traffic().singleLaneList = bag;
            traffic().lastSpawnedNumber = 0;
            return *traffic().SelectedTraffic(1)->FindOwn<Lane>();
        }
        return *traffic().SelectedTraffic(type)->FindOwn<Lane>();
    }

    static TrafficCarContoller* Occupant(Lane& set, std::size_t slot) {
        CarSelect* s = set.carSelect.at(slot).get();
        engine::GameObject* o = s->theCar ? s->theCar.get() : s->theLicense.get();
        return o != nullptr ? o->FindOwn<TrafficCarContoller>() : nullptr;
    }
};

}  // namespace traffictest
