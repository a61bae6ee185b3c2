#include <gtest/gtest.h>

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
