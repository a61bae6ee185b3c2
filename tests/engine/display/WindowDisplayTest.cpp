/*
 * Checks how WindowDisplay picks a renderer and a default window size, portrait or landscape. Each
 * test walks a table of inputs and expected results, and a mismatch prints the inputs of its row.
 * The GPU flag and the screen size are passed in as arguments, so the rows do not depend on the
 * machine running them.
 */
#include <gtest/gtest.h>

#include "engine/display/WindowDisplay.h"

using namespace engine;

TEST(WindowDisplayTest, RendererChoiceSettingThenEnvironmentThenMachine) {
    using K = WindowDisplay::RendererKind;
    struct Case {
        const char* setting;
        const char* environment;
        bool gpu;
        K expected;
    };
    // Rows whose sources disagree show the order: setting "software" beats environment
    // "accelerated" even with a GPU.
    const Case cases[] = {
        {"", nullptr, false, K::Software},
        {"", nullptr, true, K::Accelerated},
        {"", "software", true, K::Software},
        {"", "accelerated", false, K::Accelerated},
        {"software", "accelerated", true, K::Software},
        {"accelerated", "software", false, K::Accelerated},
        {"fast", "", false, K::Software},   // unknown words are ignored
        {"", "opengl", true, K::Accelerated},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowDisplay::ChooseRenderer(c.setting, c.environment, c.gpu), c.expected)
            << c.setting << "/" << (c.environment ? c.environment : "-") << "/" << c.gpu;
}

TEST(WindowDisplayTest, DefaultWindowIsNineBySixteenWithinMostOfTheScreen) {
    struct Case {
        int screen, w, h;
    };
    // Nine tenths of the screen's height, then 9/16 of that, rounded: 1080 gives 972 and 546.75,
    // so 547. For 200 the height stays at 320, taller than the screen.
    for (const Case& c : {Case{1080, 547, 972}, Case{1440, 729, 1296}, Case{768, 389, 691}, Case{200, 180, 320}}) {
        int w = 0, h = 0;
        WindowDisplay::DefaultSize(c.screen, w, h);
        EXPECT_EQ(w, c.w) << c.screen;
        EXPECT_EQ(h, c.h) << c.screen;
    }
}

// Where the canvas follows the window: landscape at 80 % of the usable screen, never below the
// minimum, wider than tall even on an upright screen, 1280 x 800 when the screen is unknown.
TEST(WindowDisplayTest, LandscapeDefaultIsEightyPercentOfTheScreen) {
    struct Case {
        int screenW, screenH, w, h;
    };
    // Fractions are cut here: 1366 gives 1092.8, so 1092. The minimum height of 600 outranks the
    // landscape shape: 600 x 500 gives 480 x 600.
    for (const Case& c : {Case{1920, 1050, 1536, 840}, Case{2560, 1400, 2048, 1120}, Case{1366, 728, 1092, 600},
                          Case{1080, 1880, 864, 600}, Case{0, 0, 1280, 800}, Case{600, 500, 480, 600}}) {
        int w = 0, h = 0;
        WindowDisplay::LandscapeDefaultSize(c.screenW, c.screenH, w, h);
        EXPECT_EQ(w, c.w) << c.screenW << " x " << c.screenH;
        EXPECT_EQ(h, c.h) << c.screenW << " x " << c.screenH;
    }
}
