#pragma once
// The game's words in the player's language: compiled gettext catalogues (.mo) read from memory,
// the languages the game speaks, their plural rules and how they group digits.
//
// English is the source language: a message's id is its English text, so a missing catalogue or
// a missing entry shows the English text, never an empty label or a key.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::messages {

// Marks a text for the catalogue template without translating it (for tables read later).
#define N_(text) text

// The languages, numbered as the "Language" setting stores them (0 there: follow the system).
inline constexpr int kEnglish = 1;
inline constexpr int kLanguageCount = 10;

struct Language {
    const char* code;        // as --lang takes it and the catalogue is named
    const char* nativeName;  // how the language calls itself
};
// Index 0 is language 1 (English).
extern const Language kLanguages[kLanguageCount];

// The language of a code as --lang takes it ("de", "pt-BR"; letter case and '_' for '-' do not
// matter); 0 when the game does not speak it.
int LanguageOfCode(std::string_view code);
// The language of a system locale ("de_AT.UTF-8", "pt", "en-GB", "C"): its language part decides,
// so any Portuguese reads as Brazilian; 0 when the game does not speak it.
int LanguageOfLocale(std::string_view locale);
// The first of the preferred locales the game speaks; 0 when none.
int LanguageOfLocales(const std::vector<std::string>& preferred);
// "en, de, fr, ..." for messages that list them.
std::string KnownCodes();
const char* CodeOf(int language);  // "en" for anything out of range

// Which plural form a count takes in a language (0-based), and how many forms it has.
int PluralForm(int language, long long n);
int PluralForms(int language);
// The Plural-Forms header a language's catalogue must carry, so its forms line up with PluralForm.
const char* PluralFormsHeader(int language);

// A count as the language writes it. English keeps plain digits; the others group thousands
// from five digits on ("4000", "12.345", "12 345" with a no-break space).
std::string GroupDigits(int language, long long n);

// One compiled catalogue.
class Catalogue {
public:
    // Reads a .mo file's bytes (either byte order); false, with what is wrong in `error`, when
    // they are not a whole catalogue. The header entry is kept apart.
    bool Load(std::string_view bytes, std::string* error);
    // The translation of a message (form 0), or nullptr when it has none or an empty one.
    const std::string* Find(std::string_view id) const;
    // Plural form `form` of a message with plurals (its id is the singular), or nullptr.
    const std::string* FindForm(std::string_view id, int form) const;
    // A header field ("Plural-Forms", "Language"), empty when missing.
    std::string Header(std::string_view field) const;
    size_t size() const { return entries_.size(); }

private:
    std::unordered_map<std::string, std::vector<std::string>> entries_;
    std::string header_;
};

// The catalogues the game carries, one per language but English.
bool AddCatalogue(int language, std::string_view moBytes, std::string* error);
const Catalogue* CatalogueOf(int language);

// The language the texts show in (English until one is set). Setting another runs the listeners.
void SetLanguage(int language);
int CurrentLanguage();

// A message in the current language (its English text when there is no translation).
std::string Tr(std::string_view id);
// A message with a count: the plural form the current language takes for n ("%d" in it is the
// count written as the language groups digits).
std::string TrN(std::string_view singular, std::string_view plural, long long n);
// A count written as the current language writes it.
std::string Count(long long n);
// `pattern` with its "%s" and "%d" replaced by `args` in order ("%%" is a percent sign); a missing
// argument leaves its place empty, so a bad translation never shows the format.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args);
std::string Fill(std::string_view pattern, const std::vector<std::string_view>& args);

// Called after every change of language, in the order added; the id removes it again.
size_t AddLanguageListener(std::function<void()> listener);
void RemoveLanguageListener(size_t id);

}  // namespace engine::messages
