// A save that another program held locked while the game started: the game plays on defaults,
// and whenever the file frees (on the menu, during play, on the level-end panel while the stars
// count or after) the store merges this run into it. Nothing the file held and nothing the run
// earned is lost, and the labels show the merged account.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>

#include "app/bot/BotPlayer.h"
#include "app/bot/BotRun.h"
#include "engine/Prefs.h"
#include "game/core/GameplayManager.h"
#include "game/levels/LevelManager.h"
#include "game/ui/ActionManager.h"
#include "tests/support/GameFixture.h"

namespace {

using app::bot::LevelResult;

std::map<std::string, int> AsMap(const engine::StoreValues& values) {
    return {values.begin(), values.end()};
}

// Fills a save, locks it through a second connection, and only then starts the game, so the game's
// store meets the lock on opening.
class LateSaveTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        {
            // The block destroys this store before the lock is taken.
            engine::PrefsStore save;
            ASSERT_TRUE(save.Open(dataDir().str()));
            for (const auto& [key, value] : kFile) save.SetInt(key, value);
        }
        ASSERT_EQ(sqlite3_open((dataDir().path() / "twinlane.db").c_str(), &other_), SQLITE_OK);
        // EXCLUSIVE takes the lock at once; a plain BEGIN would wait for the first statement that
        // touches the file.
        ASSERT_EQ(sqlite3_exec(other_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        StartGame();
    }
    app::GameOptions Options() override {
        app::GameOptions o = GameFixture::Options();
        o.storeBusyTimeoutMs = 20;
        return o;
    }
    void TearDown() override {
        // Comes first so that a test which failed early does not leave the file locked while the
        // game shuts down.
        Release();
        GameFixture::TearDown();
    }
    // May be called twice, as the test and TearDown both do: the null pointer turns the second
    // call into a no-op.
    void Release() {
        if (!other_) return;
        sqlite3_exec(other_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other_);
        other_ = nullptr;
    }

    // The test repeats 47 and 30 as literals, so change them together.
    const std::map<std::string, int> kFile = {{"CollectedStars", 47}, {"TWO_SAME_LANE_", 30},
                                              {"Learning1", 1},       {"LevelPurchaseTut", 1},
                                              {"Car_3", 1},           {"levelType2", 1}};
    sqlite3* other_ = nullptr;
};

// MomentName indexes its names by these values, so both lists must keep the same order.
enum class Moment { Menu, FirstLevel, PanelCounting, PanelAfterCount, SecondLevel };

class LateSaveMoments : public LateSaveTest, public ::testing::WithParamInterface<Moment> {
protected:
    // True on the frame the file frees.
    bool Now(int levelsEnded) {
        const bool playing = GameplayManager::Instance()->isPlaying;
        const bool panel = ActionManager::Instance()->SwitchLevelPanel.get()->shownInTree();
        const int counting = LevelManager::Instance()->star;
        // Counts on each call, whatever the moment. The test zeroes it when the first level ends,
        // so 60 in SecondLevel means frames of that level alone.
        if (playing) ++framesInPlay_;
        switch (GetParam()) {
            case Moment::Menu:
                return true;
            case Moment::FirstLevel:
                return levelsEnded == 0 && playing && framesInPlay_ == 120;
            case Moment::PanelCounting:
                return levelsEnded == 1 && panel && counting > 0;
            case Moment::PanelAfterCount:
                return levelsEnded == 1 && panel && counting == 0;
            case Moment::SecondLevel:
                return levelsEnded == 1 && playing && framesInPlay_ == 60;
        }
        return false;
    }
    int framesInPlay_ = 0;
};

TEST_P(LateSaveMoments, NothingTheFileHeldNorTheRunEarnedIsLostAndTheLabelsFollow) {
    engine::PrefsStore& store = engine().prefs();
    ASSERT_TRUE(store.behind()) << "the save was held at start";
    // The fallback of -1 comes back only if the store holds no such key; 0 could be a real total.
    ASSERT_EQ(store.GetInt("CollectedStars", -1), -1) << "playing on defaults";
    // The player goes through the learning levels again, as far as this run knows.
    Run("prefs set Learning1 1");
    Run("prefs set LevelPurchaseTut 1");

    engine::GameObject& holder = scene().CreateObject("Autopilot");
    auto& bot = holder.AddComponent<app::bot::BotPlayer>(game().input(), app::bot::BotConfig{},
                                                         app::bot::LaneCentres());
    int wonStars = 0, ended = 0;
    // Captures locals by reference, so it must not run after the test body returns. A lost level
    // counts as ended but adds no stars.
    bot.onLevelEnd = [&](const LevelResult& r) {
        ++ended;
        if (r.won) wonStars += r.stars;
        if (ended == 1) framesInPlay_ = 0;
    };
    bool freed = false;
    // The cap of 36000 frames makes a run that never ends two levels fail below instead of
    // hanging.
    for (int frame = 0; frame < 60 * 600 && ended < 2; ++frame) {
        ASSERT_TRUE(bot.problem().empty()) << bot.problem();
        game().Step();
        if (freed || !Now(ended)) continue;
        freed = true;
        LevelManager* levels = LevelManager::Instance();
        // Read before the release, so the difference is the merge alone: a label of 5 must become
        // 52.
        const int label = levels->TotalStarsCollected, menu = ActionManager::Instance()->totalGameStar;
        Release();
        // No Step runs between this and the checks, so the labels have to change within Retry
        // itself.
        ASSERT_TRUE(store.Retry()) << store.lastError();
        EXPECT_EQ(levels->TotalStarsCollected, label + 47) << "the label moves by the save's total";
        EXPECT_EQ(ActionManager::Instance()->totalGameStar, menu + 47);
        EXPECT_GE(store.GetInt("TWO_SAME_LANE_", 0), 30) << "progress never goes back";
    }
    ASSERT_TRUE(freed);
    ASSERT_EQ(ended, 2);
    Run("seconds 3");  // the second panel's count ends
    ASSERT_TRUE(store.WaitForWrites());
    const int account = store.GetInt("CollectedStars", 0);
    // With no stars won, the next check would pass even if the merge had dropped the run's
    // earnings.
    EXPECT_GT(wonStars, 0) << "the run earned something to keep";
    // If the run won 5 stars this expects 52; keeping only one side would give 47 or 5.
    EXPECT_EQ(account, 47 + wonStars) << "the save's stars and every star this run earned";
    EXPECT_EQ(LevelManager::Instance()->TotalStarsCollected, account) << "the label shows the account";
    EXPECT_EQ(store.GetInt("Car_3", 0), 1);
    EXPECT_EQ(store.GetInt("levelType2", 0), 1);
    // Copied now because the game's store is torn down next.
    const std::map<std::string, int> memory = AsMap(store.values());
    // Ends the game before the file is reopened. The fixture's own TearDown calls this again, so
    // it has to tolerate a second call.
    GameFixture::TearDown();
    engine::PrefsStore reread;
    ASSERT_TRUE(reread.Open(dataDir().str()));
    EXPECT_EQ(AsMap(reread.values()), memory) << "the file holds what the game held";
}

// GoogleTest needs these suffixes to be unique and made of plain letters, digits or underscores.
std::string MomentName(const ::testing::TestParamInfo<Moment>& info) {
    static const char* const kNames[] = {"OnTheMenu", "DuringTheFirstLevel", "OnThePanelWhileCounting",
                                         "OnThePanelAfterTheCount", "DuringTheSecondLevel"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Released, LateSaveMoments,
                         ::testing::Values(Moment::Menu, Moment::FirstLevel, Moment::PanelCounting,
                                           Moment::PanelAfterCount, Moment::SecondLevel),
                         MomentName);

}  // namespace
