// The embedded service clients on their own: what they write, what survives a restart, and how
// they behave when their file is broken or missing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "game/services/HouseAdService.h"
#include "game/services/JsonlAnalyticsClient.h"
#include "game/services/ServicesSettings.h"
#include "game/services/SqliteNotificationService.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using std::chrono::hours;
using std::chrono::system_clock;

namespace {

// A fresh folder for one test; each is removed when the test program ends.
fs::path FreshDir(const std::string& name) {
    // The vector is static so that each folder outlives the test body that asked for it; a
    // returned path alone would not keep its TempDir alive.
    static std::vector<std::unique_ptr<testsupport::TempDir>> made;
    made.push_back(std::make_unique<testsupport::TempDir>("twinlane_services_" + name));
    return made.back()->path();
}

// A last piece without a line break still counts as a line, which the tests on cut files rely on.
// A file that cannot be opened gives an empty list.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

}  // namespace

TEST(JsonlAnalytics, WritesEveryEventInOrderWithItsParametersByTheTimeItIsDestroyed) {
    const fs::path file = FreshDir("order") / "analytics.jsonl";
    {
        // The client lives in an inner block because its destructor is what is tested: the file is
        // read right after it, with no Flush before.
        JsonlAnalyticsClient client(file);
        for (int i = 0; i < 300; ++i)
            client.LogEvent("LevelStarted", {{"LevelType", "2"}, {"Level", std::to_string(i)}});
        // This overload takes a number as the value, and the number must reach the file as a JSON
        // integer, not as a text.
        client.LogEvent("NotifClicked", "FourHourNotice", 1000);
        // Quotes, a backslash and a line break all need escaping. A raw line break would split the
        // record in two and push the line count past 302.
        client.LogEvent("Quote \"and\" slash \\", {{"Name", "line\nbreak"}});
    }
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 302u);
    for (int i = 0; i < 300; ++i) {
        const auto j = nlohmann::json::parse(lines[size_t(i)]);
        EXPECT_EQ(j["event"], "LevelStarted");
        EXPECT_EQ(j["params"]["Level"], std::to_string(i));
        EXPECT_EQ(j["params"]["LevelType"], "2");
        EXPECT_TRUE(j["time"].get<std::string>().ends_with("Z"));
    }
    // Parameters keep the order they were sent in.
    EXPECT_LT(lines[0].find("\"LevelType\""), lines[0].find("\"Level\""));
    const auto notif = nlohmann::json::parse(lines[300]);
    EXPECT_TRUE(notif["params"]["FourHourNotice"].is_number_integer());
    EXPECT_EQ(notif["params"]["FourHourNotice"], 1000);
    EXPECT_EQ(nlohmann::json::parse(lines[301])["params"]["Name"], "line\nbreak");
}

TEST(JsonlAnalytics, AppendsAfterALineCutShortWithoutJoiningIt) {
    const fs::path file = FreshDir("cut") / "analytics.jsonl";
    { std::ofstream(file) << "{\"event\":\"Old\"}\n{\"event\":\"Cut"; }
    {
        JsonlAnalyticsClient client(file);
        client.LogEvent("CarClicked", {{"CarNumber", "4"}});
    }
    const auto lines = ReadLines(file);
    // The old file ends in the middle of a record, so the client has to put a line break before
    // its first event. The cut piece then stays a line of its own, and only that piece is
    // unreadable.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "{\"event\":\"Old\"}");
    EXPECT_EQ(lines[1], "{\"event\":\"Cut");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["params"]["CarNumber"], "4");
}

TEST(JsonlAnalytics, KeepsEventsWhileTheFolderIsMissingAndWritesThemOnceItExists) {
    const fs::path dir = FreshDir("missing") / "later";
    const fs::path file = dir / "analytics.jsonl";
    {
        JsonlAnalyticsClient client(file);
        // This event cannot be written yet, since the file's folder does not exist. It has to wait
        // in the client and still come out ahead of the one logged after the folder is made.
        client.LogEvent("LevelFailed", {{"LevelType", "1"}, {"Level", "3"}});
        client.Flush();  // must return although nothing could be written
        EXPECT_FALSE(fs::exists(file));
        fs::create_directories(dir);
        client.LogEvent("LevelRetry", {{"LevelType", "1"}, {"Level", "3"}});
    }
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "LevelFailed");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "LevelRetry");
}

