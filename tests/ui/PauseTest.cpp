// The pause of a level and the quick start after Next or Retry, through the driver on the real
// frame loop.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "tests/ui/ScreenTestSupport.h"

namespace {

using screentest::ScreenFixture;

class Pause : public ScreenFixture {
protected:
    // A normal level of type 1, playing, with the first traffic set on the road.
    void PlayANormalLevelUntilTraffic() {
        Run("prefs set Learning1 1");
        Run("seconds 1");
        PlayUntilPlaying();
        ASSERT_TRUE(FramesUntil([&] { return Run("traffic") != "[]"; }, 60 * 10));
        Frames(2);
    }
    // How far right of the card's middle Resume sits.
    float ResumeOffCentre() {
        engine::GameObject* resume = scene().FindAny("ResumeButton");
        engine::GameObject* card = scene().FindPath("PausePanel/card");
        if (resume == nullptr || card == nullptr) return -1e6f;
        return resume->FindOwn<engine::UiRect>()->ScreenRect().center().x -
               card->FindOwn<engine::UiRect>()->ScreenRect().center().x;
    }
    // What moves in a level: the clock and the traffic.
    std::string Motion() { return Get("TimeManager.gameTime") + " " + Run("traffic"); }
};

TEST_F(Pause, ThePauseButtonFreezesTheLevelUnderTheCardAndResumeGoesOn) {
    PlayANormalLevelUntilTraffic();
    EXPECT_EQ(Get("PauseButton.activeInHierarchy"), "true");
    // Read before the pause, as the level for both the ducking and the return after Resume.
    const float volume = Float("AudioManager.musicVolume");
    ASSERT_EQ(Run("press PauseButton"), "ok");
    EXPECT_TRUE(FieldsAre({{"ActionManager.paused", "true"},
                           {"PausePanel.activeInHierarchy", "true"},
                           {"pauseHomeButton.activeInHierarchy", "true"}}));
    // Taken after the press, so the frames of the press itself do not count as movement.
    const std::string frozen = Motion();
    Run("seconds 3");
    EXPECT_EQ(Motion(), frozen) << "clock, traffic and road stand still";
    EXPECT_LT(Float("AudioManager.musicVolume"), volume * 0.5f) << "the music is ducked";
    // Pausing is a state of its own: the level still counts as playing, which lets Resume go on
    // without a new start.
    EXPECT_TRUE(FieldsAre({{"GameplayManager.isPlaying", "true"}, {"GameplayManager.levelFailed", "false"}}));

    ASSERT_EQ(Run("press ResumeButton"), "ok");
    // Gives the clock time to move on and the music time to come back to within 0.01 of its old
    // volume.
    Run("frames 10");
    EXPECT_EQ(Get("ActionManager.paused"), "false");
    EXPECT_EQ(Get("PausePanel.activeInHierarchy"), "false");
    EXPECT_NE(Motion(), frozen);
    EXPECT_NEAR(Float("AudioManager.musicVolume"), volume, 0.01f);
}

TEST_F(Pause, PAndEscapeAndATapOnTheCard) {
    PlayANormalLevelUntilTraffic();
    struct Case {
        const char* pause;
        const char* resume;
    };
    // The rounds share one level, so each has to leave it running for the next. The car is not
    // steered, and the rounds are short.
    for (const Case& c :
         {Case{"key p", "key p"}, Case{"key p", "key escape"}, Case{"key p", "press pauseDimmer"}}) {
        SCOPED_TRACE(std::string(c.pause) + " / " + c.resume);
        ASSERT_EQ(Run(c.pause), "ok");
        EXPECT_EQ(Get("ActionManager.paused"), "true");
        const std::string clock = Get("TimeManager.gameTime");
        Run("frames 30");
        EXPECT_EQ(Get("TimeManager.gameTime"), clock);
        ASSERT_EQ(Run(c.resume), "ok");
        Run("frames 2");
        EXPECT_EQ(Get("ActionManager.paused"), "false");
        EXPECT_NE(Get("TimeManager.gameTime"), clock);
        EXPECT_EQ(Get("MenuPanel.active"), "false") << "Escape only resumes, it does not leave the level";
    }
}

TEST_F(Pause, NotOnTheMenuNorOnTheObjectiveCardNorAfterACrash) {
    // The stages follow one run of the game: menu, card, crash. At each one the key has to be
    // ignored, which the paused flag shows.
    Run("seconds 1");
    Run("key p");
    EXPECT_EQ(Get("ActionManager.paused"), "false");
    EXPECT_EQ(Get("PauseButton.activeInHierarchy"), "false");
    Run("prefs set Learning1 1");
    Run("press PressPlay");
    ASSERT_TRUE(FramesUntil([&] { return Is("ObjectivePanel.activeInHierarchy"); }, 120));
    Run("key p");
    EXPECT_EQ(Get("ActionManager.paused"), "false");
    // Nothing steers the car, so it is left to crash by itself, with up to 120 s allowed.
    ASSERT_TRUE(FramesUntil([&] { return Is("GameplayManager.levelFailed"); }, 60 * 120));
    EXPECT_EQ(Get("PauseButton.activeInHierarchy"), "false");
    Run("key p");
    EXPECT_EQ(Get("ActionManager.paused"), "false");
}

TEST_F(Pause, HomeOnTheCardLeavesTheLevelForTheMenuUnderTheCover) {
    PlayANormalLevelUntilTraffic();
    // Leaving through Home must not be logged as a failed level, so the count is compared with
    // this one at the end.
    const int levelEnds = AnalyticsEvents("LevelFailed");
    ASSERT_EQ(Run("press PauseButton"), "ok");
    ASSERT_EQ(Run("press pauseHomeButton"), "ok");
    // The cover comes up over the frozen level, then the menu is there under it.
    ASSERT_TRUE(FramesUntil([&] { return Is("MenuPanel.active"); }, 120));
    // Read in the frame the menu becomes active: the cover has to be fully opaque then, or the
    // player would see the switch.
    EXPECT_EQ(Float("transitionImage.alpha"), 1.0f);
    ASSERT_TRUE(FramesUntil([&] { return !Is("transitionPanel.active"); }, 120));
    // Extra time after the cover has gone, so anything still pending from the level would show in
    // the checks below.
    Run("seconds 2");
    EXPECT_TRUE(FieldsAre({{"ActionManager.paused", "false"},
                           {"GameplayManager.isPlaying", "false"},
                           {"SwitchLevelPanel.active", "false"},
                           {"ActionManager.buttonPressed", "false"},
                           {"AudioManager.musicClip", "music_menu"}}));
    EXPECT_EQ(Run("traffic"), "[]");
    EXPECT_EQ(AnalyticsEvents("LevelFailed"), levelEnds);
    // The menu works as before.
    PlayUntilPlaying();
}

// Leaving the window in a level (or while one starts) puts up the card; on the menu, a level-end
// panel or the shop only the sound stops (the window does that), and no card covers the screen.
TEST_F(Pause, LosingTheWindowsFocusPausesALevelAndNothingElse) {
    const auto leave = [this] {
        game().input().Call([] { engine::Engine::Current()->input().SetFocusLost(); });
        Run("frames 1");
    };
    Run("seconds 1");
    leave();
    EXPECT_TRUE(FieldsAre({{"ActionManager.paused", "false"}, {"PausePanel.activeInHierarchy", "false"}}))
        << "the menu";
    Run("prefs set Learning1 1");
    Run("press PressPlay");
    ASSERT_TRUE(FramesUntil(
        [&] { return Is("ObjectivePanel.activeInHierarchy") && !Is("transitionPanel.active"); }, 120));
    leave();
    EXPECT_TRUE(FieldsAre({{"ActionManager.paused", "true"},
                           {"PausePanel.activeInHierarchy", "true"},
                           {"pauseHomeButton.activeInHierarchy", "false"}}))
        << "a level starting: Resume alone";
    EXPECT_NEAR(ResumeOffCentre(), 0, 1) << "a lone Resume sits in the card's middle";
    ASSERT_EQ(Run("pad a"), "ok") << "the pad's A presses Resume";
    EXPECT_EQ(Get("ActionManager.paused"), "false");
    ASSERT_TRUE(FramesUntil([&] { return Is("GameplayManager.isPlaying"); }, 60 * 10));
    leave();
    EXPECT_TRUE(FieldsAre({{"ActionManager.paused", "true"}, {"pauseHomeButton.activeInHierarchy", "true"}}));
    EXPECT_GT(ResumeOffCentre(), 100) << "beside Home";
    ASSERT_EQ(Run("pad a"), "ok");
    EXPECT_EQ(Get("ActionManager.paused"), "false");
    ASSERT_TRUE(FramesUntil([&] { return Is("SwitchLevelPanel.active"); }, 60 * 120));
    leave();
    EXPECT_TRUE(FieldsAre({{"ActionManager.paused", "false"}, {"PausePanel.activeInHierarchy", "false"}}))
        << "a level-end panel";
}

class QuickStart : public ScreenFixture {
protected:
    // Frames from the press of Retry until the cars can be steered, with a tap after `tapAfter`
    // frames (none when negative).
    int RetryToSteerable(int tapAfter) {
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(Run("press NextretryButton"), "ok");
        int frames = 1;
        for (; frames < 60 * 12; ++frames) {
            // Counting starts at 1, so a tapAfter of 5 taps after four single frames. A negative
            // value is never reached. The frame run between down and up is added to the count, so
            // the result stays in step with the game.
            if (frames == tapAfter) {
                Run("pointer down 540 960");
                Run("frames 1");
                Run("pointer up 540 960");
                ++frames;
            }
            if (Is("GameplayManager.isPlaying")) return frames;
            Run("frames 1");
        }
        // Given up after 12 s. Callers have to tell this value from a real count.
        return -1;
    }
};

TEST_F(QuickStart, ATapAfterRetrySkipsTheWaitsAndTheCard) {
    CrashANormalLevel();
    UntilLevelEndButtons();
    const int quick = RetryToSteerable(5);
    // Needed beside the upper limit: the -1 of a start that never came would pass as "at most
    // 120".
    EXPECT_GT(quick, 0);
    EXPECT_LE(quick, 120) << "Retry pressed to steerable within 2 s";
    // The shortcut is used up by the start it shortened, so it does not carry over to a later one.
    EXPECT_EQ(Get("ActionManager.quickStartArmed"), "false");
}

// The cars show through the fading cover as they drive in; from then on they answer a swipe,
// not only once the drive-in is over.
TEST_F(QuickStart, TheCarsAnswerASwipeAsSoonAsTheyShow) {
    CrashANormalLevel();
    UntilLevelEndButtons();
    ASSERT_EQ(Run("press NextretryButton"), "ok");
    Run("frames 4");
    Run("pointer down 540 960");
    Run("frames 1");
    Run("pointer up 540 960");
    // The cover up over the switch, then going.
    ASSERT_TRUE(FramesUntil([&] { return Float("transitionImage.alpha") == 1.0f; }, 120));
    ASSERT_TRUE(FramesUntil([&] { return Float("transitionImage.alpha") < 0.6f; }, 120));
    ASSERT_EQ(Get("CarManager.canControlCar"), "true");
    ASSERT_EQ(Get("GameplayManager.isPlaying"), "false") << "still driving in";
    const std::string before = Get("CarManager.carLaneType");
    Run(before == "1" ? "key left" : "key right");
    Run("frames 20");
    EXPECT_NE(Get("CarManager.carLaneType"), before);
}

// The fixed waits add up to 0.5 + 0.3 + 2.7 + 1 = 4.5 s, or 270 frames, which leaves about 73 of
// the expected 343 for the two fade-ins. A result of -1 falls outside the range as well.
TEST_F(QuickStart, WithoutATapRetryKeepsEveryWait) {
    CrashANormalLevel();
    UntilLevelEndButtons();
    // Fade-in, 0.5 s, the covered fade-in of Play, 0.3 s, the objective card's 2.7 s, the 1 s drive.
    EXPECT_NEAR(RetryToSteerable(-1), 343, 4);
}

TEST_F(QuickStart, ATapOnTheCardFoldsItAtOnce) {
    CrashANormalLevel();
    UntilLevelEndButtons();
    ASSERT_EQ(Run("press NextretryButton"), "ok");
    ASSERT_TRUE(FramesUntil([&] { return Is("ObjectivePanel.activeInHierarchy"); }, 200));
    // Lets the card stand for a moment, so the key falls on a visible card and not on the wait
    // before it.
    Run("frames 20");
    Run("key left");
    // The fold (0.2 s) and the drive-in (1 s).
    const int steerable = CountFramesUntil([&] { return Is("GameplayManager.isPlaying"); }, 200);
    // 0.2 s + 1 s = 1.2 s, or 72 frames. Without the fold the rest of the card's 2.7 s would come
    // on top.
    EXPECT_NEAR(steerable, 72, 3);
}

TEST_F(QuickStart, LearningLevelsKeepTheWholeCard) {
    // The first learning level of type 1, won; Next starts the second one.
    Run("seconds 1");
    PlayUntilPlaying();
    // Learning levels are won by making the hinted swipes, and winning is what turns the button
    // into Next here.
    ASSERT_TRUE(FollowHintsToTheEnd());
    UntilLevelEndButtons();
    ASSERT_EQ(Run("press NextretryButton"), "ok");
    EXPECT_EQ(Get("ActionManager.quickStartArmed"), "false");
    // Presses during the wait before the card, followed by one on the card itself. Neither kind
    // may shorten a learning start.
    for (int i = 0; i < 20; ++i) Run("key left");
    ASSERT_TRUE(FramesUntil([&] { return Is("ObjectivePanel.activeInHierarchy"); }, 200));
    Run("key left");
    // Counting begins in the frame the card is first seen, so the full 162 frames are expected
    // with nothing added.
    const int shown = CountFramesUntil([&] { return !Is("ObjectivePanel.activeInHierarchy"); }, 300);
    EXPECT_NEAR(shown, 162, 3) << "the whole 2.7 s";
}

}  // namespace

