#include "game/core/GameplayManager.h"

#include <algorithm>
#include <array>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "game/audio/AudioManager.h"
#include "game/levels/LevelManager.h"
#include "game/player/CarManager.h"
#include "game/replay/ReplayManager.h"
#include "game/scenery/EffectManager.h"
#include "game/scenery/PropManager.h"
#include "game/scenery/RoadManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/shop/ShopManager.h"
#include "game/traffic/TrafficManager.h"
#include "game/ui/ActionManager.h"
#include "game/ui/Settings.h"

namespace {

// Looks the object up on every call, so a marker that is unset or gone gives nullptr, which
// callers have to check.
engine::Transform* TransformOf(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* found = object.get();
    return found == nullptr ? nullptr : &found->transform();
}

// Learning levels space their licenses by the level's progress, tighter as the player learns.
constexpr std::array<float, 5> kLicenseIntervals = {2.2f, 1.9f, 1.6f, 1.3f, 1.0f};

}  // namespace

engine::Transform* GameplayManager::ExtremeRight() const {
    return TransformOf(extremeRight);
}
engine::Transform* GameplayManager::ExtremeLeft() const {
    return TransformOf(extremeLeft);
}
engine::Transform* GameplayManager::Left() const {
    return TransformOf(left);
}
engine::Transform* GameplayManager::Right() const {
    return TransformOf(right);
}
engine::Transform* GameplayManager::TrafficEndPoint() const {
    return TransformOf(trafficEndPoint);
}
engine::Transform* GameplayManager::TrafficStartPoint() const {
    return TransformOf(trafficStartPoint);
}

GameplayManager::GameplayManager() {
    // A learning phase passed stays passed when a save read late is merged with this run.
    if (engine::Engine* running = engine::Engine::Current())
        running->prefs().SetMergeRuleForPrefix(LearningKey, engine::MergeRule::Highest);
}

void GameplayManager::Start() {
    engine::Application::targetFrameRate = 60;
    if (isTesting) RunTestSwitches();
}

// Two calls here depend on no further switch: ResetAllLevelType, and at the end
// SaveSelectedTrack(0), so a test run stores track 0 as the selected one.
void GameplayManager::RunTestSwitches() {
    LevelManager* levels = LevelManager::Instance();
    if (resetLevelData) levels->ResetData(levelTypeTesting, levelNumberTesting);
    levels->ResetAllLevelType();
    if (resetLevelData) engine::Store::SetInt(LearningKey + std::to_string(levelTypeTesting), 0);
    if (resetLearningForAll)
        for (int type = LevelType::TwoSameLane; type <= LevelType::MixLane; ++type)
            engine::Store::SetInt(LearningKey + std::to_string(type), 0);
    if (resetStars) levels->SetTotalStar(starValue);
    if (resetLevelTypePurchase) {
        for (int type = 0; type <= LevelType::Last; ++type) levels->SaveUnlockedLevelType(type, 0);
        levels->SaveLevelTypePurchaseTut(0);
    }
    if (resetRoadPurchase) {
        ShopManager::Instance()->ResetRoadPurchase();
        RoadManager::Instance()->ResetSelectedTrack();
    }
    if (resetCarPurchase) ShopManager::Instance()->ResetCarPurchase();
    RoadManager::Instance()->SaveSelectedTrack(0);
}

void GameplayManager::StartGame() {
    // A recorder takes the level's starting state here, before the level draws anything.
    if (ReplayManager* replays = ReplayManager::Instance()) replays->LevelStarting();
    StartRoutine(StartingGame());
}

engine::Routine GameplayManager::StartingGame() {
    RoadManager::Instance()->CreatePool();
    PropManager::Instance()->CreatePool();
    TrafficManager::Instance()->SpawnStarList();
    ActionManager::Instance()->CreateStarPool();
    // Holds back the road, the props and the player until creatingPools is false.
    co_await engine::WaitWhile{[this] { return creatingPools; }};

    LevelManager* levels = LevelManager::Instance();
    ActionManager::Instance()->ResetLearning();
    ActionManager::Instance()->adWatched = false;
    levels->currentLevel = 1;
    levels->ResetCoinStatus();
    // Cleared on each start so that the reason for an earlier failed start does not remain.
    startError.clear();
    if (!levels->GetLevelStats()) {
        // A level without usable parameters would spawn traffic every frame or not at all: do
        // not start it, say why, and let the screens take the player back.
        startError = levels->levelData ? levels->levelData->lastError : std::string("no level table");
        engine::Log::Warning("Level " + std::to_string(levels->currentLevel) + " of level type " +
                             std::to_string(levels->levelType) + " not started: " + startError);
        // The screens still hold their lock for the press that started this; once they let go,
        // take the player back to the menu.
        co_await engine::WaitWhile{[] { return ActionManager::Instance()->buttonPressed; }};
        ActionManager::Instance()->OnPressHome();
        co_return;
    }
    TrafficManager::Instance()->MakeRandomSetList();
    RoadManager::Instance()->LayRoad();
    PropManager::Instance()->LayRoadProp();
    CarManager::Instance()->PlayerSpawn();
    TrafficManager::Instance()->isLearning = IsLearning();
    co_await ActionManager::WaitUnlessQuick(0.3f);

    ActionManager::Instance()->IngameTopIn();
    CarManager::Instance()->GetLanePoints();
    levels->LearningStreak();
    levels->ResetLevel();
    AnalyticsManager::Instance()->LevelStarted();
    levels->SetToSpawn(isTesting, carSetTesting);
    // Started as a routine of its own, so this one ends without waiting for the objective.
    StartRoutine(ActionManager::Instance()->ShowObjective());
}

