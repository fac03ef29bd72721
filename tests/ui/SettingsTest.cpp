// The settings card: each setting is written to a key of its own, applied at once, and kept and
// applied again after a restart; a missing key reads as the setting's default.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Audio.h"
#include "engine/Render.h"
#include "engine/Ui.h"
#include "game/audio/AudioManager.h"
#include "game/ui/ActionManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/NullAudioDevice.h"
#include "tests/ui/ScreenTestSupport.h"

namespace {

using screentest::ScreenFixture;

// Changes settings through the card's buttons or straight in the store, then checks the result in
// up to three places: the text on the card, the value under the setting's key, and the effect on
// sound, fonts, camera or traffic. Where persistence matters, a test restarts the game and reads
// the same things again. Values such as the full music volume or a font size are measured before
// the change and later results are compared with them, so those readings have to come first.
class SettingsTest : public ScreenFixture {
protected:
    void OpenCard() {
        Run("seconds 1.5");
        ASSERT_EQ(Run("press OpenSettings"), "ok");
        Run("seconds 0.5");
        ASSERT_EQ(Get("SettingsPanel.active"), "true");
    }
    void Press(const std::string& button, int times = 1) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        for (int i = 0; i < times; ++i) ASSERT_EQ(Run("press " + button), "ok");
    }
    // What the device was told for the music that plays, and for effects.
    float MusicHeard() {
        AudioManager* audio = AudioManager::Instance();
        engine::AudioSource* source = audio->SilentAudioSource();
        // Read at the device, so the start-up ramp, the volume setting and the music switch all
        // show in this one number.
        return game().headless()->nullAudio().volumeOf(source->sourceId());
    }
    // The store's own values, as `prefs get` reads them.
    ::testing::AssertionResult StoreHolds(
        std::initializer_list<std::pair<std::string_view, std::string_view>> expected) {
        return testsupport::AnswersMatch(
            expected, [this](std::string_view key) { return Run("prefs get " + std::string(key)); });
    }
    // The first effect source speaks for the rest, through its gain field and not the device: 1 at
    // 100 %, 0.4 at 40 %.
    float EffectGain() { return AudioManager::Instance()->audioSource.front()->gain; }
    int FontOf(const std::string& label) {
        engine::GameObject* o = scene().FindPath(label);
        // 0 means that no object has this path.
        return o ? o->FindOwn<engine::Text>()->fontSize : 0;
    }
    // The picture of the first traffic car on the road, by name.
    std::string TrafficPicture() {
        std::string name;
        scene().ForEachObject([&](const engine::GameObject& o) {
            // The walk cannot be broken off from in here, so once a name is found the remaining
            // objects are passed over. The result stays empty while no shown car has a sprite.
            if (!name.empty() || o.name != "TrafficCar" || !o.shownInTree()) return;
            if (const auto* r = o.FindOwn<engine::SpriteRenderer>())
                name = engine::Sprites::Get(r->sprite).name;
        });
        return name;
    }
};

TEST_F(SettingsTest, AFreshSaveReadsEverySettingsDefault) {
    OpenCard();
    EXPECT_EQ(Run("prefs get MusicVolume"), "0") << "the store answers 0 for a key never written";
    // The same unwritten key reads 0 in the store and 100 here, so a volume has to tell a missing
    // key from a stored 0, which is a valid choice.
    EXPECT_TRUE(FieldsAre({{"Settings.MusicVolume", "100"},
                           {"Settings.SoundVolume", "100"},
                           {"Settings.ReducedMotion", "0"},
                           {"Settings.ColourAssist", "0"},
                           {"Settings.LargerText", "0"},
                           {"Settings.Language", "0"},
                           {"musicVolumeText.text", "100 %"},
                           {"soundVolumeText.text", "100 %"},
                           {"ReducedMotion.text", "OFF"},
                           {"languageText.text", "System"}}));
    EXPECT_FLOAT_EQ(EffectGain(), 1.0f);
}

