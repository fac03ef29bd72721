#pragma once
// Sequences one level from its start to its win or fail, drives traffic and the cars every late
// frame while the level plays, and holds the run-state flags most of the game reads.
#include <string>

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "game/core/Singleton.h"

class GameplayManager : public Singleton<GameplayManager> {
public:
    // Registers how the learning flags merge into a save read late.
    GameplayManager();

    // Test switches, all off in a release scene. The resets run at scene start only with isTesting.
    bool isTesting = false;
    int levelTypeTesting = 0;
    int levelNumberTesting = 0;
    int carSetTesting = 0;
    bool resetLearningForAll = false;
    bool resetLevelData = false;
    int starValue = 0;
    bool resetStars = false;
    bool resetLevelTypePurchase = false;
    bool resetCarPurchase = false;
    bool resetRoadPurchase = false;

    // Lane markers (their x are the lane centres) and the traffic points; set by the scene.
    engine::Ref<engine::GameObject> extremeRight;
    engine::Ref<engine::GameObject> extremeLeft;
    engine::Ref<engine::GameObject> left;
    engine::Ref<engine::GameObject> right;
    engine::Ref<engine::GameObject> trafficEndPoint;
    engine::Ref<engine::GameObject> trafficStartPoint;

    // Run state.
    bool isPlaying = false;
    bool gamePaused = false;
    bool levelFailed = false;
    bool levelComplete = false;
    bool reset = false;
    float interval = 0;
    float spawnTimeOffsetLow = -0.3f;
    float spawnTimeOffsetHigh = 0.3f;
    engine::Ref<engine::Camera> gameCamera;
    bool creatingPools = false;
    bool askedForHelp = false;
    bool activateHelper = false;
    bool newTypeUnlocked = false;
    // Why the last StartGame could not start its level (a broken level table); empty otherwise.
    std::string startError;

    engine::Transform* ExtremeRight() const;
    engine::Transform* ExtremeLeft() const;
    engine::Transform* Left() const;
    engine::Transform* Right() const;
    engine::Transform* TrafficEndPoint() const;
    engine::Transform* TrafficStartPoint() const;

    void StartGame();
    engine::Routine StartingGame();
    void IsPlaying(bool playing);
    void LevelFail();
    engine::Routine LevelFailWait();
    engine::Routine LevelWinWait();
    void LevelSwitch();

    bool IsLearning();
    int LearningStatus();
    void SaveLearning(int vol);
    bool ShowTutorial();

    float CurrentTrafficSpawnInterval();
    float LicenseTrafficSpawnInterval();
    float SpawnoffsetinCheck();

    engine::Routine Shake(float duration, float magnitude);

    void Start() override;
    void AfterUpdate() override;

private:
    const std::string LearningKey = "Learning";
    void RunTestSwitches();
};
