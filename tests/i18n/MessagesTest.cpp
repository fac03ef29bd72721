// The catalogues and their rules: reading compiled catalogues (and refusing damaged ones), the
// English fallback, plural forms and digit grouping in every language, and the built-in
// catalogues against the template.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Messages.h"
#include "scene/ui/Catalogues.h"

namespace {

namespace msg = engine::messages;

// A compiled catalogue of (id, translation) pairs, in either byte order; ids with a NUL carry a
// plural id, translations with NULs carry the forms.
std::string MakeMo(std::vector<std::pair<std::string, std::string>> entries, bool bigEndian = false) {
    std::string out;
    // Appends one 32-bit word to the output, byte by byte, so the result doesn't depend on the
    // host's own byte order: 28 becomes 1c 00 00 00 in little-endian and 00 00 00 1c in
    // big-endian.
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            const int shift = bigEndian ? 24 - 8 * i : 8 * i;
            out += char((v >> shift) & 0xff);
        }
    };
    const uint32_t n = uint32_t(entries.size());
    // Seven header words take 28 bytes, then come two tables of eight bytes per entry, then the
    // strings. With the four entries of kSample the id table is at 28, the translation table at 60
    // and the first string at 92. RefusesDamagedBytesWithAReason patches bytes by these positions,
    // so a change of layout must be carried over there.
    const uint32_t ids = 28, strs = ids + 8 * n;
    uint32_t at = strs + 8 * n;
    // The magic number goes through the same byte order as the rest, which is how a reader tells
    // the two orders apart. The last two zero words say that there is no hash table, which the
    // format leaves optional.
    word(0x950412de);
    word(0);
    word(n);
    word(ids);
    word(strs);
    word(0);
    word(0);
    std::string data;
    std::vector<std::pair<uint32_t, uint32_t>> idPlaces, strPlaces;
    // Offsets count from the start of the whole catalogue, hence the added base, and must be taken
    // before the string is appended. Lengths leave out the closing NUL but include the NULs
    // between plural forms. Entries keep the caller's order; nothing here sorts them.
    for (auto& [id, str] : entries) {
        idPlaces.emplace_back(uint32_t(id.size()), at + uint32_t(data.size()));
        data += id;
        data += '\0';
    }
    for (auto& [id, str] : entries) {
        strPlaces.emplace_back(uint32_t(str.size()), at + uint32_t(data.size()));
        data += str;
        data += '\0';
    }
    for (auto [len, off] : idPlaces) word(len), word(off);
    for (auto [len, off] : strPlaces) word(len), word(off);
    return out + data;
}

// The explicit lengths keep the NUL inside the plural strings, where a plain literal would end at
// it: 7 + 1 + 8 = 16 and 8 + 1 + 9 = 18. Whoever edits these texts must count again. The entry
// with the empty id is the header.
const std::vector<std::pair<std::string, std::string>> kSample = {
    {"", "Language: de\nPlural-Forms: nplurals=2; plural=(n != 1);\n"},
    {"PLAY", "SPIELEN"},
    {"Untranslated", ""},
    {std::string("%d star\0%d stars", 16), std::string("%d Stern\0%d Sterne", 18)},
};

// Sets a language for one test and puts English back after it.
class LanguageGuard {
public:
    explicit LanguageGuard(int language) { msg::SetLanguage(language); }
    // English comes back whatever language was current before, so a guard nested in another would
    // leave the outer one's scope in English.
    ~LanguageGuard() { msg::SetLanguage(msg::kEnglish); }
};

TEST(Catalogue, ReadsEitherByteOrderWithHeaderAndPlurals) {
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        msg::Catalogue c;
        std::string error;
        ASSERT_TRUE(c.Load(MakeMo(kSample, big), &error)) << error;
        // Four entries go in and the header is not counted. "Untranslated" does count, although
        // Find gives nullptr for it just below.
        EXPECT_EQ(c.size(), 3u) << "the header is kept apart";
        ASSERT_NE(c.Find("PLAY"), nullptr);
        EXPECT_EQ(*c.Find("PLAY"), "SPIELEN");
        EXPECT_EQ(c.Find("Untranslated"), nullptr) << "an empty translation is no translation";
        EXPECT_EQ(c.Find("Missing"), nullptr);
        // A plural entry is looked up by its singular alone, and forms are numbered from 0. The
        // ASSERT ends the test before a null pointer could be dereferenced on the next line.
        ASSERT_NE(c.FindForm("%d star", 1), nullptr);
        EXPECT_EQ(*c.FindForm("%d star", 1), "%d Sterne");
        EXPECT_EQ(c.FindForm("%d star", 2), nullptr) << "a form the entry lacks";
        EXPECT_EQ(c.Header("Plural-Forms"), "nplurals=2; plural=(n != 1);");
        EXPECT_EQ(c.Header("Language"), "de");
        EXPECT_EQ(c.Header("Missing"), "");
    }
}

