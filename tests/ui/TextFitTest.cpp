// Every text of every screen fits its rectangle at the reference size, in the fonts the window
// draws with: the texts the screens are built with, and the longest values the game writes into
// its labels (star totals up to the store's largest integer, level numbers, headlines, swipe
// hints); at the normal text size and with the settings card's "larger text".
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ui.h"
#include "game/ui/ActionManager.h"
#include "tests/support/GameFixture.h"
#include "tests/ui/TextFit.h"

namespace {

// The parameter: "larger text" on.
class TextFit : public testsupport::GameFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (GetParam()) {
            ASSERT_EQ(Run("prefs set LargerText 1"), "ok");
            RestartGame();
        }
        Run("seconds 1");
        ASSERT_EQ(Get("Settings.LargerText"), GetParam() ? "1" : "0");
        ASSERT_FALSE(measure_.fontsMissing());
    }

    engine::Text& Label(const std::string& path) {
        engine::GameObject* o = scene().FindPath(path);
        if (o == nullptr) o = scene().FindAny(path);
        EXPECT_NE(o, nullptr) << path;
        static engine::Text none;
        engine::Text* t = o ? o->FindOwn<engine::Text>() : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t ? *t : none;
    }
    // The misfits of `label` when it shows each of `texts`.
    std::vector<std::string> MisfitsWith(const std::string& path, const std::vector<std::string>& texts) {
        std::vector<std::string> out;
        engine::Text& label = Label(path);
        const std::string before = label.text;
        for (const std::string& text : texts) {
            label.text = text;
            textfit::Misfit why;
            if (!textfit::Fits(label, measure_, &why)) out.push_back(textfit::Describe(why));
        }
        label.text = before;
        return out;
    }

    platform::TextMeasure measure_;
};

TEST_P(TextFit, EveryLabelOfEveryScreenFitsItsRectangle) {
    for (const textfit::Window& window : textfit::kWindows) {
        std::vector<std::string> misfits;
        for (const textfit::Misfit& m : textfit::Walk(scene(), measure_, window.scale))
            misfits.push_back(textfit::Describe(m));
        EXPECT_EQ(misfits, std::vector<std::string>{}) << window.name;
    }
}

TEST_P(TextFit, EveryStarCountTheStoreCanHoldFitsEveryLabelItAppearsIn) {
    const std::vector<std::string> counts = {
        "0", "9", "9999", "10000", "999999", "1000000", std::to_string(INT_MAX)};
    for (const char* label : {"totalStarText", "storeCoinText", "bankTotal", "totalStarCountText",
                              "starCountShow", "starsToCollect"})
        EXPECT_EQ(MisfitsWith(label, counts), std::vector<std::string>{}) << label;
}

TEST_P(TextFit, TheLongestTextsTheScreensWriteFit) {
    ActionManager* screens = ActionManager::Instance();
    ASSERT_NE(screens, nullptr);
    std::vector<std::string> headlines = screens->praise;
    headlines.insert(headlines.end(), screens->loseMessage.begin(), screens->loseMessage.end());
    headlines.push_back("!Missed!");
    EXPECT_EQ(MisfitsWith("switchPanelAwsmText", headlines), std::vector<std::string>{});
    EXPECT_EQ(MisfitsWith("switchPanelStreak2", {"Streak Complete", "Level Complete", "Try Again"}),
              std::vector<std::string>{});
    // Level numbers up to the table's largest.
    for (const char* title : {"levelNumber", "levelNumberText"})
        EXPECT_EQ(MisfitsWith(title, {"Learning", "Level 10000"}), std::vector<std::string>{}) << title;
    EXPECT_EQ(
        MisfitsWith("levelObjectiveTxt", {"Avoid traffic", "Complete Streak", "Kick out police vehicles"}),
        std::vector<std::string>{});
    EXPECT_EQ(MisfitsWith("typeInfoText", screens->defaulterDescription), std::vector<std::string>{});
    EXPECT_EQ(MisfitsWith("streakTxt", {"0", "99"}), std::vector<std::string>{});
    EXPECT_EQ(MisfitsWith("streakForLevelTxt", {"99"}), std::vector<std::string>{});
    // The hint on its plate keeps to one line, the two-way ones too.
    EXPECT_EQ(MisfitsWith("swipeInstructionText",
                          {"SWIPE UP", "SWIPE DOWN", "SWIPE LEFT", "SWIPE RIGHT", "SWIPE RIGHT OR DOWN",
                           "SWIPE LEFT OR UP", "SWIPE RIGHT OR UP", "SWIPE LEFT OR DOWN"}),
              std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(TextSize, TextFit, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "LargerText" : "NormalText");
                         });

}  // namespace