TEST_F(SettingsTest, TheVolumesApplyAtOnceOnTopOfTheSwitchesAndAreKept) {
    OpenCard();
    Run("seconds 2");  // the menu music has ramped up
    // The music at 100 % need not be 1 at the device, so later readings are checked as a share of
    // this one.
    const float full = MusicHeard();
    ASSERT_GT(full, 0.1f);
    // Each press is a step of 10, so three take 100 to 70.
    Press("MusicVolumeDown", 3);
    Press("SoundVolumeDown", 12);  // past the end it stays at 0
    Run("frames 2");
    // Volume 0 is not the same as switched off: canPlaySound stays true.
    EXPECT_TRUE(FieldsAre({{"musicVolumeText.text", "70 %"},
                           {"soundVolumeText.text", "0 %"},
                           {"AudioManager.canPlaySound", "true"}}));
    EXPECT_TRUE(StoreHolds({{"MusicVolume", "70"}, {"SoundVolume", "0"}}));
    EXPECT_NEAR(MusicHeard(), full * 0.7f, 0.01f);
    EXPECT_FLOAT_EQ(EffectGain(), 0.0f);
    // Four steps up from 0 give 40. Had the twelve presses down been counted past the end, to -20,
    // this would give 20 and a gain of 0.2.
    Press("SoundVolumeUp", 4);
    EXPECT_FLOAT_EQ(EffectGain(), 0.4f);

    RestartGame();
    // The music ramps up again after a restart, and it compares with the earlier reading only once
    // that is over.
    Run("seconds 3.5");
    EXPECT_TRUE(FieldsAre({{"AudioManager.musicLevel", "70"}, {"AudioManager.soundLevel", "40"}}));
    EXPECT_NEAR(MusicHeard(), full * 0.7f, 0.01f);
    EXPECT_FLOAT_EQ(EffectGain(), 0.4f);
    // The music switch still silences the music whatever its volume.
    ASSERT_EQ(Run("press ToggleMusic"), "ok");
    Run("seconds 2");
    EXPECT_NEAR(MusicHeard(), 0.0f, 0.01f);
}

TEST_F(SettingsTest, TheSwitchesAndTheLanguageAreWrittenAndKept) {
    OpenCard();
    Press("ReducedMotion");
    Press("ColourAssist");
    Press("LargerText");
    // Two steps from 0, System, reach 2, Deutsch.
    Press("LanguageNext", 2);
    // German from the press on: the card's own switches say so.
    EXPECT_TRUE(FieldsAre({{"ReducedMotion.text", "AN"},
                           {"ColourAssist.text", "AN"},
                           {"LargerText.text", "AN"},
                           {"languageText.text", "Deutsch"}}));
    EXPECT_TRUE(
        StoreHolds({{"ReducedMotion", "1"}, {"ColourAssist", "1"}, {"LargerText", "1"}, {"Language", "2"}}));
    RestartGame();
    OpenCard();
    EXPECT_TRUE(FieldsAre({{"ReducedMotion.text", "AN"},
                           {"ColourAssist.text", "AN"},
                           {"LargerText.text", "AN"},
                           {"languageText.text", "Deutsch"}}));
    // Back past "System" the languages go round to the last one.
    Press("LanguagePrevious", 3);
    // From 2 the three presses go to 1, to 0 and then round to 10, the last index.
    EXPECT_EQ(Get("languageText.text"), "Русский");
    EXPECT_TRUE(StoreHolds({{"Language", "10"}}));
    // A second press switches it off again, which has to be written as well.
    Press("ReducedMotion");
    EXPECT_EQ(Run("prefs get ReducedMotion"), "0");
}

TEST_F(SettingsTest, LargerTextEnlargesTheHudAndTheCardsAtOnceAndAfterARestart) {
    // Sizes before the switch is pressed; every later check is worked out from these.
    const int objective = FontOf("objectiveCaption");
    const int quitBody = FontOf("QuitPanel/card/body");
    const int menuWords = FontOf("LevelTypeCard1/description");
    const int objectiveLine = FontOf("levelObjectiveTxt");
    ASSERT_GT(objective, 0);
    OpenCard();
    Press("LargerText");
    // Adding 0.5 before the cut rounds to the nearest whole size: 34 becomes 40.8 and then 41.
    EXPECT_EQ(FontOf("objectiveCaption"), int(objective * 1.2f + 0.5f));
    EXPECT_EQ(FontOf("QuitPanel/card/body"), int(quitBody * 1.2f + 0.5f));
    EXPECT_EQ(FontOf("LevelTypeCard1/description"), menuWords) << "the menu's own words keep their size";
    EXPECT_EQ(FontOf("levelObjectiveTxt"), objectiveLine) << "the objective line is large already";
    RestartGame();
    Run("frames 2");
    // The card has not been opened since the restart, so the larger size can only come from the
    // stored setting.
    EXPECT_EQ(FontOf("objectiveCaption"), int(objective * 1.2f + 0.5f));
    OpenCard();
    Press("LargerText");
    // Exactly the first size again, with nothing left over from the rounding.
    EXPECT_EQ(FontOf("objectiveCaption"), objective);
}