// The stop wakes the writer: one that would try again only in an hour still ends at once, and
// its last try writes what it kept.
TEST(JsonlAnalytics, AWriterBetweenRetriesAnHourApartStopsWhenToldAndWritesWhatItKept) {
    const fs::path dir = FreshDir("hour") / "later";
    const fs::path file = dir / "analytics.jsonl";
    {
        // The second argument is the wait between tries. With a whole hour, the lines below can
        // only be in the file in time if destroying the client cuts that wait short.
        JsonlAnalyticsClient client(file, std::chrono::hours(1));
        client.LogEvent("LevelFailed", {{"LevelType", "1"}, {"Level", "3"}});
        client.Flush();  // returns at the failure: the writer now waits its hour
        fs::create_directories(dir);
        client.LogEvent("LevelRetry", {{"LevelType", "1"}, {"Level", "3"}});
    }
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "LevelRetry");
}

TEST(JsonlAnalytics, AWriteThatFailsHalfwayLosesNoEventAndRepeatsNone) {
    const fs::path file = FreshDir("full") / "analytics.jsonl";
    // The length of a record is measured on a real one in a second folder, so the limit below
    // follows the format. The inner client is a temporary, destroyed and therefore written out
    // before the file is read.
    const std::string oneLine = [] {
        const fs::path probe = FreshDir("probe") / "analytics.jsonl";
        { JsonlAnalyticsClient(probe).LogEvent("E1", {{"n", "1"}}); }
        return ReadLines(probe).at(0);
    }();
    // A disk that fills up after a line and a half of the batch.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards without special rights.
    rlimit small = saved;
    // For example, a record of 60 characters gives a limit of 90 bytes: the first record takes 61
    // with its line break, and 29 bytes are left for a part of the second.
    small.rlim_cur = static_cast<rlim_t>(oneLine.size() * 3 / 2);
    {
        JsonlAnalyticsClient client(file);
        // The limit holds for the whole process, so it is in force only around the failing write
        // and is lifted before E4 is logged.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        for (const char* name : {"E1", "E2", "E3"}) client.LogEvent(name, {{"n", "1"}});
        client.Flush();  // gives up once the writer reports the failure
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
        client.LogEvent("E4", {{"n", "1"}});
    }
    std::vector<std::string> events;
    for (const std::string& line : ReadLines(file)) {
        // With exceptions off, a line that is not JSON comes back as a discarded value instead of
        // ending the test.
        const auto j = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
        if (!j.is_discarded()) events.push_back(j["event"]);  // the line the disk cut short is skipped
    }
    // E1 was complete before the failure and must not come twice; E2 was cut and must be written
    // again in full; E3 and E4 follow in the order they were logged.
    EXPECT_EQ(events, (std::vector<std::string>{"E1", "E2", "E3", "E4"}));
}

namespace {

// The text is made from the id, and a title is passed only where a test has to tell two reminders
// with the same id apart.
ScheduledNotification Reminder(int id, system_clock::time_point fire, const std::string& title = "T") {
    ScheduledNotification n;
    n.id = id;
    n.channelId = "channel_android_id";
    n.title = title;
    n.text = "text of " + std::to_string(id);
    n.fireTime = fire;
    return n;
}

}  // namespace

