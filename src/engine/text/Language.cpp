/*
 * Holds the table of shipped languages, works out which one the desktop wants, and writes numbers
 * the way the current one does. At the start, Wanted turns environment variables into codes and
 * Choose picks one; loading it is left to Catalogue::Use. From then on Current looks up the
 * catalogue's language in the table, and Number, Percent and Digits follow that entry, so they
 * change with the catalogue and need no setting of their own.
 */
#include "engine/text/Language.h"

#include <cstdlib>

#include "engine/text/Catalogue.h"

namespace engine {

namespace {
// U+202F NARROW NO-BREAK SPACE and U+00A0 NO-BREAK SPACE keep a number and its parts on one line.
constexpr const char* kNarrowSpace = "\u202f";
constexpr const char* kNoBreakSpace = "\u00a0";

// Drops the encoding and the modifier: "de_DE.UTF-8" and "de_DE@euro" both give "de_DE".
std::string Base(std::string_view code) {
    std::string s(code.substr(0, code.find_first_of(".@")));
    return s;
}

// Replaces ASCII digits byte by byte. The bytes of longer UTF-8 characters are never in that
// range, so separators and signs pass through whole.
std::string WithDigits(std::string_view text, bool arabic) {
    if (!arabic) return std::string(text);
    static const char* const kDigits[] = {"٠", "١", "٢", "٣", "٤", "٥", "٦", "٧", "٨", "٩"};
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9')
            out += kDigits[c - '0'];
        else
            out += c;
    return out;
}
}  // namespace

const std::vector<Language::Info>& Language::Shipped() {
    // Fields left out take the defaults of Info, so Japanese and Chinese group by commas from four
    // digits. English must stay first, since Of falls back on the front entry.
    static const std::vector<Info> kLanguages = {
        // English as the game always wrote it: no thousands separator.
        {"en", "English", false, "Latn", ".", "", 4, "%d %%"},
        {"ar", "العربية", true, "Arab", "٫", "٬", 4, "%d٪", true},
        {"de", "Deutsch", false, "Latn", ",", ".", 4, "%d\u00a0%%"},
        {"es", "Español", false, "Latn", ",", ".", 5, "%d\u00a0%%"},
        {"fr", "Français", false, "Latn", ",", kNarrowSpace, 4, "%d\u00a0%%"},
        {"it", "Italiano", false, "Latn", ",", ".", 4, "%d%%"},
        {"ja", "日本語", false, "Jpan"},
        {"nl", "Nederlands", false, "Latn", ",", ".", 4, "%d%%"},
        {"pl", "Polski", false, "Latn", ",", kNoBreakSpace, 5, "%d%%"},
        {"pt_BR", "Português (BR)", false, "Latn", ",", ".", 4, "%d%%"},
        {"ru", "Русский", false, "Cyrl", ",", kNoBreakSpace, 5, "%d\u00a0%%"},
        {"tr", "Türkçe", false, "Latn", ",", ".", 4, "%%%d"},
        {"zh_CN", "简体中文", false, "Hans"},
    };
    return kLanguages;
}

// Tries the exact code, then the bare language, then any territory of it. The pseudo-language
// "en@long" loses its modifier in Base and so writes as English.
const Language::Info& Language::Of(std::string_view code) {
    const auto& all = Shipped();
    const std::string base = Base(code);
    for (const Info& info : all)
        if (base == info.code) return info;
    const std::string ll = base.substr(0, base.find('_'));
    for (const Info& info : all)
        if (ll == info.code) return info;
    // Another territory of a language shipped for one: pt_PT reads pt_BR's texts, zh_SG zh_CN's.
    for (const Info& info : all)
        if (std::string_view(info.code).substr(0, ll.size() + 1) == ll + "_") return info;
    return all.front();
}

bool Language::IsShipped(std::string_view code) {
    for (const Info& info : Shipped())
        if (code == info.code) return true;
    return false;
}

std::vector<std::string> Language::Wanted(const std::function<const char*(const char*)>& getenv) {
    std::vector<std::string> wanted;
    auto add = [&](std::string_view item) {
        // Kept whole before Base sees it, as Base would cut it down to plain "en".
        if (item == Catalogue::kPseudo) {
            wanted.emplace_back(item);
            return;
        }
        std::string code = Base(item);
        if (code.empty()) return;
        if (code == "C" || code == "POSIX") code = "en";
        wanted.push_back(code);
        // "pt_BR" is followed by "pt", so the bare language is tried before the next wish in the
        // list. Repeats are not removed; Choose stops at the first match, so they do no harm.
        if (size_t underscore = code.find('_'); underscore != std::string::npos) wanted.push_back(code.substr(0, underscore));
    };
    if (const char* list = getenv("LANGUAGE"); list && *list) {
        std::string_view rest(list);
        while (!rest.empty()) {
            size_t colon = rest.find(':');
            add(rest.substr(0, colon));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = getenv(name); value && *value) {
            add(value);
            // A variable that is unset or empty is passed over; the first with a value ends the
            // search.
            break;
        }
    return wanted;
}

std::string Language::Choose(const std::vector<std::string>& wanted,
                             const std::function<bool(const std::string&)>& available) {
    for (const std::string& code : wanted) {
        // English needs no catalogue, so it is taken without asking `available`; otherwise a
        // language lower in the list would win over it.
        if (code == "en" || code.rfind("en_", 0) == 0) return "en";
        if (available(code)) return code;
    }
    return "en";
}

const Language::Info& Language::Current() { return Of(Catalogue::Language()); }

bool Language::RightToLeft() {
    // Starts at -1 while the catalogue counts from 0, so the first call looks the direction up.
    static int generation = -1;
    static bool rightToLeft = false;
    if (generation != Catalogue::Generation()) {
        generation = Catalogue::Generation();
        rightToLeft = Current().rightToLeft;
    }
    return rightToLeft;
}

std::string Language::Number(long long n) {
    const Info& info = Current();
    // Adding 1 before negating keeps the smallest long long from overflowing: for -5 it is 4 + 1.
    std::string digits = std::to_string(n < 0 ? -(n + 1) + 1ULL : static_cast<unsigned long long>(n));
    std::string out;
    if (*info.group && static_cast<int>(digits.size()) >= info.groupFrom) {
        for (size_t i = 0; i < digits.size(); ++i) {
            // A separator goes where a multiple of three digits remains: in 12345 that is before
            // the 3. In Spanish 1234 stays ungrouped, having fewer than five digits.
            if (i > 0 && (digits.size() - i) % 3 == 0) out += info.group;
            out += digits[i];
        }
    } else {
        out = digits;
    }
    return (n < 0 ? "-" : "") + WithDigits(out, info.arabicDigits);
}

// The number goes in as a finished string, and the pattern places the sign: "%%%d" with 45 gives
// "%45".
std::string Language::Percent(long long n) { return Format(Current().percent, {Number(n)}); }

std::string Language::Digits(std::string_view text) { return WithDigits(text, Current().arabicDigits); }

}  // namespace engine
