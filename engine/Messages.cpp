/*
 * Holds the current language, the loaded catalogues and the change listeners in one process-wide
 * state, and turns English texts into the player's language from it. AddCatalogue parses the bytes
 * of a compiled catalogue into the slot of its language, and SetLanguage selects a slot and tells
 * the listeners. Tr and TrN then look a text up in the selected catalogue and fall back to the
 * English they were given. TrN also picks the plural form, groups the digits of the count and puts
 * it in through Fill. Nothing here takes a lock, so calls from several threads need outside
 * ordering.
 */
#include "engine/Messages.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace engine::messages {

// The position is the language number minus one. Stored settings and the constants below rely on
// it, so new languages go at the end and existing rows keep their place.
const Language kLanguages[kLanguageCount] = {
    {"en", "English"},  {"de", "Deutsch"},    {"fr", "Français"}, {"es", "Español"}, {"pt-BR", "Português"},
    {"it", "Italiano"}, {"nl", "Nederlands"}, {"pl", "Polski"},   {"tr", "Türkçe"},  {"ru", "Русский"},
};

namespace {

// Each value must match its row in kLanguages: kDe is 2 because German is at index 1.
constexpr int kDe = 2, kFr = 3, kEs = 4, kPt = 5, kIt = 6, kNl = 7, kPl = 8, kTr = 9, kRu = 10;

bool Valid(int language) {
    return language >= 1 && language <= kLanguageCount;
}

// Changes ASCII letters only and ignores the C locale, so a code compares the same on every
// system.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Lower case, '_' as '-'.
std::string Normal(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = c == '_' ? '-' : Lower(c);
    return out;
}

struct State {
    int language = kEnglish;
    // One slot more than there are languages lets the language number be the index; slot 0 stays
    // empty. A null pointer means no catalogue was added.
    std::array<std::unique_ptr<Catalogue>, kLanguageCount + 1> catalogues;
    std::vector<std::pair<size_t, std::function<void()>>> listeners;
    // Ids count up from 1 and are not handed out again after a removal, so an old id cannot remove
    // a newer listener.
    size_t nextListener = 1;
};

State& state() {
    // Built on first use, so code that runs during static initialisation can already call in here.
    static State s;
    return s;
}

const Catalogue* Current() {
    const State& s = state();
    // English gives null even if a catalogue was added for it, which makes the callers show the
    // source text.
    return s.language == kEnglish ? nullptr : s.catalogues[size_t(s.language)].get();
}

uint32_t Word(std::string_view bytes, size_t at, bool swap) {
    uint32_t v = 0;
    // Copied rather than read through a pointer, because an offset in the file need not be
    // aligned. The caller must have checked that four bytes exist at `at`.
    std::memcpy(&v, bytes.data() + at, 4);
    if (swap) v = (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
    return v;
}

}  // namespace

int LanguageOfCode(std::string_view code) {
    // The whole code is compared after both sides are normalised: "PT_br" matches "pt-BR", but
    // "pt" alone gives 0 here.
    const std::string want = Normal(code);
    for (int i = 0; i < kLanguageCount; ++i)
        if (Normal(kLanguages[i].code) == want) return i + 1;
    return 0;
}

int LanguageOfLocale(std::string_view locale) {
    // "de_AT.UTF-8@euro": the language is what comes before the region, encoding or variant.
    const size_t end = locale.find_first_of("-_.@");
    const std::string lang = Normal(locale.substr(0, end));
    if (lang.empty()) return 0;
    for (int i = 0; i < kLanguageCount; ++i) {
        const std::string_view code = kLanguages[i].code;
        // The table's code is cut at its hyphen as well, so "pt_PT.UTF-8" becomes "pt" and matches
        // "pt-BR", language 5. "C" becomes "c", matches no row and gives 0.
        if (Normal(code.substr(0, code.find('-'))) == lang) return i + 1;
    }
    return 0;
}

int LanguageOfLocales(const std::vector<std::string>& preferred) {
    for (const std::string& locale : preferred)
        if (int l = LanguageOfLocale(locale)) return l;
    return 0;
}

std::string KnownCodes() {
    std::string out;
    for (const Language& l : kLanguages) {
        if (!out.empty()) out += ", ";
        out += l.code;
    }
    return out;
}

const char* CodeOf(int language) {
    return Valid(language) ? kLanguages[language - 1].code : kLanguages[0].code;
}

int PluralForm(int language, long long n) {
    // Negating in unsigned arithmetic keeps the magnitude of the lowest long long defined;
    // negating it as signed would overflow.
    const unsigned long long a =
        n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    switch (language) {
        case kFr:
        case kPt:
            // Zero takes the singular here, unlike in the default rule.
            return a > 1 ? 1 : 0;
        case kPl:
            if (a == 1) return 0;
            // Last digits 2 to 4 take form 1 unless the number ends in 12 to 14: 22 gives 1, while
            // 12 and 5 give 2.
            return a % 10 >= 2 && a % 10 <= 4 && (a % 100 < 10 || a % 100 >= 20) ? 1 : 2;
        case kRu:
            // 1, 21 and 101 take form 0, but 11 is excluded and falls through to form 2.
            if (a % 10 == 1 && a % 100 != 11) return 0;
            return a % 10 >= 2 && a % 10 <= 4 && (a % 100 < 10 || a % 100 >= 20) ? 1 : 2;
        default:
            return a == 1 ? 0 : 1;
    }
}

int PluralForms(int language) {
    return language == kPl || language == kRu ? 3 : 2;
}

// States the same rules as PluralForm in gettext's notation. A change to one has to be made in the
// other and in PluralForms.
const char* PluralFormsHeader(int language) {
    switch (language) {
        case kFr:
        case kPt:
            return "nplurals=2; plural=(n > 1);";
        case kPl:
            return "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);";
        case kRu:
            return "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
                   "n%100>=20) ? 1 : 2);";
        default:
            return "nplurals=2; plural=(n != 1);";
    }
}

std::string GroupDigits(int language, long long n) {
    const unsigned long long a =
        n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    std::string digits = std::to_string(a);
    // Four-digit counts stay whole (as most of these languages' typesetting also prefers), so a
    // count fits wherever its English digits do.
    const char* sep = nullptr;
    const size_t fromDigits = 5;
    switch (language) {
        case kDe:
        case kIt:
        case kNl:
        case kTr:
        case kPt:
        case kEs:
            sep = ".";
            break;
        case kFr:
        case kPl:
        case kRu:
            sep = "\u00a0";  // a no-break space keeps the number on one line
            break;
        default:
            break;
    }
    std::string out = n < 0 ? "-" : "";
    if (sep == nullptr || digits.size() < fromDigits) return out + digits;
    // The first group takes the one to three digits left over, so the rest divides evenly into
    // threes: 12345 has head 2 and gives "12" and "345"; 123456 has head 3.
    const size_t head = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, head);
    for (size_t i = head; i < digits.size(); i += 3) {
        out += sep;
        out.append(digits, i, 3);
    }
    return out;
}

