#include "game/traffic/TrafficManager.h"

#include <algorithm>

#include "engine/BlockPool.h"
#include "engine/Scene.h"
#include "game/core/GameplayManager.h"
#include "game/core/TimeManager.h"
#include "game/levels/LevelManager.h"
#include "game/traffic/CarSelect.h"
#include "game/traffic/Lane.h"
#include "game/traffic/RandomExtensions.h"

namespace {

// Set types in the order they come down the road, per level type (1 to 5).
constexpr int kOrderSameLane[] = {5, 6, 5, 5, 6, 6, 5, 6};
constexpr int kOrderOppositeLane[] = {7, 8, 7, 8, 8, 7, 8, 7, 8, 7, 7, 8};
constexpr int kOrderSingleLane[] = {1, 1, 1, 1, 1, 1, 1};
constexpr int kOrderMixLane[] = {5, 1, 7, 6, 8, 7, 1, 5, 6, 8, 7, 1, 6, 8, 5, 1, 1, 6, 8, 5, 7, 1};

// Block memory a traffic set can bring into play (its cars, occupants, lights, routines and the
// effects of a crash), with a wide margin: a whole first level of a process carves 10 to 45 KiB
// of new blocks in play.
constexpr std::size_t kBlockBytesPerSet = 8 * 1024;
// Learning levels run until a streak is reached, not for the row's set count.
constexpr int kMinSetsReserved = 16;

}  // namespace

float TrafficManager::ExtremeLeft() {
    return GameplayManager::Instance()->ExtremeLeft()->position().x;
}
float TrafficManager::Left() {
    return GameplayManager::Instance()->Left()->position().x;
}
float TrafficManager::Right() {
    return GameplayManager::Instance()->Right()->position().x;
}
float TrafficManager::ExtremeRight() {
    return GameplayManager::Instance()->ExtremeRight()->position().x;
}

engine::Transform* TrafficManager::TrafficStartPoint() {
    return GameplayManager::Instance()->TrafficStartPoint();
}

bool TrafficManager::TrafficYetToSpawn() {
    return vehicleSpawnedNumber < LevelManager::Instance()->totalSetToSpawn;
}

void TrafficManager::ResetSpawnTime() {
    OrderNumber = engine::Random::IntInclusive(0, 3);
    time = TimeManager::Instance()->GameTime();
    singleLaneList = ShuffleList(singleLaneList);
}

void TrafficManager::TrafficControl() {
    if (time > TimeManager::Instance()->GameTime()) return;
    trafficSpawnInterval = GameplayManager::Instance()->CurrentTrafficSpawnInterval();
    LevelManager* levels = LevelManager::Instance();
    if (!GameplayManager::Instance()->IsLearning() || levels->streakCompleted) {
        if (vehicleSpawnedNumber >= levels->totalSetToSpawn) return;
        SpawnTraffic();
        ++vehicleSpawnedNumber;
    } else {
        // Learning sets come until the streak goal is met; they are not counted.
        SpawnTraffic();
    }
    // From the previous due time, so a late frame does not push every later set back.
    time += trafficSpawnInterval;
}

void TrafficManager::SpawnTraffic() {
    SpawnedTrafficCar = SelectedTraffic(Order());
    if (vehicleSpawnedNumber < LevelManager::Instance()->totalSetToSpawn && !isLearning) {
        StartRoutine(SpawnStars(trafficSpawnInterval));
    }
}

int TrafficManager::Order() {
    switch (LevelManager::Instance()->LastPlayedLevelType()) {
        case LevelType::TwoSameLane:
            LaneOrder = kOrderSameLane;
            break;
        case LevelType::TwoOppositeLane:
            LaneOrder = kOrderOppositeLane;
            break;
        case LevelType::SingleLane:
            LaneOrder = kOrderSingleLane;
            break;
        case LevelType::MixLane:
        case LevelType::Defaulter:
            LaneOrder = kOrderMixLane;
            break;
        default:
            break;
    }
    if (LaneOrder.empty()) return 0;
    if (OrderNumber < static_cast<int>(LaneOrder.size())) return LaneOrder[OrderNumber++];
    OrderNumber = 1;
    return LaneOrder[0];
}