void GameplayManager::IsPlaying(bool playing) {
    isPlaying = playing;
    CarManager::Instance()->GetLanePoints();
    TrafficManager::Instance()->ResetSpawnTime();
}

void GameplayManager::AfterUpdate() {
    if (isPlaying && !levelComplete && !levelFailed) {
        TrafficManager::Instance()->TrafficControl();
        CarManager::Instance()->Control();
    }
    ActionManager::Instance()->QuitPanelStatus();
}

void GameplayManager::LevelFail() {
    StartRoutine(LevelFailWait());
}

engine::Routine GameplayManager::LevelFailWait() {
    // Both flags are set before the wait, so LateUpdate no longer drives traffic and cars during
    // the second before PopIn.
    isPlaying = false;
    levelFailed = true;
    co_await engine::WaitSeconds{1.0f};
    ActionManager::Instance()->PopIn(true);
}

engine::Routine GameplayManager::LevelWinWait() {
    levelComplete = true;
    LevelManager::Instance()->LevelsOnWin(false);
    // The fade lasts 0.8 / 0.5 = 1.6 seconds, so with music on it is still running when CarOnWin
    // is called after half a second.
    AudioManager::Instance()->StopMusic();
    TrafficManager* traffic = TrafficManager::Instance();
    traffic->removeLicense = true;
    traffic->carRemoveWaitTime = 0;
    co_await engine::WaitSeconds{0.5f};
    ActionManager::Instance()->IngameTopOut();
    CarManager::Instance()->CarOnWin();
}

void GameplayManager::LevelSwitch() {
    StartRoutine(CarManager::Instance()->RestartLevel());
    LevelManager* levels = LevelManager::Instance();
    levels->ResetLevel();
    TrafficManager::Instance()->OnReset();
    levels->StreakReset();
    levels->levelCompleted = false;
    // With isPlaying false as well, clearing the end flags does not set traffic going again; that
    // takes a new IsPlaying(true).
    levelFailed = false;
    levelComplete = false;
    isPlaying = false;
    reset = true;
}

// 0 means the level type is still being learned, and any other value means it is done. A type that
// was never saved reads 0; type 2 is stored under Learning2.
int GameplayManager::LearningStatus() {
    const int type = LevelManager::Instance()->levelType;
    if (type == LevelType::Defaulter) return 1;  // the police level type has no learning phase
    return engine::Store::GetInt(LearningKey + std::to_string(type), 0);
}

bool GameplayManager::IsLearning() {
    return LearningStatus() == 0;
}

void GameplayManager::SaveLearning(int vol) {
    engine::Store::SetInt(LearningKey + std::to_string(LevelManager::Instance()->levelType), vol);
}

bool GameplayManager::ShowTutorial() {
    return IsLearning() && LevelManager::Instance()->currentLevel == 1;
}

float GameplayManager::CurrentTrafficSpawnInterval() {
    if (LearningStatus() == 0) return LicenseTrafficSpawnInterval();
    return interval + engine::Random::Uniform(SpawnoffsetinCheck(), spawnTimeOffsetHigh);
}

float GameplayManager::LicenseTrafficSpawnInterval() {
    // Progress counts from 1: 1 gives 2.2, 3 gives 1.6 and 5 gives 1.0. A value outside 1 to 5
    // also gives 1.0.
    const int progress = LevelManager::Instance()->GetLevelProgress();
    if (progress >= 1 && progress <= static_cast<int>(kLicenseIntervals.size()))
        return kLicenseIntervals[static_cast<std::size_t>(progress - 1)];
    return 1.0f;
}

// Gives the lower end of the random offset. For MixLane a spawnTimeOffsetLow of -0.5 becomes -0.3,
// while -0.1 stays. For the two-car types a speed of 18 gives -0.2, while exactly 17 still uses
// spawnTimeOffsetLow.
float GameplayManager::SpawnoffsetinCheck() {
    const int type = LevelManager::Instance()->levelType;
    // The mixed level type never packs sets closer than 0.3 under the interval.
    if (type == LevelType::MixLane) return std::max(spawnTimeOffsetLow, -0.3f);
    // Fast two-car traffic gets a fixed floor, whatever the table says.
    if ((type == LevelType::TwoSameLane || type == LevelType::TwoOppositeLane) &&
        TrafficManager::Instance()->carSpeed > 17)
        return -0.2f;
    return spawnTimeOffsetLow;
}

namespace {

// Ends the shake's turn on the camera, also when the routine is stopped early because the car
// that runs it was removed; the last shake to end puts the camera at its rest.
struct CameraRestore {
    engine::Ref<engine::Camera> camera;
    ~CameraRestore() {
        if (engine::Camera* still = camera.get()) CameraRest::EndShake(still->owner());
    }
};

}  // namespace

engine::Routine GameplayManager::Shake(float duration, float magnitude) {
    engine::Camera* camera = gameCamera.get();
    if (camera == nullptr) co_return;
    // The camera's rest is kept apart: a shake already running has moved the camera off it.
    CameraRest::BeginShake(camera->owner());
    const CameraRestore restore{gameCamera};
    float elapsed = 0;
    while (elapsed < duration) {
        camera = gameCamera.get();
        if (camera == nullptr) co_return;
        // The offsets replace the position rather than adding to it, so the shake cannot drift.
        const engine::Vec3 offset{engine::Random::Uniform(-1.0f, 1.0f) * magnitude,
                                  engine::Random::Uniform(-1.0f, 1.0f) * magnitude, 0};
        // With reduced motion the camera holds still; the draws stay, so a level plays the same.
        if (!Settings::ReducedMotion()) camera->transform().SetLocalPosition(offset);
        elapsed += engine::Time::frameTime();
        co_await engine::WaitFrame{};
    }
}