TEST(ReminderSchedule, ReplacesByIdCancelsAndSurvivesAReopenBesideTheStore) {
    const fs::path dir = FreshDir("schedule");
    const auto now = system_clock::now();
    {
        // The store owns the same file; both must keep working side by side.
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(dir.string()));
        ASSERT_TRUE(store.SetInt("CollectedStars", 300));
        SqliteNotificationService service(dir / "twinlane.db");
        service.RegisterChannel({"channel_android_id", "Android Channel", "Generic notifications", 3});
        service.Schedule(Reminder(1000, now + hours(5), "first"));
        // Same id as the line before: the title and the fire time of the later call must win,
        // leaving one entry and not two.
        service.Schedule(Reminder(1000, now + hours(6), "second"));
        service.Schedule(Reminder(2000, now + hours(12)));
        service.Schedule(Reminder(3000, now + hours(10)));
        service.Cancel(3000);
        service.Cancel(4000);                             // nothing pending under it: no error
        service.Schedule(Reminder(500, now - hours(1)));  // already due: not pending
        // The store writes once more after the service has used the file, so the 299 read back
        // below shows that neither connection got in the other's way.
        ASSERT_TRUE(store.SetInt("CollectedStars", 299));
        EXPECT_EQ(service.lastError(), "");
    }
    engine::PrefsStore store;
    ASSERT_TRUE(store.Open(dir.string()));
    EXPECT_EQ(store.GetInt("CollectedStars", 0), 299);
    EXPECT_EQ(store.lastError(), "");

    SqliteNotificationService reader(dir / "twinlane.db", /*readOnly=*/true);
    const auto pending = reader.Pending(now);
    // Four ids were scheduled and two are left: 3000 was cancelled and 500 lies an hour in the
    // past.
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].id, 1000);
    EXPECT_EQ(pending[0].title, "second");
    // Stored to the second.
    EXPECT_LE(std::chrono::abs(pending[0].fireTime - (now + hours(6))), std::chrono::seconds(1));
    EXPECT_EQ(pending[1].id, 2000);
    EXPECT_EQ(pending[1].channelId, "channel_android_id");
    auto channel = reader.Channel("channel_android_id");
    ASSERT_TRUE(channel.has_value());
    EXPECT_EQ(channel->name, "Android Channel");
    EXPECT_EQ(channel->importance, 3);
}

// SQLite's file change counter (header bytes 24 to 27): it moves with every write to the file.
uint32_t ChangeCounter(const fs::path& db) {
    std::ifstream in(db, std::ios::binary);
    // The buffer starts as zeros, so a file that is missing or shorter than the header gives the
    // counter 0 rather than random bytes.
    unsigned char b[28] = {};
    in.read(reinterpret_cast<char*>(b), sizeof b);
    // The number is stored with its highest byte first: bytes 0, 0, 1, 2 make 258. Each of the
    // upper bytes is widened before the shift, as a value of 128 or more shifted by 24 would not
    // fit an int.
    return uint32_t(b[24]) << 24 | uint32_t(b[25]) << 16 | uint32_t(b[26]) << 8 | b[27];
}

TEST(ReminderSchedule, TheChannelEveryStartRegistersIsWrittenOnlyWhenItChanges) {
    const fs::path dir = FreshDir("channel");
    const NotificationChannel channel{"channel_android_id", "Android Channel", "Generic notifications", 3};
    // The service is a temporary and is gone at the end of the statement, so its connection is
    // closed before the counter is read from the file.
    SqliteNotificationService(dir / "twinlane.db").RegisterChannel(channel);
    const uint32_t written = ChangeCounter(dir / "twinlane.db");
    SqliteNotificationService(dir / "twinlane.db").RegisterChannel(channel);  // the next start
    EXPECT_EQ(ChangeCounter(dir / "twinlane.db"), written) << "the same channel again writes nothing";
    // Only the importance differs, so the comparison has to cover that field too and not just the
    // channel's id.
    NotificationChannel louder = channel;
    louder.importance = 4;
    SqliteNotificationService(dir / "twinlane.db").RegisterChannel(louder);
    EXPECT_NE(ChangeCounter(dir / "twinlane.db"), written);
    SqliteNotificationService reader(dir / "twinlane.db", /*readOnly=*/true);
    ASSERT_TRUE(reader.Channel("channel_android_id").has_value());
    EXPECT_EQ(reader.Channel("channel_android_id")->importance, 4);
}

