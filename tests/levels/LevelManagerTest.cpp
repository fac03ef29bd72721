/*
 * Checks what a win writes to the store: the next level, the end of the learning phase and the
 * hint that a new type can be bought. The tests set the store and the manager's fields by hand,
 * call LevelsOnWin and read the store back, with no game scene running. The type, the level played
 * and the saved progress decide the result together, so they must be set before the call.
 */
#include "game/levels/LevelManager.h"

#include <gtest/gtest.h>

#include "engine/Prefs.h"
#include "game/core/GameplayManager.h"
#include "tests/support/EngineFixture.h"

namespace {

// The engine is declared first because the references after it are created in its scene while the
// fixture is built.
struct LevelManagerTest : ::testing::Test {
    testsupport::EngineFixture bare{{.seed = 7}};
    GameplayManager& gameplay = Add<GameplayManager>("GameplayManager");
    LevelManager& levels = Add<LevelManager>("LevelManager");

    template <class T>
    T& Add(const char* name) {
        T& component = bare.scene().CreateObject(name).AddComponent<T>();
        component.enabled = false;
        return component;
    }
    // The default of 1 is what a level type without saved progress starts from.
    static int Progress(const char* key) { return engine::Store::GetInt(key, 1); }
};

// While learning, a win at level 1 saves 2 as usual, but a win at level 2 sets the learning flag
// and puts progress back to 1, where the normal levels begin. Type 5 has no flag stored and gets
// none.
TEST_F(LevelManagerTest, WinningSavesTheNextLevelAndEndsTheLearningPhase) {
    struct Case {
        const char* name;
        int type;
        const char* key;
        int learningFlag;  // stored before the win; -1 for none
        int progress;      // saved progress, which is also the level played
        int savedAfter;
        int learningAfter;  // -1: nothing stored
    };
    const Case cases[] = {
        {"learning level 1", 1, "TWO_SAME_LANE_", -1, 1, 2, -1},
        {"learning level 2", 4, "MIX_LANE_", 0, 2, 1, 1},
        {"normal level", 3, "SINGLE_LANE_", 1, 7, 8, 1},
        {"normal level beyond the table", 2, "TWO_OPPOSITE_LANE_", 1, 140, 141, 1},
        {"police level type", 5, "DEFAULTER", -1, 1, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so flags and progress of the case before have to go first.
        engine::Store::DeleteAll();
        const std::string learningKey = "Learning" + std::to_string(c.type);
        if (c.learningFlag >= 0) engine::Store::SetInt(learningKey, c.learningFlag);
        engine::Store::SetInt(c.key, c.progress);
        levels.levelType = c.type;
        levels.currentLevel = c.progress;
        levels.LevelsOnWin(false);
        EXPECT_EQ(Progress(c.key), c.savedAfter);
        EXPECT_EQ(engine::Store::GetInt(learningKey, -1), c.learningAfter);
    }
}

TEST_F(LevelManagerTest, ReplayingAnOlderLevelOrAnAddedWinSavesNothing) {
    engine::Store::SetInt("Learning3", 1);
    engine::Store::SetInt("SINGLE_LANE_", 9);
    levels.levelType = 3;
    // Level 4 is behind the saved 9, so winning it again must neither raise the progress nor pull
    // it back to 5.
    levels.currentLevel = 4;
    levels.LevelsOnWin(false);
    EXPECT_EQ(Progress("SINGLE_LANE_"), 9);

    levels.currentLevel = 9;
    // Level 9 is now the newest one and would save 10 with false; the argument alone prevents
    // that.
    levels.LevelsOnWin(true);
    EXPECT_EQ(Progress("SINGLE_LANE_"), 9);
}

// Account and earned stars count together: 8 + 2 reaches the 10 needed and 8 + 1 doesn't. A hint
// already seen blocks the unlock, and type 5 gives none even with 100 stars.
TEST_F(LevelManagerTest, NewTypeUnlockedWhenTheAccountCanBuyTheNextType) {
    struct Case {
        int type;
        int account;
        int earned;
        int purchaseHintSeen;
        bool unlocked;
    };
    const Case cases[] = {
        {1, 8, 2, 0, true},  {4, 8, 2, 0, true},  {3, 0, 10, 0, true},   {2, 8, 1, 0, false},
        {1, 8, 2, 1, false}, {5, 8, 2, 0, false}, {5, 100, 0, 0, false},
    };
    for (const Case& c : cases) {
        engine::Store::DeleteAll();
        for (int type = 1; type <= 4; ++type) engine::Store::SetInt("Learning" + std::to_string(type), 1);
        engine::Store::SetInt("CollectedStars", c.account);
        engine::Store::SetInt("LevelPurchaseTut", c.purchaseHintSeen);
        // Preset to the opposite of the expected value, so the test passes only if LevelsOnWin
        // writes the flag both ways.
        gameplay.newTypeUnlocked = !c.unlocked;
        levels.levelType = c.type;
        levels.currentLevel = 3;
        levels.star = c.earned;
        levels.LevelsOnWin(false);
        EXPECT_EQ(gameplay.newTypeUnlocked, c.unlocked)
            << "type " << c.type << " account " << c.account << " + " << c.earned << " hint "
            << c.purchaseHintSeen;
        // The earned stars are only weighed for the unlock; this call doesn't add them to the
        // total.
        EXPECT_EQ(levels.TotalStarsCollected, c.account);
    }
}

TEST_F(LevelManagerTest, FirstLearningWinLeavesTheUnlockAlone) {
    // 50 stars would be plenty for an unlock, so it is the learning phase that leaves the flag
    // alone.
    engine::Store::SetInt("CollectedStars", 50);
    levels.levelType = 1;
    levels.currentLevel = 1;
    gameplay.newTypeUnlocked = false;
    levels.LevelsOnWin(false);
    EXPECT_FALSE(gameplay.newTypeUnlocked);
}

TEST_F(LevelManagerTest, StoreDefaultsAndKeys) {
    levels.levelType = 4;
    EXPECT_EQ(levels.GetLevelProgress(), 1);
    EXPECT_EQ(levels.LastPlayedLevelType(), 1);
    EXPECT_EQ(levels.GetMaxForLastTypePlayed(), 1);
    EXPECT_EQ(levels.GetStars(), 0);
    for (int type = 0; type <= 5; ++type) EXPECT_EQ(levels.GetUnlockedLevelType(type), 0);

    levels.SaveUnlockedLevelType(3, 1);
    EXPECT_EQ(engine::Store::GetInt("levelType3", 0), 1);
    levels.SetTotalStar(42);
    EXPECT_EQ(engine::Store::GetInt("CollectedStars", 0), 42);
    // ResetData writes two keys: the progress of the given type, and Level_Type with the type
    // itself.
    levels.ResetData(2, 17);
    EXPECT_EQ(engine::Store::GetInt("TWO_OPPOSITE_LANE_", 0), 17);
    EXPECT_EQ(engine::Store::GetInt("Level_Type", 0), 2);
    // This replaces the 17 saved above as well, and leaves Level_Type at 5.
    levels.ResetAllLevelType();
    for (const char* key :
         {"NIL", "TWO_SAME_LANE_", "TWO_OPPOSITE_LANE_", "SINGLE_LANE_", "MIX_LANE_", "DEFAULTER"})
        EXPECT_EQ(engine::Store::GetInt(key, 0), 1) << key;
    EXPECT_EQ(engine::Store::GetInt("Level_Type", 0), 5);
    EXPECT_EQ(levels.MaxStarForLevelType(2), 700);
}

}  // namespace