TEST(Catalogue, RefusesDamagedBytesWithAReason) {
    // Little-endian, 213 bytes long: 92 for header and tables, 36 for the ids and 85 for the
    // translations. Each case below spoils one thing in a copy, so a refusal can be traced to that
    // one check.
    const std::string good = MakeMo(kSample);
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string badRevision = good;
    // Byte 6 lies in the upper half of the revision word at bytes 4 to 7, which holds the major
    // revision, so this makes it 1 instead of 0.
    badRevision[6] = 1;
    std::string tableOut = good;
    tableOut[12] = char(0xf0);  // the id table's offset far past the end
    std::string stringOut = good;
    // Skips the header, the first table entry and the second entry's length to reach the low byte
    // of its offset, which goes from 93 to 255, beyond the 213 bytes there are.
    stringOut[28 + 8 + 4] = char(0xff);  // the second id's offset past the end
    std::string noNul = good;
    noNul.back() = 'x';  // the last string's terminating NUL
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"short header", good.substr(0, 20)},
        {"bad magic", badMagic},
        {"unknown revision", badRevision},
        {"table past the end", tableOut},
        {"string past the end", stringOut},
        {"truncated", good.substr(0, good.size() - 5)},
        {"missing NUL", noNul},
    };
    for (const auto& [what, bytes] : cases) {
        msg::Catalogue c;
        std::string error;
        EXPECT_FALSE(c.Load(bytes, &error)) << what;
        EXPECT_FALSE(error.empty()) << what;
        EXPECT_EQ(c.size(), 0u) << what << ": nothing half-read is kept";
    }
}

TEST(Messages, MissingTranslationsFallBackToEnglish) {
    // This replaces the Dutch catalogue for the whole process, not just for this test. The checks
    // after it are EXPECTs, so a failed one still lets the test reach the call that registers the
    // real catalogues again.
    ASSERT_TRUE(msg::AddCatalogue(msg::LanguageOfCode("nl"), MakeMo(kSample), nullptr));
    LanguageGuard nl(msg::LanguageOfCode("nl"));
    EXPECT_EQ(msg::Tr("PLAY"), "SPIELEN");
    EXPECT_EQ(msg::Tr("Untranslated"), "Untranslated");
    EXPECT_EQ(msg::Tr("Not in the catalogue"), "Not in the catalogue");
    EXPECT_EQ(msg::TrN("%d star", "%d stars", 1), "1 Stern");
    EXPECT_EQ(msg::TrN("%d star", "%d stars", 4), "4 Sterne");
    EXPECT_EQ(msg::TrN("%d car", "%d cars", 1), "1 car") << "English forms when the entry is missing";
    EXPECT_EQ(msg::TrN("%d car", "%d cars", 3), "3 cars");
    // Put the real catalogue back for the other tests.
    scene::ui::RegisterCatalogues();
}

TEST(Messages, EnglishIsTheSource) {
    // Holds only if every test that ran earlier in this process put English back, which is what
    // LanguageGuard is for.
    ASSERT_EQ(msg::CurrentLanguage(), msg::kEnglish);
    EXPECT_EQ(msg::Tr("PLAY"), "PLAY");
    EXPECT_EQ(msg::TrN("%d star", "%d stars", 1), "1 star");
    EXPECT_EQ(msg::TrN("%d star", "%d stars", 2), "2 stars");
    EXPECT_EQ(msg::TrN("%d star", "%d stars", 0), "0 stars");
    EXPECT_EQ(msg::Count(4000), "4000") << "English counts read as they always have";
}

