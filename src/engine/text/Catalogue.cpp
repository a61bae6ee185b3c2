/*
 * Turns English source texts into the current language and fills in their placeholders. SetFolders
 * says where catalogues lie, Use picks one through FileOf and MoFile::Load, and tr, trn and trc
 * then look texts up in it, giving back the English when nothing is found. They share one State
 * with no lock. Each call of Use moves the generation, which tells holders of cached texts or
 * directions to refresh them.
 */
#include "engine/text/Catalogue.h"

#include <cctype>
#include <cstring>
#include <optional>

#include "engine/core/Log.h"
#include "engine/text/MoFile.h"

namespace engine {

namespace {
struct State {
    std::vector<std::filesystem::path> folders;
    std::optional<MoFile> mo;
    std::string language = "en";
    bool pseudo = false;
    int generation = 0;
};
// Built on the first call, so a text asked for before SetFolders or Use finds a valid state and
// comes back in English.
State& S() {
    static State state;
    return state;
}

// The pseudo-language: "[" + the text + "~" padding to 140 % of its letters + "]", keeping placeholders and
// line breaks whole so that formatting and layout still work.
std::string Lengthen(std::string_view text) {
    // Counts code points rather than bytes by skipping UTF-8 continuation bytes (10xxxxxx); line
    // breaks do not count.
    size_t letters = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80 && c != '\n') ++letters;
    if (letters == 0) return std::string(text);
    std::string out = "[";
    out += text;
    // Two fifths of the letters, rounded up: "Play" has 4, (16 + 9) / 10 gives 2, and the result
    // is "[Play~~]".
    size_t pad = (letters * 4 + 9) / 10;
    // Spread the padding over the words, so that wrapping has words to break between.
    for (size_t i = 0; i < pad; ++i) out += (i % 6 == 5) ? ' ' : '~';
    out += "]";
    return out;
}
}  // namespace

std::string tr(const char* text) {
    const State& s = S();
    if (s.pseudo) return Lengthen(text);
    if (s.mo && *text)
        if (const std::string* t = s.mo->Find(nullptr, text)) return *t;
    return text;
}

// The catalogue is searched by the singular alone, and its own rule picks the form; the test n ==
// 1 serves just the English text. The placeholder is still in the result, for Format to fill.
std::string trn(const char* singular, const char* plural, long n) {
    const State& s = S();
    const char* english = n == 1 ? singular : plural;
    if (s.pseudo) return Lengthen(english);
    if (s.mo)
        if (const std::string* t = s.mo->FindPlural(nullptr, singular, static_cast<unsigned long>(n < 0 ? -n : n)))
            return *t;
    return english;
}

std::string trc(const char* context, const char* text) {
    const State& s = S();
    if (s.pseudo) return Lengthen(text);
    if (s.mo)
        if (const std::string* t = s.mo->Find(context, text)) return *t;
    return text;
}

// Copies the pattern and replaces what it recognises; a lone % at the end or an unknown
// placeholder is copied as text. Arguments are strings, so %s and %d behave alike and a number
// must be written out beforehand.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            out += pattern[i];
            continue;
        }
        if (pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t j = i + 1;
        size_t index = next;
        bool positional = false;
        if (std::isdigit(static_cast<unsigned char>(pattern[j]))) {
            size_t k = j, number = 0;
            // The limit of 100 stops a long row of digits from overflowing the number. In "%2$s"
            // this reads 2, and the $ makes it index 1; without a $ the digits are no position and
            // the % is copied as it stands.
            while (k < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[k])) && number < 100)
                number = number * 10 + (pattern[k++] - '0');
            if (k < pattern.size() && pattern[k] == '$' && number >= 1) {
                index = number - 1;
                positional = true;
                j = k + 1;
            }
        }
        if (j < pattern.size() && (pattern[j] == 's' || pattern[j] == 'd') && index < args.size()) {
            out += *(args.begin() + index);
            // A numbered placeholder leaves the running count alone, so "%2$s %s" takes the second
            // argument and then the first.
            if (!positional) ++next;
            i = j;
            continue;
        }
        out += pattern[i];
    }
    return out;
}

// Loads nothing: the catalogue in use stays until the next Use searches the new folders.
void Catalogue::SetFolders(std::vector<std::filesystem::path> folders) { S().folders = std::move(folders); }

const std::vector<std::filesystem::path>& Catalogue::Folders() { return S().folders; }

std::filesystem::path Catalogue::FileOf(const std::string& language) {
    for (const auto& folder : S().folders) {
        std::filesystem::path file = folder / language / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
        std::error_code ec;
        // The error code form does not throw for a missing folder, so the search goes on to the
        // next one. The first file found wins, even if it later proves damaged.
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

bool Catalogue::Use(const std::string& language) {
    State& s = S();
    const bool english = language.empty() || language == "en" || language == "C" || language == "POSIX";
    if (english || language == kPseudo) {
        s.mo.reset();
        s.pseudo = !english;
        s.language = english ? "en" : kPseudo;
        ++s.generation;
        return true;
    }
    // Cleared before loading, so a failed load also leaves the pseudo-language.
    s.pseudo = false;
    std::filesystem::path file = FileOf(language);
    std::string error;
    std::optional<MoFile> mo;
    if (file.empty()) {
        error = "no catalogue " + language + "/LC_MESSAGES/" + kDomain + ".mo in";
        for (const auto& folder : s.folders) error += " " + folder.string();
        if (s.folders.empty()) error += " no folder";
    } else {
        mo = MoFile::Load(file, &error);
        if (!mo) error = file.string() + " is refused: " + error;
    }
    ++s.generation;
    if (!mo) {
        // The former catalogue goes too, so that the texts agree with the "en" reported by
        // Language().
        s.mo.reset();
        s.language = "en";
        Log::Warning("Catalogue: " + Log::Outside(error, 400) + "; texts stay English");
        return false;
    }
    s.mo = std::move(mo);
    s.language = language;
    Log::Info("Catalogue: texts in " + language + " from " + file.string() + " (" + std::to_string(s.mo->size()) +
              " entries)");
    return true;
}

const std::string& Catalogue::Language() { return S().language; }

int Catalogue::Generation() { return S().generation; }

}  // namespace engine
