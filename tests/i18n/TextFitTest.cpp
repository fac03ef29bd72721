// Every text of every screen fits its rectangle in every language: each label is measured with
// the font the window draws it with (DejaVu Sans, wrapped at the label's width as the renderer
// wraps it), with the text it shows and every other text the game may put there, the largest
// counts included. No word may be wider than its label, no wrapped text taller.
#include <SDL_ttf.h>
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

namespace {

namespace msg = engine::messages;

// The window's text sizes: large sizes step by 4 %, and the text is scaled back to the asked size.
int QuantizeSize(float pixelSize) {
    if (pixelSize <= 24) return std::max(4, int(std::lround(pixelSize)));
    const double step = std::log(1.04);
    const double q = std::exp(std::round(std::log(double(pixelSize)) / step) * step);
    return std::clamp(int(std::lround(q)), 4, 512);
}

class Fonts {
public:
    Fonts() { ready_ = TTF_Init() == 0; }
    ~Fonts() {
        for (auto& [key, f] : fonts_)
            if (f) TTF_CloseFont(f);
        if (ready_) TTF_Quit();
    }
    TTF_Font* Get(int size, bool bold) {
        TTF_Font*& f = fonts_[size * 2 + int(bold)];
        if (f == nullptr)
            f = TTF_OpenFont(bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                  : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             size);
        return f;
    }

private:
    bool ready_ = false;
    std::map<int, TTF_Font*> fonts_;
};

struct Measure {
    float widestWord = 0;  // reference pixels
    float height = 0;      // wrapped at the label's width
};

Measure Measured(Fonts& fonts, const std::string& text, engine::Vec2 box, int fontSize, bool bold) {
    const int size = QuantizeSize(float(fontSize));
    const float scale = float(fontSize) / float(size);
    TTF_Font* font = fonts.Get(size, bold);
    Measure m;
    if (font == nullptr) return m;
    std::string word;
    auto endWord = [&] {
        int w = 0, h = 0;
        if (!word.empty() && TTF_SizeUTF8(font, word.c_str(), &w, &h) == 0)
            m.widestWord = std::max(m.widestWord, float(w) * scale);
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '\n')
            endWord();
        else
            word += c;
    }
    endWord();
    const Uint32 wrap = Uint32(std::max(1.0f, box.x / scale));
    if (SDL_Surface* s =
            TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap)) {
        m.height = float(s->h) * scale;
        SDL_FreeSurface(s);
    }
    return m;
}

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
        Fonts fonts;
        std::vector<engine::Text*> labels;
        scene().FindAllOfType(labels, true);
        int checked = 0;
        std::vector<std::string> misfits;
        for (engine::Text* label : labels) {
            const engine::UiRect* rect = label->gameObject().GetComponent<engine::UiRect>();
            if (rect == nullptr) continue;
            std::vector<Shown> texts;
            if (const auto* t = label->gameObject().GetComponent<ui::Translated>()) {
                if (t->counts.empty())
                    texts.push_back({t->id, label->text});
                else
                    texts.push_back(Filled(t->id.c_str(), t->counts));
            }
            std::string key = label->gameObject().name;
            if (engine::Transform* up = label->gameObject().transform().parent()) {
                const std::string withParent = up->gameObject().name + "/" + key;
                if (dynamic.count(withParent) != 0) key = withParent;
            }
            if (auto it = dynamic.find(key); it != dynamic.end())
                texts.insert(texts.end(), it->second.begin(), it->second.end());
            if (texts.empty()) continue;
            const engine::Vec2 box = rect->size();
            // A button's caption fills the button, whose rounded ends leave less room than its box.
            engine::Transform* up = label->gameObject().transform().parent();
            const bool onButton = up != nullptr &&
                                  up->gameObject().GetComponent<engine::Button>() != nullptr &&
                                  rect->size().x >= up->gameObject().GetComponent<engine::UiRect>()->size().x;
            // Room: the box, or what English already takes there where that is more: the tallest
            // English text of the label (its layout makes room for that), and for words this text's
            // own English (a word broken inside is never right).
            const float inWidth = onButton ? box.x - box.y * 0.25f : box.x;
            float tallest = box.y;
            for (const Shown& text : texts)
                tallest = std::max(tallest,
                                   Measured(fonts, text.english, box, label->fontSize, label->bold).height);
            for (const Shown& text : texts) {
                ++checked;
                const Measure en = Measured(fonts, text.english, box, label->fontSize, label->bold);
                const Measure room{std::max(inWidth, en.widestWord), tallest};
                const Measure m = Measured(fonts, text.translated, box, label->fontSize, label->bold);
                std::ostringstream why;
                if (m.widestWord > room.widestWord + 0.5f)
                    why << "a word is " << int(m.widestWord) << " px wide in " << int(room.widestWord)
                        << "; ";
                if (m.height > room.height + 0.5f)
                    why << "wrapped it is " << int(m.height) << " px tall in " << int(room.height);
                if (why.str().empty()) continue;
                std::string path;
                for (engine::Transform* at = &label->gameObject().transform(); at != nullptr;
                     at = at->parent())
                    path = at->gameObject().name + (path.empty() ? "" : "/") + path;
                misfits.push_back(path + " \"" + text.translated + "\": " + why.str());
            }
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