engine::GameObject* TrafficManager::SelectedTraffic(int type) {
    engine::Scene& scene = owner().scene();
    const engine::Vec3 at = TrafficStartPoint()->position();
    engine::GameObject* set = nullptr;
    int laneType = 0;
    if (type >= 1 && type <= 4) {
        if (lastSpawnedNumber >= static_cast<int>(singleLaneList.size())) {
            lastSpawnedNumber = 0;
            singleLaneList = ShuffleList(singleLaneList);
        }
        const int k = singleLaneList[lastSpawnedNumber];
        set = &scene.BuildFrom(lanes[k], at, &owner());
        laneType = k + 1;
        ++lastSpawnedNumber;
    } else if (type >= 5 && type <= 8) {
        set = &scene.BuildFrom(lanes[type - 1], at, &owner());
        laneType = type;
    } else {
        // No such set type: nothing new, and the previous set must not get a second round of occupants.
        return SpawnedTrafficCar.get();
    }
    Lane* lane = set->FindOwn<Lane>();
    lane->laneType = laneType;
    SpawnedTrafficCar = set;
    // Learning sets come without limit; rather than grow the list mid-level, drop the sets
    // that are already gone from the road.
    if (spawnedLane.size() == spawnedLane.capacity()) {
        std::erase_if(spawnedLane, [](const engine::Ref<engine::GameObject>& s) { return !s; });
    }
    spawnedLane.push_back(set);
    SetCarHitter();
    if (LevelManager::Instance()->totalSetToSpawn == vehicleSpawnedNumber + 1) lane->lastSet = true;
    return set;
}

std::array<int, 4> TrafficManager::ShuffleList(const std::array<int, 4>& list) {
    return RandomExtensions::Randomize(list);
}

void TrafficManager::MakeRandomSetList() {
    LevelManager* levels = LevelManager::Instance();
    // Room for every set of the level, taken now, so not even the first level of a process goes
    // to the heap in play; only the few sets on the road at once ever touch it.
    engine::BlockReserve(std::size_t(std::max(levels->totalSetToSpawn, kMinSetsReserved)) *
                         kBlockBytesPerSet);
    if (levels->levelType != LevelType::Defaulter) return;
    GetHitterLimit();
    for (int i = 0; i <= levels->totalSetToSpawn - 2; ++i) TotalHitterSetList.push_back(i);
    if (levels->currentLevel == 1 && !TotalHitterSetList.empty()) {
        // The first set of the first level always teaches the push.
        TotalHitterSetList.erase(TotalHitterSetList.begin());
        RandomHitterSetList.push_back(0);
    }
    // A short level may have fewer candidates than the limit: then every candidate is a hitter set.
    while (static_cast<int>(RandomHitterSetList.size()) < hitterLimit && !TotalHitterSetList.empty()) {
        const int pick = engine::Random::IntInclusive(0, static_cast<int>(TotalHitterSetList.size()) - 1);
        RandomHitterSetList.push_back(TotalHitterSetList[pick]);
        TotalHitterSetList.erase(TotalHitterSetList.begin() + pick);
    }
    std::sort(RandomHitterSetList.begin(), RandomHitterSetList.end());
}

void TrafficManager::GetHitterLimit() {
    const int level = LevelManager::Instance()->currentLevel;
    if (level <= 10) {
        hitterLimit = engine::Random::IntInclusive(4, 6);
    } else if (level <= 25) {
        hitterLimit = engine::Random::IntInclusive(9, 12);
    } else {
        hitterLimit = engine::Random::IntInclusive(7, 14);
    }
}

