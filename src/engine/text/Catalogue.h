#pragma once
// The one way a text a player reads reaches the screen: the English source text in, the player's language
// out. Log lines never go through here. xgettext keywords: tr, trn:1,2, trc:1c,2, trNoop, trcNoop:1c,2.
// The catalogue is the game's own .mo file of the language (MoFile), found in the folders it is told of;
// a text the catalogue lacks stays English. Main thread only.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The text as the player's language writes it; the English text itself until a language is loaded.
std::string tr(const char* text);
// The plural form for n (the language's rule), e.g. trn("%d pair", "%d pairs", n).
std::string trn(const char* singular, const char* plural, long n);
// A text whose English is ambiguous, told apart by a context ("menu" / "Play").
std::string trc(const char* context, const char* text);

// Marks a text of a table for the template, unchanged; it is translated where it is shown, by tr(text) or
// trc(context, text) with the same context.
constexpr const char* trNoop(const char* text) { return text; }
constexpr const char* trcNoop(const char*, const char* text) { return text; }

// `pattern` with its %s and %d (or %1$s, %2$d... where a language reorders them) replaced by `args` in
// turn, and %% by %. A placeholder with no argument stays as written; nothing is read from memory.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);

class Catalogue {
public:
    static constexpr const char* kDomain = "tilestack";
    // A made-up language of English lengthened by 40 % in brackets, to see which box a longer language
    // overflows.
    static constexpr const char* kPseudo = "en@long";

    // The folders that hold <language>/LC_MESSAGES/tilestack.mo, searched in order.
    static void SetFolders(std::vector<std::filesystem::path> folders);
    static const std::vector<std::filesystem::path>& Folders();
    // Loads the catalogue of `language` ("de", "pt_BR"; "en" or empty: English). False, with one log
    // line, when there is no such catalogue or it is damaged; the texts are English then.
    static bool Use(const std::string& language);
    // The file of `language`'s catalogue in the folders; empty when there is none.
    static std::filesystem::path FileOf(const std::string& language);
    // The language whose catalogue is in use; "en" when none.
    static const std::string& Language();
    // How many times the texts changed language (a screen redraws its texts when this moves).
    static int Generation();
};

}  // namespace engine

using engine::tr;
using engine::trNoop;
using engine::trcNoop;
using engine::trc;
using engine::trn;