TEST(Messages, FillNeverShowsTheFormat) {
    EXPECT_EQ(msg::Fill("from %s", {"120"}), "from 120");
    EXPECT_EQ(msg::Fill("%s-%s", {"300", "1800"}), "300-1800");
    EXPECT_EQ(msg::Fill("100%% of %d", {"5"}), "100% of 5");
    EXPECT_EQ(msg::Fill("%s and %s", {"one"}), "one and ") << "a missing argument is left out";
    EXPECT_EQ(msg::Fill("no places", {"x"}), "no places");
    EXPECT_EQ(msg::Fill("trailing %", {}), "trailing %");
}

TEST(Messages, PluralFormsOfEveryLanguage) {
    struct Case {
        const char* code;
        std::vector<std::pair<long long, int>> forms;  // count, form
    };
    // Form 0 is the singular. The counts sit where the rules turn: French takes 0 as singular,
    // Polish 21 is form 2 while Russian 21 is form 0, and 12 and 112 take form 2 although 22 and
    // 102 take form 1. The Russian -1 shows that a negative count goes by its size without the
    // sign.
    const std::vector<Case> cases = {
        {"en", {{0, 1}, {1, 0}, {2, 1}, {11, 1}, {21, 1}}},
        {"de", {{0, 1}, {1, 0}, {2, 1}, {101, 1}}},
        {"es", {{0, 1}, {1, 0}, {2, 1}}},
        {"it", {{0, 1}, {1, 0}, {2, 1}}},
        {"nl", {{0, 1}, {1, 0}, {2, 1}}},
        {"tr", {{0, 1}, {1, 0}, {2, 1}}},
        {"fr", {{0, 0}, {1, 0}, {2, 1}, {100, 1}}},
        {"pt-BR", {{0, 0}, {1, 0}, {2, 1}}},
        {"pl",
         {{0, 2},
          {1, 0},
          {2, 1},
          {4, 1},
          {5, 2},
          {11, 2},
          {12, 2},
          {14, 2},
          {21, 2},
          {22, 1},
          {25, 2},
          {101, 2},
          {102, 1},
          {112, 2},
          {1000, 2}}},
        {"ru",
         {{0, 2},
          {1, 0},
          {2, 1},
          {4, 1},
          {5, 2},
          {11, 2},
          {12, 2},
          {21, 0},
          {22, 1},
          {25, 2},
          {101, 0},
          {111, 2},
          {112, 2},
          {121, 0},
          {-1, 0}}},
    };
    // A language added to the game fails here until it gets a row of its own.
    ASSERT_EQ(cases.size(), size_t(msg::kLanguageCount));
    for (const Case& c : cases) {
        const int lang = msg::LanguageOfCode(c.code);
        ASSERT_NE(lang, 0) << c.code;
        for (auto [n, form] : c.forms) EXPECT_EQ(msg::PluralForm(lang, n), form) << c.code << " n=" << n;
        for (auto [n, form] : c.forms) EXPECT_LT(form, msg::PluralForms(lang)) << c.code;
    }
}

TEST(Messages, DigitGroupingOfEveryLanguage) {
    const std::string nb = "\u00a0";
    // Grouping starts at five digits, so 9999 stays whole and 10000 becomes 10.000; English never
    // groups. The minus sign is no digit and stays in front of the first group.
    const std::vector<std::tuple<const char*, long long, std::string>> cases = {
        {"en", 1234567, "1234567"},
        {"de", 9999, "9999"},
        {"de", 10000, "10.000"},
        {"de", 1234567, "1.234.567"},
        {"fr", 12345, "12" + nb + "345"},
        {"es", 1800, "1800"},
        {"es", 12345, "12.345"},
        {"pt-BR", 40000, "40.000"},
        {"it", 100000, "100.000"},
        {"nl", 40000, "40.000"},
        {"pl", 4000, "4000"},
        {"pl", 40000, "40" + nb + "000"},
        {"tr", 40000, "40.000"},
        {"ru", 4000, "4000"},
        {"ru", -12345, "-12" + nb + "345"},
        {"ru", 1000000, "1" + nb + "000" + nb + "000"},
        {"de", 0, "0"},
    };
    for (const auto& [code, n, want] : cases)
        EXPECT_EQ(msg::GroupDigits(msg::LanguageOfCode(code), n), want) << code << " " << n;
}

