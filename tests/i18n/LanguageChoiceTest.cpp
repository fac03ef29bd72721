// Which language the game shows and how a change reaches the screens: --lang over the setting
// over the system's locales, English by default and in the driver's runs; a change relabels
// every label at once, counts included, and English comes back letter for letter.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/Messages.h"
#include "engine/Prefs.h"
#include "game/ui/GameText.h"
#include "game/ui/Settings.h"
#include "tests/support/GameFixture.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

namespace msg = engine::messages;

int Lang(const char* code) {
    return msg::LanguageOfCode(code);
}

TEST(LanguageChoice, CommandLineOverSettingOverSystem) {
    struct Case {
        int forced, setting;
        std::vector<std::string> system;
        const char* want;
    };
    const std::vector<Case> cases = {
        {0, 0, {}, "en"},
        {0, 0, {"C"}, "en"},
        {0, 0, {"ja-JP", "de-DE"}, "de"},
        {0, Lang("fr"), {"de-DE"}, "fr"},
        {Lang("ru"), Lang("fr"), {"de-DE"}, "ru"},
        {Lang("en"), Lang("fr"), {"de-DE"}, "en"},
        {0, 42, {"pt"}, "pt-BR"},  // a setting out of range follows the system
        {0, -1, {}, "en"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(msg::CodeOf(ui::ResolveLanguage(c.forced, c.setting, c.system)), c.want)
            << "forced " << c.forced << " setting " << c.setting;
}

class LanguageSetting : public testsupport::GameFixture {};

TEST_F(LanguageSetting, ReachesEveryLanguageOfTheGameAndNoMore) {
    // "Language" holds 0 (the system's) or a language of the game's own list; a value past it
    // (an older or edited save) reads as the nearest one allowed.
    struct Case {
        int stored, read;
        const char* code;
    } cases[] = {{1, 1, "en"},
                 {msg::kLanguageCount, msg::kLanguageCount, "ru"},
                 {msg::kLanguageCount + 1, msg::kLanguageCount, "ru"}};
    for (const Case& c : cases) {
        ASSERT_EQ(Run("prefs set Language " + std::to_string(c.stored)), "ok");
        EXPECT_EQ(Settings::Language(), c.read) << c.stored;
        EXPECT_STREQ(msg::CodeOf(Settings::Language()), c.code) << c.stored;
    }
    ASSERT_EQ(Run("prefs set Language -1"), "ok");
    EXPECT_EQ(Settings::Language(), 0);
}

TEST(LanguageChoice, LangOptionTakesKnownCodesOnly) {
    app::ParsedCommandLine ok =
        app::ParseCommandLine(std::vector<std::string>{"--headless", "--script", "x.txt", "--lang", "pt-BR"});
    EXPECT_FALSE(ok.exit) << ok.error;
    EXPECT_EQ(ok.options.language, Lang("pt-BR"));
    EXPECT_EQ(
        app::ParseCommandLine(std::vector<std::string>{"--headless", "--script", "x.txt"}).options.language,
        0);

    for (const char* bad : {"xx", "", "pt", "de-DE"}) {
        app::ParsedCommandLine r =
            app::ParseCommandLine(std::vector<std::string>{"--headless", "--script", "x.txt", "--lang", bad});
        EXPECT_TRUE(r.exit) << bad;
        EXPECT_EQ(r.exitCode, app::kUsageExitCode) << bad;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
        EXPECT_NE(r.error.find("--lang"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("en, de, fr, es, pt-BR, it, nl, pl, tr, ru"), std::string::npos) << r.error;
    }
}

TEST(LanguageChoice, TheDriverRunsInEnglishUnlessTold) {
    testsupport::TempDir data;
    const std::string script = "get PressPlay/caption.text\nget LevelTypeCard1/title.text\n";
    // The machine's own locale must not reach a driver run.
    const std::vector<std::string> env = {"LANG=de_DE.UTF-8", "LC_ALL=de_DE.UTF-8", "LANGUAGE=de"};
    auto run = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--script", "-", "--data-dir", data.str()};
        args.insert(args.end(), extra.begin(), extra.end());
        return testsupport::RunProcess(TWINLANE_BINARY, args, script, env);
    };
    testsupport::ProcessResult en = run({});
    EXPECT_EQ(en.exitCode, 0) << en.err;
    EXPECT_EQ(en.out, "PLAY\nSAME LANE\n");
    testsupport::ProcessResult de = run({"--lang", "de"});
    EXPECT_EQ(de.exitCode, 0) << de.err;
    EXPECT_EQ(de.out, "SPIELEN\nGLEICHE SPUR\n");

    testsupport::ProcessResult bad = run({"--lang", "klingon"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("unknown language 'klingon' (known: en, de,"), std::string::npos) << bad.err;
}

// The caption of the menu's Play button in a game.
std::string PlayCaption(app::Game& game) {
    engine::GameObject* caption = game.scene().FindPath("PressPlay/caption");
    engine::Text* text = caption ? caption->FindOwn<engine::Text>() : nullptr;
    return text ? text->text : "(none)";
}

// A window test (its suite name puts it with the window tests the leak check leaves out: the window's
// graphics modules keep memory to the end).
TEST(WindowLanguage, FollowsTheSystemUnderTheSetting) {
    testsupport::UseOffscreenWindow();
    testsupport::TempDir data;
    app::GameOptions o;
    o.backend = app::Backend::Window;
    o.dataDir = data.str();
    setenv("LANG", "pl_PL.UTF-8", 1);
    {
        app::Game game(o);
        if (!game.ok()) GTEST_SKIP() << "no window: " << game.error();
        EXPECT_EQ(PlayCaption(game), "GRAJ");
        engine::Store::SetInt("Language", Lang("nl"));
    }
    {
        app::Game game(o);
        EXPECT_EQ(PlayCaption(game), "SPELEN") << "the setting over the system";
    }
    o.language = Lang("tr");
    {
        app::Game game(o);
        EXPECT_EQ(PlayCaption(game), "OYNA") << "--lang over both";
    }
    testsupport::UseOffscreenWindow();  // English again for the tests after this one
    msg::SetLanguage(msg::kEnglish);
}

class LanguageGame : public testsupport::GameFixture {
protected:
    void TearDown() override {
        GameFixture::TearDown();
        msg::SetLanguage(msg::kEnglish);
    }
    app::GameOptions Options() override {
        app::GameOptions o = GameFixture::Options();
        o.language = forced_;
        return o;
    }
    // Every label of the scene, shown or not, by its path of names.
    std::map<std::string, std::string> Labels() {
        std::vector<engine::Text*> texts;
        scene().FindAllOfType(texts, true);
        std::map<std::string, std::string> out;
        for (engine::Text* t : texts) {
            std::string path;
            for (engine::Transform* at = &t->owner().transform(); at != nullptr; at = at->parent())
                path = at->owner().name + "/" + path;
            // Several cards share a path; the first one is enough to compare.
            out.emplace(path, t->text);
        }
        return out;
    }
    int forced_ = 0;
};

TEST_F(LanguageGame, TheSettingIsKeptAcrossARestartAndLangWinsOverIt) {
    EXPECT_EQ(Get("PressPlay/caption.text"), "PLAY");
    EXPECT_EQ(Run("prefs set Language 10"), "ok");
    RestartGame();
    EXPECT_EQ(Get("PressPlay/caption.text"), "ИГРАТЬ");
    forced_ = Lang("en");
    RestartGame();
    EXPECT_EQ(Get("PressPlay/caption.text"), "PLAY") << "--lang en over a Russian setting";
    forced_ = Lang("it");
    RestartGame();
    EXPECT_EQ(Get("PressPlay/caption.text"), "GIOCA");
}

TEST_F(LanguageGame, AChangeRelabelsEveryScreenAtOnceAndEnglishComesBack) {
    Run("seconds 1");
    for (const char* step : {"press OnPressStore", "seconds 1", "press OpenCarShop", "seconds 0.3"})
        ASSERT_EQ(Run(step), "ok");
    const std::map<std::string, std::string> english = Labels();
    ASSERT_GT(english.size(), 40u);

    ASSERT_EQ(Run("prefs set Language 10"), "ok");
    ui::LanguageSettingChanged();
    EXPECT_EQ(msg::CurrentLanguage(), Lang("ru"));
    // Every label that shows a message now shows its Russian text, shown or hidden alike.
    std::vector<ui::Translated*> translated;
    scene().FindAllOfType(translated, true);
    ASSERT_GT(translated.size(), 40u);
    const msg::Catalogue* ru = msg::CatalogueOf(Lang("ru"));
    ASSERT_NE(ru, nullptr);
    for (ui::Translated* t : translated) {
        const engine::Text* label = t->owner().FindOwn<engine::Text>();
        ASSERT_NE(label, nullptr);
        if (t->counts.empty()) {
            ASSERT_NE(ru->Find(t->id), nullptr) << t->id;
            EXPECT_EQ(label->text, *ru->Find(t->id)) << t->owner().name;
        }
        EXPECT_FALSE(label->text.empty()) << t->owner().name;
    }
    EXPECT_EQ(Get("OpenCarShop/caption.text"), "Авто");
    EXPECT_EQ(Get("CarItem1/button/buttonCost.text"), "Твоя") << "the shop's own labels too";
    EXPECT_NE(Labels(), english);

    ASSERT_EQ(Run("prefs set Language 0"), "ok");
    ui::LanguageSettingChanged();  // back to the system's language, which a headless run lacks
    EXPECT_EQ(Labels(), english) << "English again, letter for letter";
}

TEST_F(LanguageGame, LangHoldsUntilThePlayerPicksAnotherLanguage) {
    forced_ = Lang("tr");
    RestartGame();
    EXPECT_EQ(Get("PressPlay/caption.text"), "OYNA");
    ui::LanguageSettingChanged();  // the card's call when the scene starts: no change
    EXPECT_EQ(Get("PressPlay/caption.text"), "OYNA");
    ASSERT_EQ(Run("prefs set Language 7"), "ok");
    ui::LanguageSettingChanged();
    EXPECT_EQ(Get("PressPlay/caption.text"), "SPELEN");
    ASSERT_EQ(Run("prefs set Language 0"), "ok");
    ui::LanguageSettingChanged();
    EXPECT_EQ(Get("PressPlay/caption.text"), "PLAY") << "the system's, and a headless game has none";
}

TEST_F(LanguageGame, CountsAreWrittenAsTheLanguageWritesThem) {
    ASSERT_EQ(Run("prefs set CollectedStars 12345"), "ok");
    RestartGame();
    Run("seconds 1");
    for (const char* step : {"press OnPressStore", "seconds 1", "press OpenCarShop", "seconds 0.3"})
        ASSERT_EQ(Run(step), "ok");
    EXPECT_EQ(Get("totalStarText.text"), "12345");
    EXPECT_EQ(Get("CarItem9/button/buttonCost.text"), "4000");
    EXPECT_EQ(Get("bankBuysTypes/price.text"), "300-1800");

    ui::ApplyLanguage(Lang("de"));
    EXPECT_EQ(Get("totalStarText.text"), "12.345");
    EXPECT_EQ(Get("CarItem9/button/buttonCost.text"), "4000") << "four digits stay whole";
    EXPECT_EQ(Get("bankBuysTypes/price.text"), "300-1800");
    EXPECT_EQ(Get("bankBuysCars/price.text"), "ab 500");
    ui::ApplyLanguage(Lang("ru"));
    EXPECT_EQ(Get("totalStarText.text"), "12\u00a0345");
    EXPECT_EQ(Get("storeCoinText.text"), "12\u00a0345");
}

}  // namespace
