#include "game/levels/LevelManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "game/core/GameplayManager.h"
#include "game/player/CarManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/traffic/TrafficManager.h"
#include "game/ui/ActionManager.h"
#include "game/ui/GameText.h"

namespace {

void ShowNumber(engine::Ref<engine::Text>& label, int value) {
    if (engine::Text* text = label.get()) text->text = ui::Count(value);
}

}  // namespace

LevelManager::LevelManager() {
    // Progress never goes back, and an unlocked type stays unlocked, when a save read late is
    // merged with this run.
    if (engine::Engine* running = engine::Engine::Current()) {
        engine::PrefsStore& store = running->prefs();
        for (std::size_t t = 1; t < Level_Type.size(); ++t)
            store.SetMergeRule(Level_Type[t], engine::MergeRule::Highest);
        store.SetMergeRuleForPrefix(UnlockedType, engine::MergeRule::Highest);
    }
}

void LevelManager::OnStarsChanged(const StarAccount::Change& change) {
    switch (change.cause) {
        case StarAccount::Cause::Banked:
            break;  // the level-end count moves the label from the total before the win
        case StarAccount::Cause::Merged:
            // The label may be counting: it moves by what the save brought.
            TotalStarsCollected += change.after - change.before;
            ShowNumber(ActionManager::Instance()->totalStarCountText, TotalStarsCollected);
            break;
        default:
            TotalStarsCollected = change.after;
            break;
    }
}

const std::string& LevelManager::ProgressKey() const {
    // A level type outside the table reads the key of no level type rather than past the array.
    if (levelType < 0 || levelType >= static_cast<int>(Level_Type.size())) return Level_Type[0];
    return Level_Type[static_cast<std::size_t>(levelType)];
}

// Each call overwrites currentLevel with the stored level, also when it comes through StreakLimit
// or LevelsOnWin. A type without stored progress starts at 1.
int LevelManager::GetLevelProgress() {
    currentLevel = engine::Store::GetInt(ProgressKey(), 1);
    return currentLevel;
}

// Writes maxLevel, not currentLevel, so maxLevel must be set first, as LevelsOnWin does.
void LevelManager::SaveLevelProgress() {
    engine::Store::SetInt(ProgressKey(), maxLevel);
}

bool LevelManager::GetLevelStats() {
    bool loaded = false;
    LevelData* data = levelData.get();
    if (data == nullptr) {
        engine::Log::Warning("LevelManager has no LevelData: level parameters not loaded");
    } else if (levelType >= LevelType::TwoSameLane && levelType <= LevelType::SingleLane) {
        loaded = data->LevelPropertiesOne(GetLevelProgress());
    } else if (levelType == LevelType::MixLane || levelType == LevelType::Defaulter) {
        loaded = data->LevelPropertiesTwo(GetLevelProgress(), levelType == LevelType::Defaulter);
    } else {
        // LevelData is not asked in this case, so the reason is set here for the caller to read.
        data->lastError = "level type " + std::to_string(levelType) + " has no level table";
    }
    // The type is recorded as last played even when its table could not serve the level.
    engine::Store::SetInt(LastPlayedType, levelType);
    return loaded;
}

// Outside testing the argument is ignored and the count loaded from the level table stands.
int LevelManager::SetToSpawn(bool testing, int carSetToSpawn) {
    if (testing) totalSetToSpawn = carSetToSpawn;
    return totalSetToSpawn;
}

int LevelManager::LastPlayedLevelType() {
    return engine::Store::GetInt(LastPlayedType, 1);
}

// A stored type outside the table gives 1, the same as a type without progress.
int LevelManager::GetMaxForLastTypePlayed() {
    const int type = LastPlayedLevelType();
    if (type < 0 || type >= static_cast<int>(Level_Type.size())) return 1;
    return engine::Store::GetInt(Level_Type[static_cast<std::size_t>(type)], 1);
}

void LevelManager::SaveUnlockedLevelType(int type, int saveNumber) {
    engine::Store::SetInt(UnlockedType + std::to_string(type), saveNumber);
}

int LevelManager::GetUnlockedLevelType(int type) {
    return engine::Store::GetInt(UnlockedType + std::to_string(type), 0);
}

void LevelManager::SaveLevelTypePurchaseTut(int value) {
    engine::Store::SetInt(LevelTypePurchaseTut, value);
}

// A type outside the table takes the nearest entry: -1 gives 10 and 9 gives 2000.
int LevelManager::MaxStarForLevelType(int lvlType) const {
    const int last = static_cast<int>(starLimitPerLevelType.size()) - 1;
    return starLimitPerLevelType[static_cast<std::size_t>(std::clamp(lvlType, 0, last))];
}

void LevelManager::ResetLevel() {
    vehicleReached = 0;
    carPassed = 0;
    totalVehicleSpawned = 0;
    lastSet = false;
}

// Passing every car spawned so far is not enough: between two sets 6 of 6 may have passed while
// more are to come. The lastSet flag and the question to TrafficManager keep the level open until
// then.
void LevelManager::CheckPassedCar() {
    if (lastSet && vehicleReached >= totalVehicleSpawned &&
        !TrafficManager::Instance()->TrafficYetToSpawn() && carPassed >= totalVehicleSpawned)
        OnLevelComplete();
}

// CheckPassedCar and LearningStreak can both arrive here, and more than once. The levelCompleted
// flag lets one call report the win and start the routine; ResetLevel does not clear it.
void LevelManager::OnLevelComplete() {
    if (levelCompleted) return;
    AnalyticsManager::Instance()->LevelCompleted();
    StartRoutine(GameplayManager::Instance()->LevelWinWait());
    levelCompleted = true;
}

