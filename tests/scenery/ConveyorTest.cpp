// The road and prop conveyors: pools of five, chains of three, speed from the traffic, recycle
// onto the top of the chain in the frame a tile passes the bottom mark, standstill after the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "game/core/GameplayManager.h"
#include "game/scenery/PropController.h"
#include "game/scenery/PropManager.h"
#include "game/scenery/RoadController.h"
#include "game/scenery/RoadManager.h"
#include "game/traffic/TrafficManager.h"
#include "tests/player/PlayerSceneFixture.h"

namespace {

using engine::GameObject;

// Keeps pool order and skips empty refs. Tiles that merely scroll therefore give an equal list on
// the next call, which is what RunUntilRecycle compares.
std::vector<GameObject*> Active(const std::vector<engine::Ref<GameObject>>& pool) {
    std::vector<GameObject*> out;
    for (const auto& tile : pool)
        if (tile && tile->shownInTree()) out.push_back(tile.get());
    return out;
}

// World height of the tile's own SpawnPoint, where the next tile above it joins. Controller must
// be the component the tile carries, as the lookup is dereferenced unchecked.
template <class Controller>
float JointY(GameObject& tile) {
    return tile.FindOwn<Controller>()->SpawnPoint->transform().position().y;
}

class ConveyorTest : public ::testing::Test {
protected:
    // Must stay the first member: members initialise in declaration order, and the Instance()
    // calls below have to run after this fixture is built.
    playertest::PlayerSceneFixture game;
    GameplayManager* gameplay = GameplayManager::Instance();
    RoadManager* road = RoadManager::Instance();
    PropManager* props = PropManager::Instance();

    // Fills both pools before laying chains from them and raises isPlaying last. It runs no frame
    // itself, so on return the tiles are still where they were laid.
    void Lay(float trafficSpeed) {
        TrafficManager::Instance()->carSpeed = trafficSpeed;
        road->CreatePool();
        props->CreatePool();
        road->LayRoad();
        props->LayRoadProp();
        gameplay->isPlaying = true;
    }

