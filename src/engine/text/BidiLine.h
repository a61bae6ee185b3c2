#pragma once
// One line of text cut into the runs it is drawn in: each run one direction and one script, the runs in
// the order they stand on screen (left to right). The Unicode bidirectional algorithm is GNU FriBidi's;
// a line with no right-to-left letter in a left-to-right paragraph is one run in logical order.
// Digits, spaces and punctuation take the script of the letters before them (after them at the start).
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BidiLine {
public:
    struct Run {
        size_t start = 0, end = 0;   // [start, end) in the line's code points, in logical order
        bool rightToLeft = false;
        const char* script = "Latn";   // ISO 15924, as HarfBuzz is told
    };
    // `rightToLeftParagraph`: the direction of a line that has no strong letter of its own (the language's).
    static std::vector<Run> Runs(std::u32string_view line, bool rightToLeftParagraph);
    // Whether any code point of the line is written right to left (Arabic, Hebrew...).
    static bool HasRightToLeft(std::u32string_view line);
    // The script of a code point; null for digits, spaces and punctuation, which take their neighbours'.
    static const char* ScriptOf(char32_t cp);
};

}  // namespace engine