TEST(ReminderSchedule, ReadOnlyListingOfAStoreWithoutRemindersIsEmptyAndCreatesNothing) {
    const fs::path dir = FreshDir("empty");
    {
        engine::PrefsStore store;
        ASSERT_TRUE(store.Open(dir.string()));
        // This makes a database that holds preferences but has never been opened by the reminder
        // service.
        store.SetInt("LastType", 2);
    }
    SqliteNotificationService reader(dir / "twinlane.db", /*readOnly=*/true);
    EXPECT_TRUE(reader.Pending(system_clock::now()).empty());
    // Reminder tables that are not there count as an empty schedule, not as an error.
    EXPECT_EQ(reader.lastError(), "");
    sqlite3* db = nullptr;
    // The database is looked into directly through SQLite, so the check does not depend on the
    // service it is about.
    ASSERT_EQ(sqlite3_open((dir / "twinlane.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'notification%'", -1, &st,
                       nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // sqlite_master lists what the database contains, so 0 means the reader left no table or index
    // with such a name behind.
    EXPECT_EQ(sqlite3_column_int(st, 0), 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST(ReminderSchedule, ABrokenDatabaseIsNamedAndTheScheduleIsKeptInMemory) {
    const fs::path dir = FreshDir("broken");
    const fs::path file = dir / "twinlane.db";
    { std::ofstream(file) << std::string(4096, 'x'); }
    // The file is 4096 times the letter x, which SQLite does not accept as a database. Its size is
    // kept to compare at the end.
    const auto before = fs::file_size(file);
    SqliteNotificationService service(file);
    const auto now = system_clock::now();
    service.Schedule(Reminder(1000, now + hours(5)));
    service.Schedule(Reminder(2000, now + hours(12)));
    // Cancelling has to work on the copy in memory as well: of the two reminders only 1000 is left
    // below.
    service.Cancel(2000);
    // The message must contain the path, so that whoever reads it knows which file is damaged.
    EXPECT_NE(service.lastError().find(file.string()), std::string::npos) << service.lastError();
    const auto pending = service.Pending(now);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, 1000);
    EXPECT_EQ(fs::file_size(file), before);  // the bad file is left for the store to deal with
}

namespace {

// Writes down the callbacks as short words in the order they arrive, so a test can compare a whole
// sequence at once. The placement names are ignored, and the result of a finished ad picks one of
// three words.
struct RecordingListener : AdListener {
    std::vector<std::string> calls;
    void OnAdReady(std::string_view) override { calls.push_back("ready"); }
    void OnAdError(std::string_view) override { calls.push_back("error"); }
    void OnAdStarted(std::string_view) override { calls.push_back("started"); }
    void OnAdFinished(std::string_view, ShowResult r) override {
        calls.push_back(r == ShowResult::Finished  ? "finished"
                        : r == ShowResult::Skipped ? "skipped"
                                                   : "failed");
    }
};

constexpr float kFrame = 1.0f / 60;

// Turns seconds into whole frames, rounded to the nearest: 0.1 s gives 6 frames, 2 s give 120.
// Adding 0.5 keeps a product that lands just under a whole number from losing a frame.
void Pump(HouseAdService& s, float seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) s.Pump(kFrame);
}

}  // namespace

TEST(HouseAds, EachModeReportsWhatAShownAdDoes) {
    // afterShow holds only the calls that belong to the shown ad; the "ready" of the ad loaded
    // after it is added in the loop, as it is the same for each mode.
    struct Case {
        const char* mode;
        std::vector<std::string> afterShow;
    };
    const Case cases[] = {
        {"ready", {"started", "finished"}},
        {"skip", {"started", "skipped"}},
        {"fail", {"started", "error", "failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each mode gets a new service and listener, so no ad or recorded call carries over from
        // the case before.
        HouseAdService ads;
        RecordingListener listener;
        ads.AddListener(listener);
        HouseAdService::Mode mode;
        ASSERT_TRUE(HouseAdService::ParseMode(c.mode, mode));
        ads.SetMode(mode);
        EXPECT_FALSE(ads.IsReady("rewardedVideo"));
        ads.Initialize("", false);
        EXPECT_FALSE(ads.IsReady("rewardedVideo"));  // it loads for a moment first
        Pump(ads, ads.loadSeconds);
        ASSERT_TRUE(ads.IsReady("rewardedVideo"));
        ASSERT_EQ(listener.calls, std::vector<std::string>{"ready"});
        // The "ready" of the first load has been checked; clearing it leaves only what Show sets
        // off.
        listener.calls.clear();

        ads.Show("rewardedVideo");
        EXPECT_TRUE(listener.calls.empty());  // callbacks come from the frame, not from Show
        EXPECT_FALSE(ads.IsReady("rewardedVideo"));
        // ... and the next ad loads once this one has ended.
        Pump(ads, ads.adSeconds + ads.loadSeconds + 0.5f);
        std::vector<std::string> expected = c.afterShow;
        expected.push_back("ready");
        EXPECT_EQ(listener.calls, expected);
        EXPECT_TRUE(ads.IsReady("rewardedVideo"));
    }
}

TEST(HouseAds, TheCardCountsDownAndItsSkipButtonSkips) {
    HouseAdService ads;
    RecordingListener listener;
    ads.AddListener(listener);
    ads.Initialize("", false);
    Pump(ads, ads.loadSeconds);
    ads.Show("rewardedVideo");
    Pump(ads, 2);
    ASSERT_TRUE(ads.IsShowing());
    ads.Skip();
    // Skip is followed by a few frames, here 6, before the listener is checked, because results
    // are delivered while the service is pumped.
    Pump(ads, 0.1f);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"ready", "started", "skipped"}));
    EXPECT_FALSE(ads.IsShowing());
}

TEST(HouseAds, WithNothingToShowNoAdGetsReadyAndShowingFailsWithoutStarting) {
    HouseAdService ads;
    RecordingListener listener;
    ads.AddListener(listener);
    // The mode is set before Initialize, so no ad has started loading under another mode.
    ads.SetMode(HouseAdService::Mode::None);
    ads.Initialize("", false);
    Pump(ads, 5);
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_FALSE(ads.IsReady("rewardedVideo"));
    ads.Show("rewardedVideo");
    Pump(ads, 0.1f);
    // Five seconds of pumping brought no call at all; both entries come from the Show, and
    // "started" is not among them.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"error", "failed"}));
    // Switching back makes ads load again.
    ads.SetMode(HouseAdService::Mode::Ready);
    Pump(ads, ads.loadSeconds);
    EXPECT_TRUE(ads.IsReady("rewardedVideo"));
    HouseAdService::Mode m;
    // An unknown mode name is reported through the return value.
    EXPECT_FALSE(HouseAdService::ParseMode("sometimes", m));
}

TEST(ServicesSettingsFile, ReadsTheAdIdentifiersAndNamesTheFileWhenItIsBroken) {
    const fs::path dir = FreshDir("settings");
    const fs::path file = dir / "settings.json";
    struct Case {
        const char* content;
        const char* placement;  // what rewardedPlacement ends up as
        const char* problem;    // part of the complaint; empty: none
    };
    // The fourth case shows that settings are taken all or nothing: the placement in it is valid,
    // but the game id beside it is a number, so the preset placement stays. Unknown keys such as
    // "other" are no problem.
    const Case cases[] = {
        {R"({"ads": {"androidGameId": "123", "iosGameId": "456", "rewardedPlacement": "bonus"}})", "bonus",
         ""},
        {R"({"ads": {"rewardedPlacement": "bonus"}, "other": 1})", "bonus", ""},
        {R"({})", "rewardedVideo", ""},
        {R"({"ads": {"androidGameId": 123, "rewardedPlacement": "bonus"}})", "rewardedVideo",
         "androidGameId"},
        {R"({"ads": [1, 2]})", "rewardedVideo", "\"ads\""},
        {R"({"ads": {"rewardedPlacement": )", "rewardedVideo", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        { std::ofstream(file) << c.content; }
        ServicesSettings s;
        // The preset differs from the "bonus" in the files, so the test can tell a value that was
        // read from one that was left alone.
        s.rewardedPlacement = "rewardedVideo";
        const std::string problem = s.Load(file);
        EXPECT_EQ(s.rewardedPlacement, c.placement);
        // True when the expected complaint is not empty, that is, when its first character is not
        // the closing zero.
        if (*c.problem) {
            EXPECT_NE(problem.find(file.string()), std::string::npos) << problem;
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        } else {
            EXPECT_EQ(problem, "");
        }
        std::ifstream in(file);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.content);  // never rewritten
    }
    ServicesSettings s;
    // A settings file that does not exist is a normal state and gives no complaint.
    EXPECT_EQ(s.Load(dir / "absent.json"), "");
}