    // Runs frames until a tile of `pool` is recycled, checking the chain in every frame.
    template <class Controller>
    void RunUntilRecycle(const std::vector<engine::Ref<GameObject>>& pool, int& count, float destroyY) {
        std::vector<GameObject*> before = Active(pool);
        // The limit turns a stalled conveyor into a failure instead of an endless loop.
        for (int frame = 0; frame < 600; ++frame) {
            game.Frames(1);
            std::vector<GameObject*> now = Active(pool);
            ASSERT_EQ(now.size(), 3u) << "frame " << frame;
            // `count` is a reference to the manager's own counter, so this reads its value after
            // the frame just run.
            ASSERT_EQ(count, 3);
            if (now == before) continue;
            // The lowest tile went, and one new tile joined the top of the chain.
            GameObject* gone = nullptr;
            for (GameObject* t : before)
                if (std::find(now.begin(), now.end(), t) == now.end()) gone = t;
            ASSERT_NE(gone, nullptr);
            // `before` holds raw pointers, so this read relies on a recycled tile being hidden,
            // not destroyed.
            EXPECT_LE(gone->transform().position().y, destroyY);
            float top = -1e9f;
            GameObject* added = nullptr;
            for (GameObject* t : now) {
                if (std::find(before.begin(), before.end(), t) == before.end()) added = t;
            }
            ASSERT_NE(added, nullptr);
            // The new tile is left out because its own joint lies above the others. `top` is then
            // the highest joint of the two tiles that stayed, measured after this frame's
            // movement.
            for (GameObject* t : now)
                if (t != added) top = std::max(top, JointY<Controller>(*t));
            // Joined exactly where the old top ends, whichever of the two stepped first.
            EXPECT_NEAR(added->transform().position().y, top, 0.001f);
            return;
        }
        FAIL() << "no tile was recycled";
    }
};

TEST_F(ConveyorTest, ChainOfThreeFromTheSpawnPoint) {
    Lay(20.0f);
    for (auto [pool, spawnY] : {std::pair{&road->pooledRoads, road->SpawnPoint->transform().position().y},
                                {&props->pooledRoadProps, props->SpawnPoint->transform().position().y}}) {
        ASSERT_EQ(pool->size(), 5u);
        std::vector<GameObject*> active = Active(*pool);
        ASSERT_EQ(active.size(), 3u);
        std::vector<float> ys;
        for (GameObject* t : active) ys.push_back(t->transform().position().y);
        // Pool order need not be height order, so sort before comparing neighbours; ys[0] is the
        // lowest tile.
        std::sort(ys.begin(), ys.end());
        EXPECT_FLOAT_EQ(ys[0], spawnY);
        EXPECT_FLOAT_EQ(ys[1] - ys[0], ys[2] - ys[1]) << "tiles joined end to end";
        EXPECT_GT(ys[1] - ys[0], 0.0f);
    }
    EXPECT_EQ(road->RoadCount, 3);
    EXPECT_EQ(props->RoadPropCount, 3);
    ASSERT_TRUE(road->spawnedBg);
}

TEST_F(ConveyorTest, SpeedFollowsTheTraffic) {
    Lay(20.0f);
    // The top tile of each chain: the lower ones leave the screen within the second.
    GameObject& roadTile = *road->SpawnedRoad;
    GameObject& propTile = *props->SpawnedRoadProp;
    const float roadY = roadTile.transform().position().y, propY = propTile.transform().position().y;
    game.Seconds(1.0f);
    // Tiles move down, so start minus end is positive. With traffic at 20 the road runs at 22 and
    // the props at 26, which over one second is a drop of 22 and 26 units; the tolerance covers
    // the rounding of summed frame steps.
    EXPECT_NEAR(roadY - roadTile.transform().position().y, 22.0f, 0.01f);
    EXPECT_NEAR(propY - propTile.transform().position().y, 26.0f, 0.01f);
    EXPECT_FLOAT_EQ(road->roadSpeed, 22.0f);
    EXPECT_FLOAT_EQ(props->roadPropSpeed, 26.0f);
}

TEST_F(ConveyorTest, RecycledTileJoinsTheTopInTheSameFrame) {
    Lay(28.0f);
    // Enough recycles to use every pooled tile, so the tile below the new one steps both before
    // and after the tile that leaves.
    for (int round = 0; round < 7; ++round) {
        SCOPED_TRACE("recycle " + std::to_string(round + 1));
        // Both conveyors keep moving during either wait. Each call takes a fresh snapshot, so a
        // prop recycled during the road's wait is not mistaken for a change here.
        RunUntilRecycle<RoadController>(road->pooledRoads, road->RoadCount,
                                        road->DestroyPoint->transform().position().y);
        RunUntilRecycle<PropController>(props->pooledRoadProps, props->RoadPropCount,
                                        props->DestroyPoint->transform().position().y);
    }
    game.Seconds(2.0f);
    EXPECT_EQ(Active(road->pooledRoads).size(), 3u);
    EXPECT_EQ(Active(props->pooledRoadProps).size(), 3u);
}

TEST_F(ConveyorTest, TilesStandStillAfterTheEndOrWhilePaused) {
    // Pointers to members let one loop raise each flag in turn. isPlaying stays true throughout,
    // so the flag alone has to stop the tiles.
    bool GameplayManager::*stops[] = {&GameplayManager::levelComplete, &GameplayManager::levelFailed,
                                      &GameplayManager::gamePaused};
    Lay(20.0f);
    for (auto flag : stops) {
        gameplay->*flag = true;
        const float y = road->pooledRoads[0]->transform().position().y;
        const float py = props->pooledRoadProps[0]->transform().position().y;
        game.Frames(30);
        EXPECT_FLOAT_EQ(road->pooledRoads[0]->transform().position().y, y);
        EXPECT_FLOAT_EQ(props->pooledRoadProps[0]->transform().position().y, py);
        // Lowered again so that the next flag is tested by itself.
        gameplay->*flag = false;
    }
}

TEST_F(ConveyorTest, PropPoolUsesTheStoredRoad) {
    struct Row {
        int stored;  // 0 = nothing stored
        const char* tile;
        bool logged;
    };
    // Stored 3 and 4 pick the tile of that number. With nothing stored PropTile1 is used silently,
    // while 7 also falls back to PropTile1 but logs the key.
    for (const Row row : {Row{0, "PropTile1", false}, Row{3, "PropTile3", false}, Row{4, "PropTile4", false},
                          Row{7, "PropTile1", true}}) {
        SCOPED_TRACE("SelectedTrackProp " + std::to_string(row.stored));
        if (row.stored == 0) {
            // The key is deleted, not set to 0, so this row covers a missing value.
            engine::Store::DeleteKey("SelectedTrackProp");
        } else {
            engine::Store::SetInt("SelectedTrackProp", row.stored);
        }
        // Cleared for each row, so that only this CreatePool call can account for a logged
        // message.
        engine::Log::Clear();
        props->CreatePool();
        ASSERT_EQ(props->pooledRoadProps.size(), 5u);
        for (const auto& tile : props->pooledRoadProps) EXPECT_EQ(tile->name, row.tile);
        EXPECT_EQ(engine::Log::Contains("\"SelectedTrackProp\""), row.logged);
        // Empties the pool so that the next row's count of five covers only its own tiles.
        props->ResetRoadProps();
    }
}

TEST_F(ConveyorTest, ResetRemovesEverythingAndTheNextLevelLaysAgain) {
    Lay(20.0f);
    // Copied because ResetRoads empties the pool; the copied refs are how the test later sees that
    // the tiles are gone.
    std::vector<engine::Ref<GameObject>> old = road->pooledRoads;
    engine::Ref<GameObject> bg = road->spawnedBg;
    road->ResetRoads();
    props->ResetRoadProps();
    EXPECT_EQ(road->RoadCount, 0);
    EXPECT_EQ(props->RoadPropCount, 0);
    EXPECT_TRUE(road->pooledRoads.empty());
    // The counters and the pool are checked straight after the reset, but the objects only after a
    // frame has run, by which time their refs must read as empty.
    game.Frames(1);
    for (const auto& tile : old) EXPECT_FALSE(tile);
    EXPECT_FALSE(bg);

    Lay(20.0f);
    EXPECT_EQ(Active(road->pooledRoads).size(), 3u);
    EXPECT_EQ(Active(props->pooledRoadProps).size(), 3u);
}

}  // namespace