TEST(Messages, CodesAndSystemLocales) {
    // Codes match in either letter case and with an underscore for the hyphen, but the region is
    // neither added nor dropped: "pt" and "de-AT" are unknown and give 0.
    const std::vector<std::pair<const char*, const char*>> codes = {
        {"en", "en"},    {"DE", "de"},    {"pt-BR", "pt-BR"}, {"pt_br", "pt-BR"}, {"ru", "ru"},
        {"pt", nullptr}, {"xx", nullptr}, {"", nullptr},      {"de-AT", nullptr},
    };
    for (auto [code, want] : codes) {
        const int lang = msg::LanguageOfCode(code);
        if (want == nullptr)
            EXPECT_EQ(lang, 0) << code;
        else
            EXPECT_STREQ(msg::CodeOf(lang), want) << code;
    }
    // Locales are matched more loosely than codes: region, encoding and modifier are ignored, so
    // "pt-PT" still finds the game's one Portuguese, pt-BR.
    const std::vector<std::pair<const char*, const char*>> locales = {
        {"de_AT.UTF-8", "de"}, {"pt", "pt-BR"}, {"pt-PT", "pt-BR"}, {"en-GB", "en"},
        {"tr_TR@euro", "tr"},  {"ru-RU", "ru"}, {"C", nullptr},     {"POSIX", nullptr},
        {"zh-Hans", nullptr},  {"", nullptr},
    };
    for (auto [locale, want] : locales) {
        const int lang = msg::LanguageOfLocale(locale);
        if (want == nullptr)
            EXPECT_EQ(lang, 0) << locale;
        else
            EXPECT_STREQ(msg::CodeOf(lang), want) << locale;
    }
    // The list is in order of preference: the first two have no language in the game, so Polish is
    // taken and German is never reached.
    EXPECT_STREQ(msg::CodeOf(msg::LanguageOfLocales({"zh-CN", "C", "pl-PL", "de-DE"})), "pl");
    EXPECT_EQ(msg::LanguageOfLocales({"ja", "ko"}), 0);
    // The places in this list agree with the numbers the Language setting stores:
    // LanguageChoiceTest selects Dutch with 7 and Russian with 10. Reordering the languages would
    // change what a saved setting means.
    EXPECT_EQ(msg::KnownCodes(), "en, de, fr, es, pt-BR, it, nl, pl, tr, ru");
}

TEST(Messages, ListenersRunOnEveryChange) {
    int calls = 0;
    // The listener holds a reference to the local counter, so it must be removed before the test
    // ends. The two counted calls are English to German and back; the French round trip comes
    // after the removal.
    const size_t id = msg::AddLanguageListener([&] { ++calls; });
    msg::SetLanguage(msg::LanguageOfCode("de"));
    msg::SetLanguage(msg::LanguageOfCode("de"));  // no change, no call
    msg::SetLanguage(msg::kEnglish);
    msg::RemoveLanguageListener(id);
    msg::SetLanguage(msg::LanguageOfCode("fr"));
    msg::SetLanguage(msg::kEnglish);
    EXPECT_EQ(calls, 2);
}

// --- The built-in catalogues -----------------------------------------------------------------

// The ids of po/twinlane.pot (plural entries by their singular), with whether each has plurals.
std::map<std::string, bool> TemplateIds() {
    std::ifstream in(std::string(TWINLANE_TEST_DIR) + "/../../po/twinlane.pot");
    std::stringstream all;
    all << in.rdbuf();
    std::map<std::string, bool> ids;
    std::string entry, last;
    bool inId = false;
    std::string line;
    // Takes what stands between the first and last quote and resolves escapes: n and t become
    // newline and tab, and any other escaped character stands for itself, such as a quote or a
    // backslash.
    auto unquote = [](const std::string& s) {
        std::string out;
        const size_t a = s.find('"'), b = s.rfind('"');
        for (size_t i = a + 1; i < b; ++i) {
            if (s[i] == '\\' && i + 1 < b) {
                const char e = s[++i];
                out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            } else {
                out += s[i];
            }
        }
        return out;
    };
    while (std::getline(all, line)) {
        // The space after msgid keeps msgid_plural lines from starting a new entry.
        if (line.rfind("msgid ", 0) == 0) {
            entry = unquote(line);
            inId = true;
        } else if (inId && !line.empty() && line[0] == '"') {
            // A long id is split over several quoted lines, which are joined here. Quoted lines
            // after msgstr are passed over because inId is false by then.
            entry += unquote(line);
        } else if (inId) {
            // The first line that isn't a quoted continuation closes the id and tells its kind:
            // msgid_plural means it has plurals, anything else that it has none. The header's
            // empty id is dropped, as Catalogue::size leaves it out too.
            inId = false;
            if (!entry.empty()) ids[entry] = line.rfind("msgid_plural", 0) == 0;
        }
    }
    return ids;
}

