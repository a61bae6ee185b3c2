// The arrow keys' rule: the nearest free tile in the arrow's direction, straight ahead preferred.
#include <gtest/gtest.h>

#include "board/KeyboardFocus.h"
#include "engine/input/Input.h"

namespace {
using engine::Vec2;

TEST(KeyboardFocus, TheNearestPointInTheArrowsDirection) {
    // A cross around the origin, plus one point far right but in line, one near right but off to the side.
    const std::vector<Vec2> places = {{0, 0}, {100, 0}, {-80, 0}, {0, 60}, {0, -60}, {60, 90}, {300, 0}};
    struct Case {
        int dx, dy, want;
    };
    for (Case c : {Case{1, 0, 1}, Case{-1, 0, 2}, Case{0, 1, 3}, Case{0, -1, 4}}) {
        EXPECT_EQ(KeyboardFocus::Nearest(places, places[0], c.dx, c.dy), c.want) << c.dx << "," << c.dy;
    }
    // From the far right point there is nothing further right; from the top one, up leads nowhere.
    EXPECT_EQ(KeyboardFocus::Nearest(places, places[6], 1, 0), -1);
    EXPECT_EQ(KeyboardFocus::Nearest(places, {60, 90}, 0, 1), -1);
    // A point level with the start is not "up".
    EXPECT_EQ(KeyboardFocus::Nearest({{0, 0}, {50, 0}}, {0, 0}, 0, 1), -1);
    EXPECT_EQ(KeyboardFocus::Nearest({}, {0, 0}, 1, 0), -1);
}

TEST(KeyboardFocus, FirstIsTheTopLeftAndLayersShiftUpRight) {
    EXPECT_EQ(KeyboardFocus::First({{50, 0}, {10, -54}, {90, 0}, {20, 0}}), 3);
    EXPECT_EQ(KeyboardFocus::First({}), -1);
    EXPECT_EQ(KeyboardFocus::Closest({{0, 0}, {40, 40}, {10, -5}}, {12, -2}), 2);
    const Vec2 ground = KeyboardFocus::ScreenPlace(0, 2, 4), raised = KeyboardFocus::ScreenPlace(1, 2, 4);
    EXPECT_GT(raised.x, ground.x);
    EXPECT_GT(raised.y, ground.y);
    EXPECT_GT(KeyboardFocus::ScreenPlace(0, 0, 4).y, ground.y) << "row 0 is the top";
}

TEST(KeyboardFocus, KeyNamesOfTheAutomation) {
    struct Case {
        const char* text;
        bool ok;
        engine::KeyCode key;
        unsigned mods;
    };
    using engine::KeyCode;
    namespace Mod = engine::KeyMod;
    for (Case c : {Case{"ctrl+z", true, KeyCode::Z, Mod::kCtrl}, Case{"H", true, KeyCode::H, Mod::kNone},
                   Case{"enter", true, KeyCode::Return, Mod::kNone}, Case{"return", true, KeyCode::Return, Mod::kNone},
                   Case{"shift+ctrl+left", true, KeyCode::Left, Mod::kCtrl | Mod::kShift},
                   Case{"Ctrl+Q", true, KeyCode::Q, Mod::kCtrl}, Case{"f11", true, KeyCode::F11, Mod::kNone},
                   Case{"ctrl+", false, {}, 0}, Case{"hyper+z", false, {}, 0}, Case{"x", false, {}, 0},
                   Case{"", false, {}, 0}}) {
        auto chord = engine::Input::ParseChord(c.text);
        ASSERT_EQ(chord.has_value(), c.ok) << c.text;
        if (!chord) continue;
        EXPECT_EQ(chord->key, c.key) << c.text;
        EXPECT_EQ(chord->mods, c.mods) << c.text;
    }
}
}  // namespace