namespace {

// The sample script (samples/pause_and_quick_retry.txt) answers as its comments say.
TEST_F(QuickStart, TheSampleScriptShowsThePauseAndAQuickRetry) {
    std::ifstream script(std::string(TWINLANE_SOURCE_ASSETS) + "/../samples/pause_and_quick_retry.txt");
    ASSERT_TRUE(script.good());
    std::vector<std::string> replies;
    for (std::string line; std::getline(script, line);) {
        // Blank lines, comments and quit give no reply, so the indexes below count just the
        // commands that were sent.
        if (line.empty() || line[0] == '#' || line == "quit") continue;
        replies.push_back(Run(line));
        // With 0 as the start position rfind matches at the beginning only, so a reply that merely
        // contains "error" further on is accepted.
        EXPECT_EQ(replies.back().rfind("error", 0), std::string::npos) << line << ": " << replies.back();
    }
    // Stops the test before an index could run past the end. A command added to or removed from
    // the script shifts the positions below, so both have to be changed together.
    ASSERT_EQ(replies.size(), 29u);
    EXPECT_EQ(replies[4], "true") << "playing";
    EXPECT_EQ(replies[6], "true") << "the card is up";
    // Replies 7 and 8 are clock and traffic at the start of the pause, 10 and 11 the same two
    // after it, and 14 and 15 after Resume. The first two pairs must match and the later ones
    // differ.
    EXPECT_EQ(replies[7], replies[10]) << "the clock stood still for 2 s";
    EXPECT_EQ(replies[8], replies[11]) << "and so did the traffic";
    EXPECT_NE(replies[10], replies[14]) << "resumed, the clock runs";
    EXPECT_NE(replies[11], replies[15]) << "and the traffic moves";
    EXPECT_EQ(replies[17], "true");
    EXPECT_EQ(replies[19], "false");
    EXPECT_EQ(replies[21], "true") << "the level ended in a crash";
    EXPECT_EQ(replies[28], "true") << "steerable 102 frames after Retry";
}

}  // namespace