void LevelManager::OnLevelFail() {
    AnalyticsManager::Instance()->LevelFailed();
    StartRoutine(GameplayManager::Instance()->LevelFailWait());
}

void LevelManager::LevelsOnWin(bool added) {
    if (added) return;
    // The progress and the level's stars reach the file in one transaction, on the winning frame.
    engine::Store::Batch batch;
    GameplayManager* gameplay = GameplayManager::Instance();
    nextLevel = currentLevel + 1;
    if (nextLevel >= static_cast<int>(streakLimitPerLearningLevel.size()) && gameplay->IsLearning() &&
        levelType <= MaxLevelType) {
        // The second learning level is won: the type's normal levels start at level 1.
        gameplay->SaveLearning(1);
        nextLevel = 1;
        maxLevel = 1;
        SaveLevelProgress();
    } else if (nextLevel > GetLevelProgress()) {
        maxLevel = nextLevel;
        SaveLevelProgress();
    }
    if (gameplay->IsLearning()) return;

    TotalStarsCollected = stars_.Total();
    gameplay->newTypeUnlocked = TotalStarsCollected + star >= 10 && levelType < MaxLevelType &&
                                engine::Store::GetInt(LevelTypePurchaseTut, 0) != 1;
    // The stars the level-end count would add: none in a learning level, none when a police
    // vehicle got away (a rewarded ad may still bring them).
    if (!TrafficManager::Instance()->isLearning && !CarManager::Instance()->defaulterMissed) BankLevelStars();
}

void LevelManager::BankLevelStars() {
    if (star <= starsBanked_) return;
    stars_.Bank(star - starsBanked_);
    starsBanked_ = star;
}

// Progress 1 gives a goal of 7, and 2 or more gives 10.
int LevelManager::StreakLimit() {
    // Only learning levels 1 and 2 have a goal; a progress outside them (test switches) takes the
    // nearest one instead of reading past the table.
    const int last = static_cast<int>(streakLimitPerLearningLevel.size()) - 1;
    return streakLimitPerLearningLevel[static_cast<std::size_t>(std::clamp(GetLevelProgress(), 1, last))];
}

void LevelManager::LearningStreak() {
    if (!GameplayManager::Instance()->IsLearning()) return;
    const int limit = StreakLimit();
    // Reaching the goal completes the level directly, without the car counts that CheckPassedCar
    // asks for.
    if (streak >= limit) {
        streakCompleted = true;
        OnLevelComplete();
    }
    ActionManager* screens = ActionManager::Instance();
    ShowNumber(screens->streakTxt, streak);
    ShowNumber(screens->streakForLevelTxt, limit);
}

bool LevelManager::StreakReset() {
    streakCompleted = false;
    streak = 0;
    return false;
}

// The type is stored as given, but the level only when the type has a key in the table, which
// keeps the index inside the array.
void LevelManager::ResetData(int type, int level) {
    engine::Store::SetInt(LevelTypeString, type);
    if (type >= 0 && type < static_cast<int>(Level_Type.size()))
        engine::Store::SetInt(Level_Type[static_cast<std::size_t>(type)], level);
}

// Each pass overwrites the stored level type, so 5 remains after the loop.
void LevelManager::ResetAllLevelType() {
    for (int i = 0; i <= 5; ++i) {
        engine::Store::SetInt(LevelTypeString, i);
        engine::Store::SetInt(Level_Type[static_cast<std::size_t>(i)], 1);
    }
}

// Both counts must go together: 5 banked stars left over would make BankLevelStars hold back the
// first 5 of the next level.
void LevelManager::ResetCoinStatus() {
    star = 0;
    starsBanked_ = 0;
    ShowNumber(ActionManager::Instance()->starCountShow, 0);
}

int LevelManager::GetStars() {
    TotalStarsCollected = stars_.Total();
    return TotalStarsCollected;
}

void LevelManager::SetTotalStar(int currentStarCount) {
    TotalStarsCollected = currentStarCount;
    stars_.Set(currentStarCount);
}

void LevelManager::SaveStars() {
    stars_.Set(TotalStarsCollected);
}

engine::Routine LevelManager::AddStarsToAccount(std::function<void()> onComplete) {
    return CountStars(false, std::move(onComplete));
}

engine::Routine LevelManager::AddStarOnWatchingAd(std::function<void()> onComplete) {
    return CountStars(true, std::move(onComplete));
}

void LevelManager::ShowStarCounts() {
    ActionManager* screens = ActionManager::Instance();
    ShowNumber(screens->starCountShow, star);
    ShowNumber(screens->totalStarCountText, TotalStarsCollected);
}

engine::Routine LevelManager::CountStars(bool always, std::function<void()> onComplete) {
    // The banked stars are in the account already: the labels count from the total before them.
    const int banked = starsBanked_;
    TotalStarsCollected = GetStars() - banked;
    int counted = 0;
    while (star > 0) {
        --star;
        if (always ||
            (GameplayManager::Instance()->levelComplete && !CarManager::Instance()->defaulterMissed)) {
            ++TotalStarsCollected;
            ++counted;
        }
        ShowStarCounts();
        co_await engine::WaitSeconds{0.03f};
    }
    // Stars picked up after the win was written reach the account here, with the count.
    if (counted > banked) stars_.Bank(counted - banked);
    starsBanked_ = 0;
    TotalStarsCollected = GetStars();
    if (onComplete) onComplete();
}
