#pragma once
// Level progress per level type, the learning streak, win and loss, the unlock flags and the star
// account. Progress lives in the store; the fields below describe the level being played.
#include <array>
#include <functional>
#include <string>

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "game/core/Singleton.h"
#include "game/core/StarAccount.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelType.h"

class LevelManager : public Singleton<LevelManager> {
public:
    // Registers how the progress keys merge into a save read late, and follows the star account.
    LevelManager();

    int totalSetToSpawn = 0;
    int totalVehicleSpawned = 0;
    int vehicleReached = 0;
    int carPassed = 0;
    bool levelCompleted = false;
    int currentLevel = 0;

private:
    int nextLevel = 0;

public:
    int maxLevel = 0;
    int levelType = 1;

private:
    static constexpr int MaxLevelType = LevelType::Last;
    const std::string UnlockedType = "levelType";
    const std::string LastPlayedType = "LastType";
    const std::string LevelTypeString = "Level_Type";
    const std::string StarsString = "CollectedStars";
    const std::string LevelTypePurchaseTut = "LevelPurchaseTut";

public:
    // Entry t is the progress key of level type t; entry 0 belongs to no level type.
    std::array<std::string, 6> Level_Type = {"NIL",          "TWO_SAME_LANE_", "TWO_OPPOSITE_LANE_",
                                             "SINGLE_LANE_", "MIX_LANE_",      "DEFAULTER"};

private:
    // Entry p is the streak goal of learning level p; the length also ends the learning phase.
    static constexpr std::array<int, 3> streakLimitPerLearningLevel = {7, 7, 10};
    static constexpr std::array<int, 6> starLimitPerLevelType = {10, 300, 700, 1200, 1800, 2000};

public:
    int streak = 0;
    bool streakCompleted = false;

private:
    static constexpr int laneShifterUnlockLevel = 5;

public:
    engine::Ref<LevelData> levelData;
    bool lastSet = false;

    // Star account: the stored total is the account's (the only writer of its key).
    StarAccount& stars() { return stars_; }
    int star = 0;
    // The account as last read, changed or counted; what the star labels show.
    int TotalStarsCollected = 0;

    // Level progress and level type.
    int GetLevelProgress();
    void SaveLevelProgress();
    // Loads the level's parameters from its table. Returns false, loading nothing, when the
    // table cannot serve the level (the reason is in levelData->lastError and the log).
    bool GetLevelStats();
    int SetToSpawn(bool testing, int carSetToSpawn);
    int LastPlayedLevelType();
    int GetMaxForLastTypePlayed();
    void SaveUnlockedLevelType(int type, int saveNumber);
    int GetUnlockedLevelType(int type);
    void SaveLevelTypePurchaseTut(int value);
    int MaxStarForLevelType(int lvlType) const;
    // Traffic changes lanes only in levels above this number.
    int LaneShifterUnlockLevel() const { return laneShifterUnlockLevel; }

    // Level counters and results.
    void ResetLevel();
    void CheckPassedCar();
    void OnLevelComplete();
    void OnLevelFail();
    void LevelsOnWin(bool added);

    // Streak of a learning level.
    int StreakLimit();
    void LearningStreak();
    bool StreakReset();
    bool StreakCompleted() const { return streakCompleted; }

    // Test switches.
    void ResetData(int levelType, int level);
    void ResetAllLevelType();

    // Star account. GetStars reads the account into TotalStarsCollected; SetTotalStar gives the
    // account a whole total; the label value follows every change but the win's banking (the
    // level-end count moves it) and shifts with a merged save.
    void IncreaseStar() { ++star; }
    void ResetCoinStatus();
    int GetStars();
    void SetTotalStar(int currentStarCount);
    void SaveStars();
    // Counts the level's stars into the account, one every 0.03 s; they reach the account only
    // for a won level in which no police vehicle got away.
    engine::Routine AddStarsToAccount(std::function<void()> onComplete);
    // The same count after a rewarded ad: the stars always reach the account.
    engine::Routine AddStarOnWatchingAd(std::function<void()> onComplete);
    // Writes the level's stars into the account now (the win, an ad's reward), so a game that
    // stops before or during the count keeps them; the count then only moves the labels.
    void BankLevelStars();

private:
    const std::string& ProgressKey() const;
    engine::Routine CountStars(bool always, std::function<void()> onComplete);
    void ShowStarCounts();
    int starsBanked_ = 0;  // stars of this level already in the account and not yet counted
    void OnStarsChanged(const StarAccount::Change& change);
    StarAccount stars_{[this](const StarAccount::Change& change) { OnStarsChanged(change); }};
};
