#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/BidiLine.h"
#include "engine/text/Utf8.h"

using namespace engine;

namespace {
// The runs as "text>" (left to right) or "text<" (right to left), in the order they stand on screen;
// neighbouring left-to-right runs (of two scripts) read as one.
std::vector<std::string> Visual(const std::string& line, bool rightToLeftParagraph) {
    const std::u32string text = Utf8::Decode(line);
    std::vector<std::string> out;
    for (const BidiLine::Run& run : BidiLine::Runs(text, rightToLeftParagraph)) {
        std::string piece = Utf8::Encode(std::u32string_view(text).substr(run.start, run.end - run.start));
        if (!run.rightToLeft && !out.empty() && out.back().back() == '>') {
            out.back().insert(out.back().size() - 1, piece);
            continue;
        }
        out.push_back(piece + (run.rightToLeft ? "<" : ">"));
    }
    return out;
}

TEST(BidiLineTest, RunsStandInTheirScreenOrderWithNumbersAndLatinWordsReadingLeftToRight) {
    struct Case {
        const char* line;
        bool rightToLeft;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        // English: one run, as it is.
        {"Level 3  -  5 pairs", false, {"Level 3  -  5 pairs>"}},
        // An Arabic line: the Latin word and the number keep their own order, the whole reads from the right.
        {"اللوحة 12 Tower", true, {"Tower>", " <", "12>", "اللوحة <"}},
        // Arabic-Indic digits and a clock inside Arabic: each number whole and left to right, the clock
        // first from the right.
        {"٠:٠٢  -  ٥ أزواج", true, {" أزواج<", "٥>", "  -  <", "٠:٠٢>"}},
        // A Latin name alone in an Arabic screen is a left-to-right line.
        {"Tower", true, {"Tower>"}},
        // An Arabic word inside an English line is one right-to-left run in the middle.
        {"Play العب now", false, {"Play >", "العب<", " now>"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Visual(c.line, c.rightToLeft), c.runs) << c.line;
}

TEST(BidiLineTest, ScriptsOfLettersAndTheirNeighbours) {
    const std::u32string line = Utf8::Decode("日本語（S）abc");
    auto runs = BidiLine::Runs(line, false);
    ASSERT_FALSE(runs.empty());
    EXPECT_STREQ(runs.front().script, "Hani");
    EXPECT_STREQ(BidiLine::ScriptOf(U'ア'), "Kana");
    EXPECT_STREQ(BidiLine::ScriptOf(U'ب'), "Arab");
    EXPECT_EQ(BidiLine::ScriptOf(U'٣'), nullptr);   // digits take their neighbours' script
    EXPECT_EQ(BidiLine::ScriptOf(U' '), nullptr);
}

TEST(Utf8Test, BrokenSequencesReadAsReplacementCharacters) {
    EXPECT_EQ(Utf8::Decode("a\xC3\xA9z"), U"aéz");
    EXPECT_EQ(Utf8::Decode("\xE6\x97\xA5\xF0\x9F\x80\x84"), U"日\U0001F004");
    EXPECT_EQ(Utf8::Decode("a\xC3"), U"a\uFFFD");          // cut short at the end
    EXPECT_EQ(Utf8::Decode("\xE6\x97z"), U"\uFFFD\uFFFDz");   // a lead without its continuation
    EXPECT_EQ(Utf8::Decode("\xFF"), U"\uFFFD");
    EXPECT_EQ(Utf8::Encode(U"aé日\U0001F004"), "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x80\x84");
}
}  // namespace
