#pragma once
// The languages the game ships, how each writes (direction, script, digits and separators), and which one
// the desktop asks for. The choice never goes through setlocale: a locale the system has not generated
// still gets its language, and numbers are written from the table here rather than from the C library.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Language {
public:
    struct Info {
        const char* code;          // as the catalogue's folder is named: "de", "pt_BR", "zh_CN"
        const char* name;          // in the language itself, as the options list it
        bool rightToLeft = false;
        const char* script = "Latn";   // ISO 15924, the script its texts are shaped as
        const char* decimal = ".";
        const char* group = ",";       // between thousands; empty for none
        int groupFrom = 4;             // the fewest digits that are grouped (Spanish and Polish: 5)
        const char* percent = "%d%%";  // the pattern of a percentage
        bool arabicDigits = false;     // ٠١٢٣٤٥٦٧٨٩ in place of 0123456789
    };

    // English first, then every language with a catalogue in the package.
    static const std::vector<Info>& Shipped();
    // The entry of `code` ("de_AT" finds "de"); English's when the game has no such language.
    static const Info& Of(std::string_view code);
    static bool IsShipped(std::string_view code);

    // The languages the desktop asks for, best first, as catalogue codes ("de_AT", "de"): LANGUAGE's list,
    // then the first of LC_ALL, LC_MESSAGES and LANG that is set; "en" for C or POSIX. `getenv` is the
    // environment (tests give their own).
    static std::vector<std::string> Wanted(const std::function<const char*(const char*)>& getenv);
    // The first of `wanted` that `available` has; "en" when none.
    static std::string Choose(const std::vector<std::string>& wanted,
                              const std::function<bool(const std::string&)>& available);

    // The language of the texts now (the catalogue's), and how it writes numbers.
    static const Info& Current();
    // Asked for every object placed each frame: kept until the catalogue changes language.
    static bool RightToLeft();
    // 12345 as the current language writes it: "12,345", "12.345", "12 345", "١٢٬٣٤٥".
    static std::string Number(long long n);
    // A percentage of a whole number: "45%", "45 %", "%45", "٪٤٥".
    static std::string Percent(long long n);
    // Digits of a clock or a date (already laid out, "3:07") in the current language's digits.
    static std::string Digits(std::string_view text);
};

}  // namespace engine