void TrafficManager::SetCarHitter() {
    Lane* lane = SpawnedTrafficCar ? SpawnedTrafficCar->FindOwn<Lane>() : nullptr;
    if (lane == nullptr) return;
    auto& slots = lane->carSelect;
    if (LevelManager::Instance()->levelType == LevelType::Defaulter &&
        std::find(RandomHitterSetList.begin(), RandomHitterSetList.end(), vehicleSpawnedNumber) !=
            RandomHitterSetList.end() &&
        !slots.empty()) {
        if (Both()) {
            for (auto& slot : slots) slot->isDefaulter = true;
        } else {
            slots[engine::Random::IntInclusive(0, static_cast<int>(slots.size()) - 1)]->isDefaulter = true;
        }
    }
    for (auto& slot : slots) slot->SpawnRespectedTraffic();
}

bool TrafficManager::Both() {
    return LevelManager::Instance()->currentLevel > 9 && engine::Random::Value() > 0.6f;
}

void TrafficManager::OnReset() {
    for (auto& set : spawnedLane) {
        if (set) engine::Destroy(*set.get());
    }
    spawnedLane.clear();
    SpawnedTrafficCar = {};
    vehicleSpawnedNumber = 0;
    removeLicense = false;
    // A star routine of the level just left must not place stars from the next level's pool.
    StopAllRoutines();
    for (auto& s : spawnedStarList) {
        if (s) engine::Destroy(*s.get());
    }
    spawnedStarList.clear();
    spawnedStar = {};
    ResetLists();
}

void TrafficManager::ResetLists() {
    TotalHitterSetList.clear();
    RandomHitterSetList.clear();
}

float TrafficManager::GetDistance(engine::Transform& obj1, engine::Transform& obj2, float offset) {
    return obj1.position().y - obj2.position().y - offset;
}

void TrafficManager::SpawnStarList() {
    GameplayManager* gameplay = GameplayManager::Instance();
    gameplay->creatingPools = true;
    engine::Scene& scene = owner().scene();
    const engine::Vec3 at = TrafficStartPoint()->position();
    spawnedStarList.clear();
    spawnedStarList.reserve(static_cast<std::size_t>(std::max(totalStarToSpawn, 0)));
    for (int i = 0; i < totalStarToSpawn; ++i) {
        engine::GameObject& s = scene.BuildFrom(star, at);
        s.SetShown(false);
        spawnedStarList.push_back(&s);
    }
    gameplay->creatingPools = false;
}

engine::Routine TrafficManager::SpawnStars(float trafficSpawnGap) {
    int count = 0;
    if (trafficSpawnGap > 1.5f) {
        count = 4;
    } else if (trafficSpawnGap > 0.5f && trafficSpawnGap < 1.5f) {
        count = 2;
    }
    for (int i = 0; i < count; ++i) {
        co_await engine::WaitSeconds{0.3f};
        engine::GameObject* s = GetPooledStar();
        // Every star is on the road: this one is skipped, and `spawnedStar` keeps naming the
        // star placed last.
        if (s == nullptr) continue;
        spawnedStar = s;
        const engine::Vec2 p = GetRandomLanePosition();
        s->transform().SetPosition(engine::Vec3{p.x, p.y, 0});
        s->transform().SetEulerAngles(engine::Vec3{});
        s->SetShown(true);
    }
}

engine::GameObject* TrafficManager::GetPooledStar() {
    const std::size_t n =
        std::min(spawnedStarList.size(), static_cast<std::size_t>(std::max(totalStarToSpawn, 0)));
    for (std::size_t i = 0; i < n; ++i) {
        engine::GameObject* s = spawnedStarList[i].get();
        if (s != nullptr && !s->shownInTree()) return s;
    }
    return nullptr;
}

engine::Vec2 TrafficManager::GetRandomLanePosition() {
    float x = 0;
    switch (engine::Random::IntInclusive(1, 4)) {
        case 1:
            x = ExtremeLeft();
            break;
        case 2:
            x = ExtremeRight();
            break;
        case 3:
            x = Left();
            break;
        default:
            x = Right();
            break;
    }
    return engine::Vec2{x, TrafficStartPoint()->position().y};
}
