#pragma once
#include <algorithm>
#include <vector>

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/core/GameplayManager.h"

// The conveyor the road and the roadside props share: a pool of pre-made tiles, a chain of them
// laid end to end, and the recycling of a tile that passed the bottom mark onto the top of the
// chain. The managers keep the fields under their own names; a TileConveyor is a view of them,
// made for one call. `Tile` is the tile's ConveyorTile class.
template <class Tile>
struct TileConveyor {
    engine::Scene& scene;  // the managers' own scene
    std::vector<engine::Ref<engine::GameObject>>& pool;
    const engine::Ref<engine::GameObject>& poolParent;
    const int& amountToPool;
    const int& maxTiles;                              // tiles laid at level start
    int& count;                                       // tiles on the road
    engine::Ref<engine::GameObject>& spawned;         // the tile placed last
    engine::Ref<engine::GameObject>& tempSpawnPoint;  // top joint of the tile placed last

    // Refills the pool with inactive copies of `tileTemplate()`, under the pool parent.
    template <class TileTemplate>
    void CreatePool(TileTemplate tileTemplate) {
        GameplayManager* gameplay = GameplayManager::Instance();
        gameplay->creatingPools = true;
        pool.clear();
        const engine::Scene::Template& tile = tileTemplate();
        for (int i = 0; i < amountToPool; ++i) {
            engine::GameObject& copy =
                scene.BuildFrom(tile, poolParent->transform().position(), poolParent.get());
            copy.SetShown(false);
            copy.transform().SetParent(&poolParent->transform());
            pool.push_back(engine::Ref<engine::GameObject>(&copy));
        }
        gameplay->creatingPools = false;
    }

    // Lays the chain from tempSpawnPoint up, its tiles children of `chainParent`.
    void LayChain(engine::Transform& chainParent) {
        if (count >= maxTiles || maxTiles <= 0) return;
        for (int i = 0; i < maxTiles; ++i) {
            engine::GameObject* tile = GetPooled();
            if (tile == nullptr) return;
            tile->transform().SetPosition(tempSpawnPoint->transform().position());
            tempSpawnPoint = tile->template FindOwn<Tile>()->SpawnPoint;
            tile->transform().SetParent(&chainParent);
            tile->SetShown(true);
            spawned = engine::Ref<engine::GameObject>(tile);
            ++count;
        }
    }

    // Puts a free pooled tile on top of the chain; `speed()` is the chain's speed.
    template <class Speed>
    void Spawn(Speed speed) {
        engine::GameObject* tile = GetPooled();
        if (tile == nullptr) return;
        Tile* joined = tile->template FindOwn<Tile>();
        tile->transform().SetPosition(tempSpawnPoint->transform().position());
        tile->transform().SetEulerAngles(engine::Vec3{});
        // The tile below may not have had this frame's travel yet (tiles step in pool order). Give
        // the new tile the same travel now, so the two stay joined whatever the order.
        const Tile* below = spawned ? spawned->template FindOwn<Tile>() : nullptr;
        if (below != nullptr && !below->SlidThisFrame()) {
            joined->Slide(speed() * engine::Time::frameTime());
        } else {
            joined->Slide(0.0f);
        }
        tile->SetShown(true);
        tempSpawnPoint = joined->SpawnPoint;
        spawned = engine::Ref<engine::GameObject>(tile);
        ++count;
    }

    // Replaces `tile`, which has passed the bottom mark, with a new one on top of the chain.
    template <class Speed>
    void Recycle(engine::GameObject& tile, bool isDestroyed, Speed speed) {
        if (isDestroyed) return;
        --count;
        // The new tile is taken before the old one goes, so the pool of five always has one free.
        Spawn(speed);
        tile.SetShown(false);
    }

    engine::GameObject* GetPooled() const {
        const int n = std::min<int>(amountToPool, static_cast<int>(pool.size()));
        for (int i = 0; i < n; ++i) {
            engine::GameObject* tile = pool[i].get();
            if (tile != nullptr && !tile->shownInTree()) return tile;
        }
        return nullptr;
    }

    // Destroys every pooled tile and empties the pool.
    void DestroyPool() {
        for (auto& pooled : pool) {
            if (engine::GameObject* tile = pooled.get()) engine::Destroy(*tile);
        }
        count = 0;
        pool.clear();
    }
};
