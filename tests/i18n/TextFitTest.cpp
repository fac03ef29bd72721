// Every text of every screen fits its rectangle in every language, by the screens' text-fit check
// (tests/ui/TextFit: the fonts the window draws with, a label that shrinks to fit measured at its
// smallest size): each label with the text it shows and every other text the game may put there,
// the largest counts included; as the game starts and with the settings card's larger text, at
// the reference size and in the windows the screens' check measures in.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Messages.h"
#include "engine/Ui.h"
#include "game/ui/ActionManager.h"
#include "game/ui/GameText.h"
#include "tests/support/GameFixture.h"
#include "tests/ui/TextFit.h"

namespace {

namespace msg = engine::messages;

// Texts as the language under test shows them.
using Texts = std::vector<std::string>;

Texts Messages(const std::vector<std::string>& ids) {
    Texts out;
    for (const std::string& id : ids) out.push_back(msg::Tr(id));
    return out;
}

// A message with counts in its places.
std::string Filled(const char* id, std::vector<long long> counts) {
    std::vector<std::string> here;
    for (long long n : counts) here.push_back(msg::Count(n));
    return msg::Fill(msg::Tr(id), std::vector<std::string_view>(here.begin(), here.end()));
}

// A message with a level number in it (level numbers are not grouped).
std::string WithLevel(const char* id) {
    return msg::Fill(msg::Tr(id), {"9999"});
}

std::string Percent(int n) {
    return msg::Fill(msg::Tr("%d %%"), {std::to_string(n)});
}

std::string Countdown(long long n) {
    return msg::TrN("Reward in %d", "Reward in %d", n);
}

class TextFit : public testsupport::GameFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {}  // the game starts in the test's language
    void TearDown() override {
        GameFixture::TearDown();
        msg::SetLanguage(msg::kEnglish);
    }
    app::GameOptions Options() override {
        app::GameOptions o = GameFixture::Options();
        o.language = GetParam();
        return o;
    }
    platform::TextMeasure measure_;

    // Every text the game may show on a label that code fills in, by the label's name.
    std::map<std::string, Texts> DynamicTexts() {
        ActionManager* screens = ActionManager::Instance();
        Texts headlines = Messages(screens->praise);
        for (const std::string& s : Messages(screens->loseMessage)) headlines.push_back(s);
        for (const std::string& s : Messages({"!Missed!", "! Missed !"})) headlines.push_back(s);
        const Texts titles = {msg::Tr("Learning"), WithLevel("Level %d")};
        Texts languages = {msg::Tr("System")};
        for (const msg::Language& l : msg::kLanguages) languages.push_back(l.nativeName);
        const Texts onOff = Messages({"ON", "OFF"});
        // The largest star account the screens are laid out for.
        const Texts total = {msg::Count(9999)};
        return {
            {"switchPanelAwsmText", headlines},
            {"switchPanelStreak2", Messages({"Streak Complete", "Level Complete", "Try Again"})},
            {"levelObjectiveTxt", Messages({"Complete Streak", "Avoid traffic", "Kick out police vehicles"})},
            {"levelNumberText", titles},
            {"levelNumber", titles},
            {"typeInfoText", Messages(screens->defaulterDescription)},
            {"swipeInstructionText",
             Messages({"SWIPE UP", "SWIPE DOWN", "SWIPE LEFT", "SWIPE RIGHT", "SWIPE RIGHT OR DOWN",
                       "SWIPE LEFT OR UP", "SWIPE RIGHT OR UP", "SWIPE LEFT OR DOWN"})},
            {"buttonCost", {msg::Tr("Select"), msg::Tr("Selected"), msg::Count(4000)}},
            {"priceText", {msg::Count(1800)}},
            {"countdownText", {Countdown(1), Countdown(22), Countdown(25)}},
            {"levelRefusedText", {WithLevel("Level %d can't be loaded: its level table is broken")}},
            {"totalStarText", total},
            {"storeCoinText", total},
            {"bankTotal", total},
            {"totalStarCountText", total},
            {"starCountShow", {msg::Count(999)}},
            {"starsToCollect", {msg::Count(99)}},
            {"musicVolumeText", {Percent(100)}},
            {"soundVolumeText", {Percent(100)}},
            {"languageText", languages},
            {"ReducedMotion/caption", onOff},
            {"ColourAssist/caption", onOff},
            {"LargerText/caption", onOff},
        };
    }
    // Every label of the running game, with every text it may show, in the game's language.
    void CheckEveryLabel() {
        Run("seconds 1");
        ASSERT_EQ(msg::CurrentLanguage(), GetParam());
        // The shop's items fill in their labels when their page first opens.
        for (const char* step : {"press OnPressStore", "seconds 1", "press OpenCarShop", "seconds 0.3",
                                 "press OpenTrackShop", "seconds 0.3", "press OpenBank", "seconds 0.3"})
            Run(step);
        const std::map<std::string, Texts> dynamic = DynamicTexts();
        std::vector<engine::Text*> labels;
        scene().FindAllOfType(labels, true);
        int checked = 0;
        std::vector<std::string> misfits;
        for (engine::Text* label : labels) {
            const engine::UiRect* rect = label->owner().FindOwn<engine::UiRect>();
            if (rect == nullptr) continue;
            Texts texts;
            if (const auto* t = label->owner().FindOwn<ui::Translated>()) {
                if (t->counts.empty())
                    texts.push_back(label->text);
                else
                    texts.push_back(Filled(t->id.c_str(), t->counts));
            }
            std::string key = label->owner().name;
            if (engine::Transform* up = label->owner().transform().parent()) {
                const std::string withParent = up->owner().name + "/" + key;
                if (dynamic.count(withParent) != 0) key = withParent;
            }
            if (auto it = dynamic.find(key); it != dynamic.end())
                texts.insert(texts.end(), it->second.begin(), it->second.end());
            if (texts.empty()) continue;
            const std::string shown = label->text;
            for (const std::string& text : texts) {
                ++checked;
                label->text = text;
                for (const textfit::Window& window : textfit::kWindows) {
                    textfit::Misfit why;
                    if (textfit::Fits(*label, measure_, &why, window.scale)) continue;
                    misfits.push_back(textfit::Describe(why) + " (" + window.name + ")");
                }
            }
            label->text = shown;
        }
        EXPECT_GT(checked, 100) << "the labels were found";
        std::string all;
        for (const std::string& m : misfits) all += "\n  " + m;
        EXPECT_TRUE(misfits.empty()) << misfits.size() << " texts do not fit in " << msg::CodeOf(GetParam())
                                     << ":" << all;
    }
};

// Each text in the room its box gives, the same for every language: English fits too (the
// screens' own check, tests/ui), so a translation gets no more room than that.
TEST_P(TextFit, EveryLabelOfEveryScreen) {
    StartGame();
    CheckEveryLabel();
}

TEST_P(TextFit, EveryLabelWithLargerText) {
    StartGame();
    ASSERT_EQ(Run("prefs set LargerText 1"), "ok");
    RestartGame();
    ASSERT_EQ(Get("Settings.LargerText"), "1");
    CheckEveryLabel();
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TextFit, ::testing::Range(1, msg::kLanguageCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string code = msg::CodeOf(info.param);
                             code.erase(std::remove(code.begin(), code.end(), '-'), code.end());
                             return code;
                         });

}  // namespace
