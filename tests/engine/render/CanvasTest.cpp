#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/render/Canvas.h"

using namespace engine;

TEST(CanvasTest, LetterboxIsTheLargestCentredPortraitViewport) {
    struct Case {
        int w, h;
        Letterbox expected;
    };
    const Case cases[] = {
        {720, 1280, {0, 0, 720, 1280, 1}},
        {1080, 1920, {0, 0, 1080, 1920, 1.5f}},
        {1920, 1080, {656.25f, 0, 607.5f, 1080, 0.84375f}},   // landscape: bars left and right
        {1000, 1000, {218.75f, 0, 562.5f, 1000, 0.78125f}},
        {360, 1280, {0, 320, 360, 640, 0.5f}},                // narrow: bars above and below
        {0, 800, {}},
        {640, -1, {}},
    };
    for (const Case& c : cases) {
        Letterbox box = Canvas::Fit(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_FLOAT_EQ(box.x, c.expected.x);
        EXPECT_FLOAT_EQ(box.y, c.expected.y);
        EXPECT_FLOAT_EQ(box.w, c.expected.w);
        EXPECT_FLOAT_EQ(box.h, c.expected.h);
        EXPECT_FLOAT_EQ(box.scale, c.expected.scale);
    }
}

TEST(CanvasTest, DesignAndOutputPointsMapBothWays) {
    Letterbox box = Canvas::Fit(1920, 1080);
    // The viewport's top-left output corner is the canvas's top-left corner (y grows up on the canvas).
    Vec2 topLeft = box.OutputToDesign({box.x, box.y});
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, Canvas::kHeight, 1e-3);
    Vec2 bottomRight = box.OutputToDesign({box.x + box.w, box.y + box.h});
    EXPECT_NEAR(bottomRight.x, Canvas::kWidth, 1e-3);
    EXPECT_NEAR(bottomRight.y, 0, 1e-3);
    for (Vec2 p : {Vec2{0, 0}, Vec2{360, 640}, Vec2{700, 20}, Vec2{-50, 1400}}) {
        Vec2 back = box.OutputToDesign(box.DesignToOutput(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
}

// Where the canvas follows the window, only an output wider than tall widens it: the height stays
// 1280 units and fills the output, up to the widest aspect; the phone's rule never widens.
TEST(CanvasTest, FollowingTheWindowWidensOnlyLandscapeOutputs) {
    struct Case {
        int w, h;
        bool follows;
        Letterbox expected;
    };
    const Case cases[] = {
        {1280, 800, true, {0, 0, 1280, 800, 0.625f, 2048}},
        {1920, 1080, true, {0, 0, 1920, 1080, 0.84375f, 1920 / 0.84375f}},
        {3840, 2160, true, {0, 0, 3840, 2160, 1.6875f, 3840 / 1.6875f}},
        {4000, 1000, true, {800, 0, 2400, 1000, 0.78125f, 3072}},          // wider than 2.4: bars return
        {800, 1280, true, {40, 0, 720, 1280, 1, 720}},                     // upright: the portrait canvas
        {1000, 1000, true, {218.75f, 0, 562.5f, 1000, 0.78125f, 720}},     // square is not wider than tall
        {1280, 800, false, {415, 0, 450, 800, 0.625f, 720}},               // the phone letterboxes
        {0, 800, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + (c.follows ? " following" : " fixed"));
        Letterbox box = Canvas::Fit(c.w, c.h, c.follows);
        EXPECT_FLOAT_EQ(box.x, c.expected.x);
        EXPECT_FLOAT_EQ(box.y, c.expected.y);
        EXPECT_FLOAT_EQ(box.w, c.expected.w);
        EXPECT_FLOAT_EQ(box.h, c.expected.h);
        EXPECT_FLOAT_EQ(box.scale, c.expected.scale);
        EXPECT_FLOAT_EQ(box.width, c.expected.width);
        // The canvas's corners land on the viewport's.
        Vec2 topRight = box.DesignToOutput({box.width, Canvas::kHeight});
        EXPECT_NEAR(topRight.x, box.x + box.w, 1e-2);
        EXPECT_NEAR(topRight.y, box.y, 1e-2);
    }
}

// The present canvas follows the output it is told of, and says so once per change of width.
TEST(CanvasTest, OutputSizeSetsTheWidthAndTellsEachChange) {
    struct Restore {
        ~Restore() {
            Canvas::SetFollowsWindow(false);
            Canvas::SetOutputSize(720, 1280);
        }
    } restore;
    auto count = std::make_shared<int>(0);   // the listener outlives the test
    Canvas::Changed().AddListener([count] { ++*count; });
    const int& changes = *count;
    Canvas::SetFollowsWindow(true);
    Canvas::SetOutputSize(720, 1280);
    const int start = changes;
    Canvas::SetOutputSize(1280, 800);
    EXPECT_FLOAT_EQ(Canvas::Width(), 2048);
    EXPECT_TRUE(Canvas::IsLandscape());
    EXPECT_EQ(Canvas::DesignRect().w, 2048);
    Canvas::SetOutputSize(2560, 1600);   // the same aspect: the same canvas
    EXPECT_EQ(changes, start + 1);
    EXPECT_EQ(Canvas::OutputRect({0, 0, 2048, 1280}), (std::array<int, 4>{0, 0, 2560, 1600}));
    Canvas::SetFollowsWindow(false);     // the phone's rule letterboxes the same output
    EXPECT_FLOAT_EQ(Canvas::Width(), Canvas::kWidth);
    EXPECT_FALSE(Canvas::IsLandscape());
    EXPECT_EQ(changes, start + 2);
    EXPECT_EQ(Canvas::OutputRect({0, 0, 720, 1280}), (std::array<int, 4>{830, 0, 900, 1600}));
}
