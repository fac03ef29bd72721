// Every text of every screen fits its rectangle in every language, by the screens' text-fit check
// (tests/ui/TextFit: the fonts the window draws with, a label that shrinks to fit measured at its
// smallest size): each label with the text it shows and every other text the game may put there,
// the largest counts included; as the game starts and with the settings card's larger text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// A text as English shows it and as the language under test does.
struct Shown {
    std::string english, translated;
};

std::vector<Shown> Messages(const std::vector<std::string>& ids) {
    std::vector<Shown> out;
    for (const std::string& id : ids) out.push_back({id, msg::Tr(id)});
    return out;
}

// A message with counts in its places, in English and in the current language.
Shown Filled(const char* id, std::vector<long long> counts) {
    std::vector<std::string> en, here;
    for (long long n : counts) {
        en.push_back(msg::GroupDigits(msg::kEnglish, n));
        here.push_back(msg::Count(n));
    }
    return {msg::Fill(id, std::vector<std::string_view>(en.begin(), en.end())),
            msg::Fill(msg::Tr(id), std::vector<std::string_view>(here.begin(), here.end()))};
}

// A message with a level number in it (level numbers are not grouped).
Shown WithLevel(const char* id) {
    return {msg::Fill(id, {"9999"}), msg::Fill(msg::Tr(id), {"9999"})};
}

Shown Number(long long n) {
    return {msg::GroupDigits(msg::kEnglish, n), msg::Count(n)};
}

Shown Percent(int n) {
    return {std::to_string(n) + " %", msg::Fill(msg::Tr("%d %%"), {std::to_string(n)})};
}

Shown Countdown(long long n) {
    return {"Reward in " + std::to_string(n), msg::TrN("Reward in %d", "Reward in %d", n)};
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
    std::map<std::string, std::vector<Shown>> DynamicTexts() {
        ActionManager* screens = ActionManager::Instance();
        std::vector<Shown> headlines = Messages(screens->praise);
        for (const Shown& s : Messages(screens->loseMessage)) headlines.push_back(s);
        for (const Shown& s : Messages({"!Missed!", "! Missed !"})) headlines.push_back(s);
        const std::vector<Shown> titles = {{"Learning", msg::Tr("Learning")}, WithLevel("Level %d")};
        std::vector<Shown> languages = {{"System", msg::Tr("System")}};
        for (const msg::Language& l : msg::kLanguages) languages.push_back({l.nativeName, l.nativeName});
        const std::vector<Shown> onOff = Messages({"ON", "OFF"});
        // The largest star account the screens are laid out for.
        const std::vector<Shown> total = {Number(9999)};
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
            {"buttonCost", {{"Select", msg::Tr("Select")}, {"Selected", msg::Tr("Selected")}, Number(4000)}},
            {"priceText", {Number(1800)}},
            {"countdownText", {Countdown(1), Countdown(22), Countdown(25)}},
            {"levelRefusedText", {WithLevel("Level %d can't be loaded: its level table is broken")}},
            {"totalStarText", total},
            {"storeCoinText", total},
            {"bankTotal", total},
            {"totalStarCountText", total},
            {"starCountShow", {Number(999)}},
            {"starsToCollect", {Number(99)}},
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
        const std::map<std::string, std::vector<Shown>> dynamic = DynamicTexts();
        std::vector<engine::Text*> labels;
        scene().FindAllOfType(labels, true);
        int checked = 0;
        std::vector<std::string> misfits;
        for (engine::Text* label : labels) {
            const engine::UiRect* rect = label->owner().FindOwn<engine::UiRect>();
            if (rect == nullptr) continue;
            std::vector<Shown> texts;
            if (const auto* t = label->owner().FindOwn<ui::Translated>()) {
                if (t->counts.empty())
                    texts.push_back({t->id, label->text});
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
            // What English already takes in this label, where it does not fit (the screens' matter):
            // a translation may take as much.
            float englishW = 0, englishH = 0;
            bool englishCut = false;
            for (const Shown& text : texts) {
                label->text = text.english;
                textfit::Misfit english;
                if (textfit::Fits(*label, measure_, &english)) continue;
                englishW = std::max(englishW, english.textW);
                englishH = std::max(englishH, english.textH);
                englishCut = englishCut || english.brokenWord;
            }
            for (const Shown& text : texts) {
                ++checked;
                label->text = text.translated;
                textfit::Misfit why;
                if (textfit::Fits(*label, measure_, &why)) continue;
                const float roomW = std::max(englishW, why.boxW) + 0.5f,
                            roomH = std::max(englishH, why.boxH) + 0.5f;
                // A word "cut" whose line still measures inside the box is the wrap width's rounding.
                const bool cut =
                    why.brokenWord && !(why.textW <= why.boxW + 0.5f && why.textH <= why.boxH + 0.5f);
                if ((!cut || englishCut) && why.textW <= roomW && why.textH <= roomH) continue;
                misfits.push_back(textfit::Describe(why));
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

// A translation fits where it needs no more room than the box gives, or than English already
// takes there (the English layout is the screens' own matter).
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