TEST_F(SettingsTest, ReducedMotionHoldsTheCameraAndTheFlashesStill) {
    struct Case {
        bool reduced;
        bool cameraMoves;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.reduced ? "reduced motion" : "full motion");
        // Written straight to the store, so the restart that follows is what makes the game take
        // it up.
        Run(std::string("prefs set ReducedMotion ") + (c.reduced ? "1" : "0"));
        RestartGame();
        CrashANormalLevel();
        // The crash has just happened: the shake and the red pulse run now.
        bool moved = false;
        std::vector<float> alerts;
        // Where the camera is at the first reading after the crash, kept as text; any change in
        // the printed x or y counts as movement.
        const std::string rest = Get("Main Camera.x") + " " + Get("Main Camera.y");
        for (int i = 0; i < 15; ++i) {
            Frames(1);
            // The comparison binds tighter than the assignment, so the whole joined text is
            // compared and one moved frame is enough.
            moved |= Get("Main Camera.x") + " " + Get("Main Camera.y") != rest;
            alerts.push_back(Float("l_Alert.alpha"));
        }
        EXPECT_EQ(moved, c.cameraMoves);
        // Only the first and last of the 15 samples are compared; a pulse has to differ between
        // those two.
        EXPECT_EQ(alerts.front() == alerts.back(), c.reduced) << "the alert pulses only with full motion";

        // The missed-streak picture: faded in and out, or shown at once and then gone.
        ActionManager* screens = ActionManager::Instance();
        screens->StreakMissed(screens->streakMissed);
        Frames(1);
        const float first = screens->streakMissed->color.a;
        // One frame in, a fade has not reached full alpha, while the reduced form is already at 1.
        EXPECT_EQ(first == 1.0f, c.reduced) << first;
        Run("seconds 3");
        // Both forms must be gone after three seconds.
        EXPECT_EQ(screens->streakMissed->color.a, 0.0f);

        // The level-end headline blinks between two colours, or holds the first.
        UntilLevelEndButtons();
        const engine::Text* headline = screens->switchPanelAwsmText.get();
        ASSERT_NE(headline, nullptr);
        std::vector<float> reds;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            reds.push_back(headline->color.r);
        }
        // The search finds the first two neighbouring samples that differ, so reaching the end
        // means the red held still for all 60 frames. Red alone is sampled, so the blink shows
        // here only through that channel.
        EXPECT_EQ(std::adjacent_find(reds.begin(), reds.end(), std::not_equal_to<>()) == reds.end(),
                  c.reduced);
    }
}

TEST_F(SettingsTest, ColourAssistPatternsTheTrafficOfTheNextLevel) {
    struct Case {
        const char* value;
        bool patterned;
    };
    // The run with the setting off shows that the pattern comes from the setting and is not on the
    // pictures anyway.
    for (const Case& c : {Case{"0", false}, Case{"1", true}}) {
        SCOPED_TRACE(c.value);
        Run(std::string("prefs set ColourAssist ") + c.value);
        // The same key CrashANormalLevel sets to get a normal level; both keys are written before
        // the restart.
        Run("prefs set Learning1 1");
        RestartGame();
        Run("seconds 1");
        PlayUntilPlaying();
        // Traffic may not be on the road yet when play begins, so this waits up to 600 frames for
        // the first car.
        ASSERT_TRUE(FramesUntil([&] { return !TrafficPicture().empty(); }, 60 * 10));
        const std::string picture = TrafficPicture();
        // The suffix on the picture's name is what tells a patterned car from a plain one.
        EXPECT_EQ(picture.ends_with("_assist"), c.patterned) << picture;
    }
}

}  // namespace
