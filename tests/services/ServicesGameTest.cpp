// Ads, analytics and reminders inside a running game.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "game/levels/LevelManager.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/SqliteNotificationService.h"
#include "game/ui/ActionManager.h"
#include "tests/services/AnalyticsLog.h"
#include "tests/support/GameFixture.h"
#include "tests/support/Process.h"

namespace {

using std::chrono::minutes;
using std::chrono::system_clock;

// The game's calendar clock stands still here, so fire times are exact whenever the test runs.
const system_clock::time_point kNow = system_clock::time_point(std::chrono::seconds(1'800'000'000));

// Runs the game with a fixed calendar clock and looks at its reminders from outside, through the
// database file.
class ServicesGameTest : public testsupport::GameFixture {
protected:
    // Takes the base fixture's options and replaces only the clock, so the rest of the setup stays
    // the same as in other game tests.
    app::GameOptions Options() override {
        app::GameOptions o = GameFixture::Options();
        o.wallClock = [] { return kNow; };
        return o;
    }
    std::vector<ScheduledNotification> Pending() {
        // A new read-only service for each call, so the answer is what the file holds at that
        // moment and not what the running game has in memory.
        SqliteNotificationService reader(dataDir() / "twinlane.db", /*readOnly=*/true);
        return reader.Pending(kNow);
    }
    static std::vector<int> Ids(const std::vector<ScheduledNotification>& list) {
        std::vector<int> ids;
        for (const auto& n : list) ids.push_back(n.id);
        return ids;
    }
};

TEST_F(ServicesGameTest, EveryAnalyticsEventCarriesItsParameters) {
    Run("seconds 0.5");
    LevelManager* levels = LevelManager::Instance();
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    // The last played type and its progress (4 and 9) differ from the current type and level (2
    // and 7), so an event that takes its values from the wrong pair is noticed.
    engine::Store::SetInt("LastType", 4);
    engine::Store::SetInt("MIX_LANE_", 9);
    levels->levelType = 2;
    levels->currentLevel = 7;

    struct Case {
        std::function<void()> call;
        const char* event;
        std::vector<std::pair<std::string, std::string>> params;
    };
    // The order of the cases matters: the third one sets "Learning2" to 1, and the same two calls
    // give Streak events before it and Level events after it.
    const std::vector<Case> cases = {
        // Level type 2 has not finished its learning phase ("Learning2" is 0).
        {[&] { analytics->LevelStarted(); }, "StreakStarted", {{"LevelType", "2"}, {"Level", "7"}}},
        {[&] { analytics->LevelCompleted(); }, "StreakCompleted", {{"LevelType", "2"}, {"Level", "7"}}},
        {[&] {
             engine::Store::SetInt("Learning2", 1);
             analytics->LevelStarted();
         },
         "LevelStarted",
         {{"LevelType", "2"}, {"Level", "7"}}},
        {[&] { analytics->LevelCompleted(); }, "LevelCompleted", {{"LevelType", "2"}, {"Level", "7"}}},
        {[&] { analytics->LevelFailed(); }, "LevelFailed", {{"LevelType", "2"}, {"Level", "7"}}},
        {[&] { analytics->RetryingLevel(); }, "LevelRetry", {{"LevelType", "2"}, {"Level", "7"}}},
        // The last played type and its progress, not the type shown on the menu.
        {[&] { analytics->AdForCoin(); }, "WatchAdForCoin", {{"LevelType", "4"}, {"Level", "9"}}},
        {[&] { analytics->CarClickedToBuy("4", 1000); }, "CarClicked", {{"CarNumber", "4"}}},
        {[&] { analytics->CarBought("4", 1000); }, "CarBought", {{"CarNumber", "4"}}},
        {[&] { analytics->RoadClickedToBuy("3", 500); }, "RoadClicked", {{"RoadNumber", "3"}}},
        {[&] { analytics->RoadBought("3", 500); }, "RoadBought", {{"RoadNumber", "3"}}},
    };
    // The game has logged events of its own while starting, so the cases are found by counting on
    // from here.
    const size_t before = servicestest::ReadEvents(dataDir().path()).size();
    for (const Case& c : cases) c.call();
    analytics->NotifClicked("FourHourNotice", 1000);

    const auto events = servicestest::ReadEvents(dataDir().path());
    // One event for each case and one for the NotifClicked call, which has its own checks as its
    // value is a number.
    ASSERT_EQ(events.size(), before + cases.size() + 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        const servicestest::Event& e = events[before + i];
        SCOPED_TRACE(cases[i].event);
        EXPECT_EQ(e.name, cases[i].event);
        // The number of parameters is checked too, so the price passed to the car and road calls
        // must not appear in the event.
        ASSERT_EQ(e.paramOrder.size(), cases[i].params.size());
        for (size_t p = 0; p < cases[i].params.size(); ++p) {
            EXPECT_EQ(e.paramOrder[p], cases[i].params[p].first);
            EXPECT_EQ(e.params.at(cases[i].params[p].first), cases[i].params[p].second);
        }
    }
    const servicestest::Event& notif = events.back();
    EXPECT_EQ(notif.name, "NotifClicked");
    EXPECT_EQ(notif.params.at("FourHourNotice"), 1000);  // a number, not a text
}

TEST_F(ServicesGameTest, EventsOfARunAreOnDiskAfterANormalQuit) {
    Run("seconds 0.5");
    // The car numbers run from 1 to 10, five times each; repeated events must all be kept.
    for (int i = 0; i < 50; ++i) AnalyticsManager::Instance()->CarClickedToBuy(std::to_string(i % 10 + 1), 0);
    RestartGame();  // the previous game shuts down like a quit
    std::ifstream in(dataDir() / "analytics.jsonl");
    int lines = 0;
    // Adds 1 for each line that has the event name and 0 for the others, as the game's own events
    // are in the same file.
    for (std::string l; std::getline(in, l);) lines += l.find("\"CarClicked\"") != std::string::npos;
    EXPECT_EQ(lines, 50);
}

// Starts the level-end ad by calling the ad manager directly, without a press on the panel's
// button, and leaves it to each test to let the time pass.
class LevelEndAdTest : public ServicesGameTest {
protected:
    // The level-end panel of a police level in which a vehicle got away, with the level's stars
    // still in the level's count.
    void PanelWithStars(int levelStars) {
        Run("seconds 1.5");
        LevelManager* levels = LevelManager::Instance();
        levels->levelType = 5;
        levels->star = levelStars;
        // The account starts at 40, so 12 level stars that are paid once give 52; 40 would mean
        // not paid and 64 paid twice.
        levels->SetTotalStar(40);
        ActionManager* screens = ActionManager::Instance();
        screens->SwitchLevelPanel->SetShown(true);
        screens->HomeButton->SetShown(true);
        screens->NextretryButton->SetShown(true);
        AdManager::Instance()->ShowRewardedVideo();
    }
};

TEST_F(LevelEndAdTest, AWatchedAdCountsTheLevelsStarsIntoTheAccountAndBringsTheButtonsBack) {
    PanelWithStars(12);
    Run("seconds 0.5");
    EXPECT_EQ(Get("HomeButton.scaleX"), "0");  // collapsed while the ad plays
    Run("seconds 5");
    Run("seconds 1");  // 12 stars at 0.03 s each
    EXPECT_EQ(Run("prefs get CollectedStars"), "52");
    // The stars are moved and not copied: the level's count is down to 0 once the account has
    // them.
    EXPECT_EQ(Get("LevelManager.star"), "0");
    EXPECT_EQ(Get("HomeButton.active"), "true");
    EXPECT_EQ(Get("HomeButton.scaleX"), "1");
    EXPECT_EQ(Get("NextretryButton.scaleX"), "1");
    EXPECT_EQ(Get("ActionManager.adWatched"), "true");
}

TEST_F(LevelEndAdTest, TheBackKeyDuringTheAdNeitherLeavesThePanelNorLosesTheStars) {
    PanelWithStars(12);
    Run("seconds 1");
    ASSERT_EQ(Run("key escape"), "ok");
    Run("seconds 2");  // Home would have faded the panel out by now
    EXPECT_EQ(Get("SwitchLevelPanel.active"), "true");
    EXPECT_EQ(Get("ActionManager.buttonPressed"), "false");
    // With the 3 s before, this makes 7 s, enough for the ad of 5 s and the count of the stars.
    Run("seconds 4");
    EXPECT_EQ(Run("prefs get CollectedStars"), "52");
    EXPECT_EQ(Get("HomeButton.scaleX"), "1");
}

TEST_F(LevelEndAdTest, ASkippedOrFailedAdAddsNothingButTheButtonsComeBack) {
    for (const char* mode : {"skip", "fail"}) {
        SCOPED_TRACE(mode);
        // A new game for each mode, so the panel and the ad state left by the skipped ad do not
        // affect the failed one.
        RestartGame();
        ASSERT_EQ(Run(std::string("ad mode ") + mode), "ok");
        Run("log");
        PanelWithStars(12);
        // One second is enough here, since a skipped or failed ad ends long before the 5 s of a
        // watched one.
        Run("seconds 1");
        EXPECT_EQ(Run("prefs get CollectedStars"), "40");
        EXPECT_EQ(Get("HomeButton.active"), "true");
        EXPECT_EQ(Get("HomeButton.scaleX"), "1");
        EXPECT_EQ(Get("NextretryButton.scaleX"), "1");
        const bool warned = Run("log").find("The ad did not finish due to an error.") != std::string::npos;
        // Only the failure may be logged as one; a skip is the player's choice and must not give
        // the warning.
        EXPECT_EQ(warned, std::string(mode) == "fail");
    }
}

TEST_F(LevelEndAdTest, AfterAShopAdTheNextResultIsALevelEndResult) {
    Run("seconds 1.5");
    ASSERT_EQ(Run("ad mode skip"), "ok");
    AdManager::Instance()->ShowShopRewardedAd();
    Run("seconds 0.5");
    // The flag has to be cleared even though the shop ad was skipped, or the next result would be
    // handled as one from the shop.
    EXPECT_EQ(Get("AdManager.shopRewarded"), "false");
    ASSERT_EQ(Run("ad mode ready"), "ok");
    // Gives the next ad time to load before it is asked for.
    Run("seconds 1.5");
    PanelWithStars(3);
    Run("seconds 6.5");
    // The 40 stars of the account and the 3 of the level.
    EXPECT_EQ(Run("prefs get CollectedStars"), "43");
}

TEST_F(ServicesGameTest, RemindersAreScheduledASecondAfterEveryStart) {
    // 55 frames are a little less than a second and the 10 after them go past it, so the two
    // checks lie on either side of the moment of scheduling.
    Run("frames 55");
    EXPECT_TRUE(Pending().empty());  // a start that ends within the first second schedules nothing
    Run("frames 10");
    auto pending = Pending();
    ASSERT_EQ(Ids(pending), (std::vector<int>{1000, 2000}));
    EXPECT_EQ(pending[0].title, "Great!!");
    EXPECT_EQ(pending[0].text, "Cars are ready to be on road again.");
    EXPECT_EQ(pending[0].channelId, "channel_android_id");
    EXPECT_EQ(pending[1].title, "Are you ready?");
    EXPECT_EQ(pending[1].text, "More challanges are waiting for you.");
    // Exact equality is possible because the clock stands still on a whole second, so storing the
    // time loses nothing. 300 minutes are five hours, 720 are twelve.
    EXPECT_EQ(pending[0].fireTime, kNow + minutes(300));
    EXPECT_EQ(pending[1].fireTime, kNow + minutes(720));
    SqliteNotificationService reader(dataDir() / "twinlane.db", true);
    auto channel = reader.Channel("channel_android_id");
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->name, "Android Channel");
    EXPECT_EQ(channel->description, "Generic notifications");

    // Unlocking the police type adds the ten-hour reminder at the next start; a later start
    // that reads it locked leaves that reminder where it was.
    ASSERT_EQ(Run("prefs set levelType5 1"), "ok");
    // The restart keeps the data folder, so the new start finds both the changed preference and
    // the reminders already stored.
    RestartGame();
    Run("seconds 1.1");
    pending = Pending();
    // The list is in order of id and not of time: 3000 fires after 600 minutes but comes behind
    // 2000, which fires after 720.
    ASSERT_EQ(Ids(pending), (std::vector<int>{1000, 2000, 3000}));
    EXPECT_EQ(pending[2].title, "Where are you?");
    EXPECT_EQ(pending[2].text, "Cops are waiting for you in the street.");
    const auto heatFire = pending[2].fireTime;
    EXPECT_EQ(heatFire, kNow + minutes(600));

    ASSERT_EQ(Run("prefs set levelType5 0"), "ok");
    RestartGame();
    Run("seconds 1.1");
    pending = Pending();
    ASSERT_EQ(Ids(pending), (std::vector<int>{1000, 2000, 3000}));
    EXPECT_EQ(pending[2].fireTime, heatFire);
}

TEST_F(ServicesGameTest, TheCommandLineListsThePendingReminders) {
    Run("seconds 1.2");
    RestartGame();  // the listing reads the database the game has written and let go of
    const auto r =
        testsupport::RunProcess(TWINLANE_BINARY, {"--notifications", "--data-dir", dataDir().str()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream out(r.out);
    std::vector<std::string> lines;
    for (std::string l; std::getline(out, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    // The whole line has to match: id, time in UTC, channel, title and text. The bar and the full
    // stop are escaped because they have a meaning of their own in a regular expression.
    const std::regex line1(
        R"(1000 \d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ channel_android_id Great!! \| Cars are ready to be on road again\.)");
    const std::regex line2(
        R"(2000 \d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ channel_android_id Are you ready\? \| More challanges are waiting for you\.)");
    EXPECT_TRUE(std::regex_match(lines[0], line1)) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], line2)) << lines[1];

    // A folder without a database is no error for the listing: it prints nothing and still exits
    // with 0.
    testsupport::TempDir empty;
    const auto none =
        testsupport::RunProcess(TWINLANE_BINARY, {"--notifications", "--data-dir", empty.str()});
    EXPECT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(none.out, "");
}

}  // namespace