TEST(BuiltInCatalogues, EveryLanguageTranslatesEveryText) {
    scene::ui::RegisterCatalogues();
    const std::map<std::string, bool> ids = TemplateIds();
    ASSERT_GT(ids.size(), 50u) << "the template is read";
    // Language 1 is English, whose texts are the ids themselves, so the catalogues start at 2.
    for (int lang = 2; lang <= msg::kLanguageCount; ++lang) {
        SCOPED_TRACE(msg::CodeOf(lang));
        const msg::Catalogue* c = msg::CatalogueOf(lang);
        ASSERT_NE(c, nullptr) << "a catalogue is built in";
        EXPECT_EQ(c->Header("Plural-Forms"), msg::PluralFormsHeader(lang))
            << "the catalogue's plural forms are the ones the game counts with";
        EXPECT_EQ(c->Header("Content-Type"), "text/plain; charset=UTF-8");
        for (const auto& [id, plural] : ids) {
            const int forms = plural ? msg::PluralForms(lang) : 1;
            for (int f = 0; f < forms; ++f) EXPECT_NE(c->FindForm(id, f), nullptr) << id << " form " << f;
        }
        // With every template id found above, a difference here means surplus entries in the
        // catalogue.
        EXPECT_EQ(c->size(), ids.size()) << "no entry the game no longer shows";
    }
}

TEST(BuiltInCatalogues, TheCountdownTakesEachLanguagesPlurals) {
    scene::ui::RegisterCatalogues();
    // The singular and plural ids are the same English text, so only a translation shows which
    // form was picked, such as Polish 3 "sekundy" against 5 "sekund".
    const std::vector<std::tuple<const char*, long long, const char*>> cases = {
        {"en", 1, "Reward in 1"},         {"en", 5, "Reward in 5"},       {"de", 1, "Noch 1 Sekunde"},
        {"de", 5, "Noch 5 Sekunden"},     {"fr", 0, "Dans 0 seconde"},    {"fr", 2, "Dans 2 secondes"},
        {"pl", 1, "Jeszcze 1 sekunda"},   {"pl", 3, "Jeszcze 3 sekundy"}, {"pl", 5, "Jeszcze 5 sekund"},
        {"pl", 22, "Jeszcze 22 sekundy"}, {"ru", 1, "Ещё 1 секунда"},     {"ru", 21, "Ещё 21 секунда"},
        {"ru", 3, "Ещё 3 секунды"},       {"ru", 11, "Ещё 11 секунд"},    {"tr", 2, "Ödüle 2 saniye"},
    };
    for (const auto& [code, n, want] : cases) {
        LanguageGuard guard(msg::LanguageOfCode(code));
        EXPECT_EQ(msg::TrN("Reward in %d", "Reward in %d", n), want) << code << " " << n;
    }
}

TEST(BuiltInCatalogues, KeepTheirPlacesForNumbers) {
    scene::ui::RegisterCatalogues();
    // A translation that dropped or added a place would show a wrong or missing number.
    const std::regex place("%[sd]");
    for (const auto& [id, plural] : TemplateIds()) {
        // Counts the matches of %s and %d in the id; the distance from the first match to the end
        // iterator is their number, 2 for "%s-%s". The doubled percent sign in "%d %%" is not
        // counted.
        const auto want =
            std::distance(std::sregex_iterator(id.begin(), id.end(), place), std::sregex_iterator());
        for (int lang = 2; lang <= msg::kLanguageCount; ++lang) {
            const msg::Catalogue* c = msg::CatalogueOf(lang);
            ASSERT_NE(c, nullptr);
            // Each plural form is held to the count of the singular id, so a form that spells out
            // "one" without its place fails too.
            for (int f = 0; f < (plural ? msg::PluralForms(lang) : 1); ++f) {
                const std::string* t = c->FindForm(id, f);
                // A missing form is left to EveryLanguageTranslatesEveryText, which reports it.
                if (t == nullptr) continue;
                EXPECT_EQ(
                    std::distance(std::sregex_iterator(t->begin(), t->end(), place), std::sregex_iterator()),
                    want)
                    << msg::CodeOf(lang) << ": " << *t;
            }
        }
    }
}

}  // namespace