bool Catalogue::Load(std::string_view bytes, std::string* error) {
    // Each failure also drops what was read so far, so a failed Load leaves an empty catalogue
    // rather than half of one.
    auto fail = [&](const char* why) {
        if (error) *error = why;
        entries_.clear();
        header_.clear();
        return false;
    };
    entries_.clear();
    header_.clear();
    // The header is seven 32-bit words. With this check the fixed-offset reads below stay inside
    // the bytes.
    if (bytes.size() < 28) return fail("too short for a catalogue header");
    // Read unswapped first: which of the two byte orders the number appears in tells whether all
    // later words need swapping.
    const uint32_t magic = Word(bytes, 0, false);
    bool swap = false;
    if (magic == 0x950412deu)
        swap = false;
    else if (magic == 0xde120495u)
        swap = true;
    else
        return fail("not a compiled catalogue (bad magic number)");
    // Only the major revision in the upper 16 bits must be 0; a differing minor revision is
    // accepted.
    if ((Word(bytes, 4, swap) >> 16) != 0) return fail("unknown catalogue revision");
    // Widened to 64 bits so the products and sums in the range checks cannot wrap around.
    const uint64_t count = Word(bytes, 8, swap);
    const uint64_t ids = Word(bytes, 12, swap);
    const uint64_t strs = Word(bytes, 16, swap);
    const uint64_t size = bytes.size();
    // Each table entry takes 8 bytes, a length and then an offset. Three entries starting at byte
    // 28 need 52 bytes.
    if (ids + count * 8 > size || strs + count * 8 > size) return fail("string tables run past the end");
    auto text = [&](uint64_t table, uint64_t i, std::string_view& out) {
        const uint64_t len = Word(bytes, size_t(table + i * 8), swap);
        const uint64_t at = Word(bytes, size_t(table + i * 8 + 4), swap);
        // The terminating NUL must be inside too.
        if (at + len + 1 > size || bytes[size_t(at + len)] != '\0') return false;
        out = bytes.substr(size_t(at), size_t(len));
        return true;
    };
    for (uint64_t i = 0; i < count; ++i) {
        std::string_view id, str;
        if (!text(ids, i, id) || !text(strs, i, str)) return fail("a string runs past the end");
        // An empty id marks gettext's header entry. Kept out of entries_, it cannot be shown as
        // the translation of an empty text.
        if (id.empty()) {
            header_ = std::string(str);
            continue;
        }
        // A context ("ctx\4id") is not used by the game; the plural id follows the singular's NUL.
        const std::string singular(id.substr(0, id.find('\0')));
        std::vector<std::string> forms;
        size_t start = 0;
        // Plural forms are separated by NULs, so "a\0b\0c" gives three forms and a text without
        // one gives a single form. An empty translation still adds one empty form, which FindForm
        // treats as missing.
        while (true) {
            const size_t nul = str.find('\0', start);
            forms.emplace_back(
                str.substr(start, nul == std::string_view::npos ? std::string_view::npos : nul - start));
            if (nul == std::string_view::npos) break;
            start = nul + 1;
        }
        // If an id occurs twice, the later entry replaces the earlier one.
        entries_[singular] = std::move(forms);
    }
    return true;
}

