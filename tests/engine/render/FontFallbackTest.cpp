#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/FontCache.h"
#include "engine/text/Catalogue.h"

using namespace engine;

namespace {
bool HasNotoCjk() { return std::string(FontCache::FaceName(FontCache::FaceFor(false, U'か', false))).find("NotoSansCJK") != std::string::npos; }

struct FontFallbackTest : ::testing::Test {
    void SetUp() override { FontCache::Clear(); }
    void TearDown() override {
        Catalogue::SetFolders({});
        Catalogue::Use("en");
        FontCache::Clear();
    }
};

TEST_F(FontFallbackTest, LettersTheGameFaceLacksComeFromAFontThatHasThem) {
    // Latin, Cyrillic and Arabic are DejaVu Sans's own.
    for (char32_t c : {U'a', U'ж', U'ب', U'٣'}) EXPECT_EQ(FontCache::FaceFor(false, c), 0) << static_cast<unsigned>(c);
    EXPECT_EQ(FontCache::FaceFor(true, U'a'), 1);
    if (!HasNotoCjk()) GTEST_SKIP() << "fonts-noto-cjk is not installed";
    const int kana = FontCache::FaceFor(false, U'か');
    EXPECT_GE(kana, 2);
    EXPECT_NE(FontCache::FaceName(kana).find("NotoSansCJK"), std::string::npos);
    // The same face for the rest of the script, another for the bold weight.
    EXPECT_EQ(FontCache::FaceFor(false, U'ア'), kana);
    const int boldKana = FontCache::FaceFor(true, U'か');
    EXPECT_GE(boldKana, 2);
    EXPECT_NE(boldKana, kana);
    EXPECT_NE(FontCache::Shaped(kana, 24), nullptr);
}

TEST_F(FontFallbackTest, ALetterNoFontHasIsSaidOnceAndNotDrawn) {
    LogCapture log;
    // A private-use code point: no font of the system has it.
    EXPECT_EQ(FontCache::FaceFor(false, U'\U000F0001'), -1);
    EXPECT_EQ(FontCache::FaceFor(false, U'\U000F0002'), -1);
    EXPECT_EQ(log.Count("no installed font draws"), 1u);
    EXPECT_FALSE(FontCache::Draws("a\U000F0001"));
    EXPECT_TRUE(FontCache::Draws("Tilestack"));
}
}  // namespace
