#pragma once
// Shared steps of the screen tests: play the game through the driver until something happens,
// follow the tutorial hints, crash a normal level, and read what the player would hear.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "app/Game.h"
#include "engine/Log.h"
#include "game/audio/AudioManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/NullAudioDevice.h"
#include "tests/services/AnalyticsLog.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ReplyFixture.h"

namespace screentest {

class ScreenFixture : public testsupport::GameFixture {
protected:
    // Frames until `done` holds, at most `maxFrames`; false when it never did.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames) {
        return CountFramesUntil(done, maxFrames) >= 0;
    }
    // How many frames it took until `done` held (0: it already did); -1 when it never did.
    int CountFramesUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i <= maxFrames; ++i) {
            if (done()) return i;
            if (i < maxFrames) Frames(1);
        }
        return -1;
    }
    bool Is(const std::string& expr) { return Get(expr) == "true"; }
    float Float(const std::string& expr) { return std::strtof(Get(expr).c_str(), nullptr); }

    // Reads every field and compares it with its expected text; a failure lists each field that
    // differs, so EXPECT_TRUE(FieldsAre({...})) reports them all at the caller's line.
    ::testing::AssertionResult FieldsAre(
        std::initializer_list<std::pair<std::string_view, std::string_view>> expected) {
        return testsupport::AnswersMatch(expected, [this](std::string_view field) { return Get(field); });
    }

    // Every effect played so far, on any effect source.
    int EffectsPlayed() {
        AudioManager* audio = AudioManager::Instance();
        int total = 0;
        for (auto& source : audio->audioSource) {
            if (source) total += game().headless()->nullAudio().oneShotsOf(source->sourceId());
        }
        return total;
    }
    // The level table writes one line per level it loads.
    static int LevelsLoaded() { return engine::Log::Count("LEVEL : "); }

    // Events of the analytics log named `event` (the log is written on its own thread, so this
    // flushes it first).
    int AnalyticsEvents(const std::string& event) {
        return servicestest::CountEvents(servicestest::ReadEvents(dataDir().path()), event);
    }

    // Play from the menu until the cars are in place.
    void PlayUntilPlaying() {
        ASSERT_EQ(Run("press PressPlay"), "ok");
        ASSERT_TRUE(FramesUntil([&] { return Is("GameplayManager.isPlaying"); }, 60 * 8));
    }

    // Swipes as the hints say until the level ends; true when it was won.
    bool FollowHintsToTheEnd(int maxFrames = 60 * 240) {
        for (int frame = 0; frame < maxFrames; frame += 5) {
            if (Is("GameplayManager.levelComplete")) return true;
            if (Is("GameplayManager.levelFailed")) return false;
            if (Is("swipeInstructionText.activeInHierarchy") && Is("GameplayManager.activateHelper")) {
                const std::string dir = HintedSwipe();
                if (!dir.empty()) {
                    Run("swipe " + dir);
                    continue;
                }
            }
            Frames(5);
        }
        return false;
    }

    // The swipe the instruction asks for ("left", "right", "up", "down"), or "" when none.
    std::string HintedSwipe() {
        const std::string text = Get("swipeInstructionText.text");
        const std::string dir = text.substr(text.find_last_of(' ') + 1);
        if (dir == "LEFT" || dir == "RIGHT" || dir == "UP" || dir == "DOWN") {
            std::string lower;
            for (char c : dir) lower += char(c - 'A' + 'a');
            return lower;
        }
        return {};
    }

    // A normal level of type 1 with nobody steering: it ends in a crash.
    void CrashANormalLevel() {
        Run("prefs set Learning1 1");
        Run("seconds 1");
        PlayUntilPlaying();
        ASSERT_TRUE(FramesUntil([&] { return Is("GameplayManager.levelFailed"); }, 60 * 120));
    }

    // Waits until the level-end buttons have grown back to full width.
    void UntilLevelEndButtons(const std::string& button = "NextretryButton") {
        ASSERT_TRUE(FramesUntil(
            [&] { return Is(button + ".activeInHierarchy") && Float(button + ".scaleX") == 1.0f; }, 60 * 10));
    }
};

}  // namespace screentest