const std::string* Catalogue::Find(std::string_view id) const {
    return FindForm(id, 0);
}

const std::string* Catalogue::FindForm(std::string_view id, int form) const {
    auto it = entries_.find(std::string(id));
    if (it == entries_.end() || form < 0 || size_t(form) >= it->second.size()) return nullptr;
    const std::string& s = it->second[size_t(form)];
    // Empty counts as untranslated, so callers fall back to English. The returned pointer holds
    // only until this catalogue is loaded again or destroyed.
    return s.empty() ? nullptr : &s;
}

std::string Catalogue::Header(std::string_view field) const {
    size_t at = 0;
    while (at < header_.size()) {
        size_t end = header_.find('\n', at);
        if (end == std::string::npos) end = header_.size();
        std::string_view line(header_.data() + at, end - at);
        // The colon must follow the name directly and letter case counts, so asking for "Language"
        // skips a "Language-Team:" line.
        if (line.size() > field.size() && line.substr(0, field.size()) == field &&
            line[field.size()] == ':') {
            std::string_view value = line.substr(field.size() + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            return std::string(value);
        }
        at = end + 1;
    }
    return {};
}

bool AddCatalogue(int language, std::string_view moBytes, std::string* error) {
    if (!Valid(language)) {
        if (error) *error = "no such language";
        return false;
    }
    // Loaded into a new object first, so bad bytes leave the language's present catalogue in
    // place. On success the old one is destroyed, and pointers obtained from it end with it.
    auto c = std::make_unique<Catalogue>();
    if (!c->Load(moBytes, error)) return false;
    state().catalogues[size_t(language)] = std::move(c);
    return true;
}

const Catalogue* CatalogueOf(int language) {
    return Valid(language) ? state().catalogues[size_t(language)].get() : nullptr;
}

void SetLanguage(int language) {
    if (!Valid(language)) language = kEnglish;
    State& s = state();
    if (s.language == language) return;
    // Stored before the listeners run, so a listener that calls Tr already gets the new language.
    s.language = language;
    // A copy: a listener may add or remove listeners.
    const auto listeners = s.listeners;
    // Because of the copy, a listener removed during this loop is still called this time, and one
    // added waits for the next change.
    for (const auto& [id, fn] : listeners) fn();
}

int CurrentLanguage() {
    return state().language;
}

std::string Tr(std::string_view id) {
    if (const Catalogue* c = Current())
        if (const std::string* s = c->Find(id)) return *s;
    return std::string(id);
}

std::string TrN(std::string_view singular, std::string_view plural, long long n) {
    const int lang = CurrentLanguage();
    // The English form is chosen by the English rule first and stays if the catalogue lacks the
    // form needed. The count is still grouped for the current language.
    std::string_view pattern = PluralForm(kEnglish, n) == 0 ? singular : plural;
    if (const Catalogue* c = Current())
        if (const std::string* s = c->FindForm(singular, PluralForm(lang, n))) pattern = *s;
    const std::string count = GroupDigits(lang, n);
    return Fill(pattern, {count});
}

std::string Count(long long n) {
    return GroupDigits(CurrentLanguage(), n);
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
    return Fill(pattern, std::vector<std::string_view>(args));
}

// Scans the pattern once and never rescans inserted text, so a "%s" inside an argument appears as
// written. "%s: 50%% of %d" with "A" and "8" gives "A: 50% of 8"; surplus arguments are ignored.
std::string Fill(std::string_view pattern, const std::vector<std::string_view>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    auto next = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A percent sign at the very end or before any other character is copied as ordinary text.
        if (c == '%' && i + 1 < pattern.size()) {
            const char k = pattern[i + 1];
            if (k == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (k == 's' || k == 'd') {
                if (next != args.end()) out += *next++;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

size_t AddLanguageListener(std::function<void()> listener) {
    State& s = state();
    const size_t id = s.nextListener++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

// An id that is not in the list changes nothing, so removing twice is harmless.
void RemoveLanguageListener(size_t id) {
    auto& l = state().listeners;
    for (auto it = l.begin(); it != l.end(); ++it)
        if (it->first == id) {
            l.erase(it);
            return;
        }
}

}  // namespace engine::messages
