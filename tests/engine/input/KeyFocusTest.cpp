// The keyboard's focus over widgets, and the wheel: which buttons a key may reach (not a clipped, a
// covered or a disabled one), where the arrows lead, the mark's single place, and a list's wheel held
// inside its edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/input/KeyFocus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {
struct KeyFocusTest : ::testing::Test {
    TestEnvironment env;
    GameObject* canvas = nullptr;
    void SetUp() override {
        EventSystem::Reset();
        canvas = ui::MakeObject(nullptr, "Canvas", ui::Box::Center(0, 0, 720, 1280));
    }
    Button* MakeButton(GameObject* parent, const std::string& name, float x, float y) {
        return ui::MakeButton(parent, name, nullptr, ui::Box::Center(x, y, 160, 80));
    }
    static std::vector<std::string> Names(const std::vector<Selectable*>& widgets) {
        std::vector<std::string> names;
        for (Selectable* s : widgets) names.push_back(s->gameObject()->name);
        return names;
    }
};
}  // namespace

TEST_F(KeyFocusTest, OnlyWhatAClickWouldReachCountsInReadingOrder) {
    GameObject* dialog = ui::MakeObject(canvas, "Dialog");
    MakeButton(dialog, "BottomRight", 200, -300);
    MakeButton(dialog, "TopRight", 200, 300);
    MakeButton(dialog, "TopLeft", -200, 305);   // a few units off one row still reads as that row
    MakeButton(dialog, "Off", 0, 0)->interactable = false;
    // A list clipped to its view: its second row lies outside it.
    ui::ScrollView list = ui::MakeScrollView(dialog, "List", ui::Box::Center(0, -100, 300, 100), false, true);
    list.content->transform.sizeDelta.y = 400;
    MakeButton(list.content, "InView", 0, 150);
    MakeButton(list.content, "Clipped", 0, -50);
    // Another dialog's panel covers this button.
    MakeButton(dialog, "Covered", -200, -450);
    ui::MakeImage(canvas, "Cover", nullptr, ui::Box::Center(-200, -450, 300, 200));
    env.StepFrames(1);
    EXPECT_EQ(Names(KeyFocus::Reachable(dialog)), (std::vector<std::string>{"TopLeft", "TopRight", "InView", "BottomRight"}));
}

TEST_F(KeyFocusTest, ArrowsGoToTheNearestWidgetThatWayAndStopAtTheEdge) {
    // A 3 x 2 grid, the middle of its top row a little lower.
    const std::vector<Vec2> grid = {{0, 100}, {100, 90}, {200, 100}, {0, 0}, {100, 0}, {200, 0}};
    struct Case {
        int from, dx, dy, to;
    };
    for (Case c : {Case{0, 1, 0, 1}, Case{1, 1, 0, 2}, Case{2, 1, 0, -1}, Case{0, 0, -1, 3}, Case{4, 0, 1, 1},
                   Case{3, 0, 1, 0}, Case{0, 0, 1, -1}, Case{5, -1, 0, 4}, Case{2, 0, -1, 5}}) {
        EXPECT_EQ(KeyFocus::Nearest(grid, grid[c.from], c.dx, c.dy), c.to) << c.from << " by " << c.dx << ", " << c.dy;
    }
}

TEST_F(KeyFocusTest, TheMarkStandsOnOneWidgetAndTakesNoClick) {
    GameObject* dialog = ui::MakeObject(canvas, "Dialog");
    Button* a = MakeButton(dialog, "A", -200, 0);
    Button* b = MakeButton(dialog, "B", 200, 0);
    int clicks = 0;
    a->onClick.AddListener([&] { ++clicks; });
    env.StepFrames(1);
    auto marks = [&] {
        int n = 0;
        for (Button* w : {a, b})
            for (auto& child : w->gameObject()->children())
                if (child->name == KeyFocus::kMarkName && !child->IsDestroyed()) ++n;
        return n;
    };
    KeyFocus::Mark(dialog, a);
    KeyFocus::Mark(dialog, a);
    EXPECT_EQ(marks(), 1);
    // A click on the mark's frame, just outside the button, is no click on anything.
    EXPECT_FALSE(EventSystem::ClicksAt(KeyFocus::Centre(*a) + Vec2{80 + KeyFocus::kMarkMargin, 0}));
    KeyFocus::Mark(dialog, b);
    env.StepFrames(1);
    EXPECT_EQ(a->gameObject()->Find(KeyFocus::kMarkName), nullptr);
    EXPECT_NE(b->gameObject()->Find(KeyFocus::kMarkName), nullptr);
    KeyFocus::Mark(dialog, nullptr);
    env.StepFrames(1);
    EXPECT_EQ(marks(), 0);
    KeyFocus::Press(*a);
    EXPECT_EQ(clicks, 1);
}

TEST_F(KeyFocusTest, TheWheelScrollsAListInsideItsEdges) {
    ui::ScrollView view = ui::MakeScrollView(canvas, "List", ui::Box::Center(0, 0, 400, 400), false, true);
    view.content->transform.sizeDelta.y = 1000;   // 600 units hidden below
    env.StepFrames(1);
    ScrollRect& scroll = *view.scroll;
    scroll.SetVerticalNormalizedPosition(1);
    const Vec2 middle{360, 640};
    ASSERT_TRUE(EventSystem::Scroll(middle, -1));
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1 - ScrollRect::kWheelStep / 600, 1e-3);
    EXPECT_TRUE(EventSystem::Scroll(middle, -100));
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0, 1e-4) << "held at the bottom, no overshoot";
    EXPECT_FALSE(scroll.ScrollBy(-ScrollRect::kWheelStep)) << "nothing more to scroll that way";
    EXPECT_TRUE(scroll.ScrollBy(ScrollRect::kWheelStep));
    EXPECT_FALSE(EventSystem::Scroll({10, 10}, -1)) << "no list under the pointer";
}
