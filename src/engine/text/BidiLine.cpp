/*
 * Cuts a line of text into runs of one direction and one script and puts them in screen order.
 * Runs settles a script for each code point through ScriptOf, asks FriBidi for embedding levels
 * where direction can matter, cuts wherever level or script changes, and reorders the runs last.
 * Run bounds stay logical offsets into the line; the letters inside a right-to-left run are not
 * reversed here.
 */
#include "engine/text/BidiLine.h"

#include <fribidi.h>

#include <algorithm>

namespace engine {

const char* BidiLine::ScriptOf(char32_t c) {
    // The signs × (U+00D7) and ÷ (U+00F7) sit among the Latin letters but stay neutral, so one
    // between Cyrillic words does not split the run.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7))
        return "Latn";
    if (c >= 0x370 && c <= 0x3FF) return "Grek";
    if (c >= 0x400 && c <= 0x52F) return "Cyrl";
    if (c >= 0x590 && c <= 0x5FF) return "Hebr";
    if ((c >= 0x600 && c <= 0x6FF && !(c >= 0x660 && c <= 0x66C)) || (c >= 0x750 && c <= 0x77F) ||
        (c >= 0x8A0 && c <= 0x8FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
        return "Arab";
    if (c >= 0x900 && c <= 0x97F) return "Deva";
    if (c >= 0x3040 && c <= 0x309F) return "Hira";
    if ((c >= 0x30A0 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F)) return "Kana";
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF)) return "Hani";
    if (c >= 0xAC00 && c <= 0xD7AF) return "Hang";
    return nullptr;
}

bool BidiLine::HasRightToLeft(std::u32string_view line) {
    for (char32_t c : line)
        if (FRIBIDI_IS_RTL(fribidi_get_bidi_type(c))) return true;
    return false;
}

std::vector<BidiLine::Run> BidiLine::Runs(std::u32string_view line, bool rightToLeftParagraph) {
    std::vector<Run> runs;
    const size_t n = line.size();
    if (n == 0) return runs;
    // Scripts: each neutral takes the script before it, the leading ones the first script after them.
    std::vector<const char*> scripts(n, nullptr);
    const char* last = nullptr;
    // In "1. Да" the first three entries stay null here, and the loops below give them "Cyrl"; a
    // line with no letters at all becomes "Latn".
    for (size_t i = 0; i < n; ++i) {
        if (const char* s = ScriptOf(line[i])) last = s;
        scripts[i] = last;
    }
    const char* first = "Latn";
    for (const char* s : scripts)
        if (s) {
            first = s;
            break;
        }
    for (auto& s : scripts)
        if (!s) s = first;

    std::vector<FriBidiLevel> levels(n, 0);
    if (HasRightToLeft(line) || rightToLeftParagraph) {
        std::vector<FriBidiChar> chars(line.begin(), line.end());
        std::vector<FriBidiCharType> types(n);
        std::vector<FriBidiBracketType> brackets(n);
        fribidi_get_bidi_types(chars.data(), static_cast<FriBidiStrIndex>(n), types.data());
        fribidi_get_bracket_types(chars.data(), static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
        // The W kinds are weak: FriBidi takes the direction from the line's first strong letter
        // and falls back on this one when there is none.
        FriBidiParType base = rightToLeftParagraph ? FRIBIDI_PAR_WRTL : FRIBIDI_PAR_WLTR;
        if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n), &base,
                                                 levels.data()))
            std::fill(levels.begin(), levels.end(), 0);
    }
    // Logical runs of one level and one script.
    for (size_t i = 0; i < n;) {
        // Scripts are compared by pointer, which relies on ScriptOf having a single return for
        // each tag. The fallback "Latn" is used only when no code point has a script, so the two
        // never mix.
        size_t j = i + 1;
        while (j < n && levels[j] == levels[i] && scripts[j] == scripts[i]) ++j;
        runs.push_back({i, j, (levels[i] & 1) != 0, scripts[i]});
        i = j;
    }
    // Rule L2: from the highest level down to the lowest odd one, reverse every stretch of runs at that
    // level or above.
    std::vector<FriBidiLevel> runLevels;
    for (const Run& r : runs) runLevels.push_back(levels[r.start]);
    // A non-empty line gives at least one run, so there is an element to read.
    const FriBidiLevel highest = *std::max_element(runLevels.begin(), runLevels.end());
    FriBidiLevel lowestOdd = 255;
    for (FriBidiLevel l : runLevels)
        if (l & 1) lowestOdd = std::min(lowestOdd, l);
    // Runs A B C D at levels 0 1 2 1: level 2 turns C alone, level 1 turns B C D, and the screen
    // order is A D C B.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (size_t i = 0; i < runs.size();) {
            if (runLevels[i] < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runLevels[j] >= level) ++j;
            std::reverse(runs.begin() + i, runs.begin() + j);
            // The levels must move with their runs, as the next pass looks both up by the same
            // index.
            std::reverse(runLevels.begin() + i, runLevels.begin() + j);
            i = j;
        }
    }
    return runs;
}

}  // namespace engine
