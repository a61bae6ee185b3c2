#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/FontCache.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {
// Each test asks fontconfig afresh; a test may give it a configuration of its own (FONTCONFIG_FILE)
// whose only font folder it fills.
struct FontCacheTest : ::testing::Test {
    TestEnvironment env;
    std::optional<std::string> savedConfig;
    void SetUp() override {
        if (const char* c = std::getenv("FONTCONFIG_FILE")) savedConfig = c;
        FontCache::Clear();
    }
    void TearDown() override {
        if (savedConfig)
            ::setenv("FONTCONFIG_FILE", savedConfig->c_str(), 1);
        else
            ::unsetenv("FONTCONFIG_FILE");
        FontCache::Clear();
    }
    // A fontconfig that knows only the fonts in one folder of the test's own.
    std::filesystem::path OnlyFontsIn() {
        auto dir = env.dataDir() / "fonts";
        std::filesystem::create_directories(dir);
        auto conf = env.dataDir() / "fonts.conf";
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                            << "  <dir>" << dir.string() << "</dir>\n  <cachedir>" << (env.dataDir() / "fc-cache").string()
                            << "</cachedir>\n</fontconfig>\n";
        ::setenv("FONTCONFIG_FILE", conf.string().c_str(), 1);
        return dir;
    }
    static std::string Family(TTF_Font* font) {
        const char* name = font ? TTF_FontFaceFamilyName(font) : nullptr;
        return name ? name : "";
    }
    static std::string Style(TTF_Font* font) {
        const char* name = font ? TTF_FontFaceStyleName(font) : nullptr;
        return name ? name : "";
    }
};
}  // namespace

// The faces come from the system, not from the content folder, which holds no font.
TEST_F(FontCacheTest, BothFacesAreTheSystemsDejaVuSans) {
    Resources::SetRoot(env.dataDir() / "no-assets");
    LogCapture log;
    TTF_Font* regular = FontCache::Get(false, 30);
    TTF_Font* bold = FontCache::Get(true, 30);
    ASSERT_NE(regular, nullptr) << "is fonts-dejavu-core installed?";
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(Family(regular), "DejaVu Sans");
    EXPECT_EQ(Style(regular), "Book");
    EXPECT_EQ(Family(bold), "DejaVu Sans");
    EXPECT_EQ(Style(bold), "Bold");
    EXPECT_EQ(FontCache::File(false).filename(), "DejaVuSans.ttf");
    EXPECT_EQ(FontCache::File(true).filename(), "DejaVuSans-Bold.ttf");
    EXPECT_EQ(FontCache::Get(false, 30), regular);   // opened once per size
    EXPECT_NE(FontCache::Get(false, 31), regular);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

// Without DejaVu Sans the error names the package, and texts still show in fontconfig's nearest font.
TEST_F(FontCacheTest, AMissingDejaVuSansIsAnErrorAndTheNearestFontStandsIn) {
    const std::filesystem::path mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    if (!std::filesystem::exists(mono)) GTEST_SKIP() << "no " << mono << " to stand in for DejaVu Sans";
    std::filesystem::copy_file(mono, OnlyFontsIn() / mono.filename());
    LogCapture log;
    TTF_Font* regular = FontCache::Get(false, 20);
    TTF_Font* bold = FontCache::Get(true, 20);
    EXPECT_EQ(Family(regular), "DejaVu Sans Mono");
    EXPECT_EQ(Family(bold), "DejaVu Sans Mono");
    EXPECT_EQ(log.Count("FontCache: DejaVu Sans is not installed (Debian package fonts-dejavu-core); drawing texts with"), 1u);
    EXPECT_EQ(log.Count("FontCache: DejaVu Sans Bold is not installed (Debian package fonts-dejavu-core); drawing texts with"), 1u);
}

// With no font at all texts do not show, and the error is written once per face, not once per text.
TEST_F(FontCacheTest, NoFontAtAllIsOneErrorPerFaceAndNoText) {
    OnlyFontsIn();
    LogCapture log;
    for (int size : {10, 20, 30}) {
        EXPECT_EQ(FontCache::Get(false, size), nullptr);
        EXPECT_EQ(FontCache::Get(true, size), nullptr);
    }
    EXPECT_EQ(log.Count("FontCache: DejaVu Sans is not installed (Debian package fonts-dejavu-core) and fontconfig "
                        "offers no other font; texts will not show"), 1u);
    EXPECT_EQ(log.Count("FontCache: DejaVu Sans Bold is not installed"), 1u);
    EXPECT_EQ(log.Lines().size(), 2u);
}
