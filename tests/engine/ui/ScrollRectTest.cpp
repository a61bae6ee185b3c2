/*
 * Drives scroll views by simulated pointer events and by direct calls, then reads where the
 * content ended up. The fixture's content can travel 1200 - 400 = 800 units, with y growing from 0
 * at the top, and most expected numbers follow from that range. Pointer moves act at once, while
 * coasting, springing back and change reports need frames to be stepped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {
// The middle of the 720 by 1280 canvas, and so inside the view.
constexpr Vec2 kCentre{360, 640};

// A 400 x 400 vertical scroll view in the middle of the canvas with a 1200-unit tall content.
struct ScrollRectTest : ::testing::Test {
    TestEnvironment env;
    ui::ScrollView view;
    void SetUp() override {
        // The event system outlives a test, so it is reset on both sides; a press left held by
        // DragBy must not reach the next test.
        EventSystem::Reset();
        GameObject* canvas = ui::MakeObject(nullptr, "Canvas", ui::Box::Center(0, 0, 720, 1280));
        // The two flags allow horizontal and vertical scrolling, in that order.
        view = ui::MakeScrollView(canvas, "Scroll", ui::Box::Center(0, 0, 400, 400), false, true);
        view.content->transform.sizeDelta.y = 1200;
        env.StepFrames(1);
    }
    void TearDown() override { EventSystem::Reset(); }
    float ContentY(GameObject* content = nullptr) const {
        return (content ? content : view.content)->transform.anchoredPosition.y;
    }
    // Presses at the centre, moves by the given steps (a frame after each) and keeps the press.
    void DragBy(std::initializer_list<float> steps) {
        // Each call starts again from the centre, so the caller releases the last press first and
        // has to work out where the pointer ends.
        EventSystem::PointerDown(kCentre);
        Vec2 at = kCentre;
        for (float dy : steps) {
            at.y += dy;
            EventSystem::PointerMove(at);
            env.StepFrames(1);
        }
    }
    // Press and current position are the same, so a drag has to be measured between events and not
    // from the press.
    static PointerEventData At(float y) {
        PointerEventData d;
        d.position = d.pressPosition = {360, y};
        return d;
    }
};
}  // namespace

TEST_F(ScrollRectTest, DraggingScrollsAndTheEdgesGiveAndSpringBack) {
    view.scroll->inertia = false;
    EXPECT_FLOAT_EQ(view.scroll->verticalNormalizedPosition(), 1.f);   // starts at the top
    DragBy({10, 100});   // the first 10 units only start the drag
    EXPECT_FLOAT_EQ(ContentY(), 100);
    EventSystem::PointerUp({360, 750});
    // 100 of 800 units scrolled leaves 1 - 100 / 800 = 0.875.
    EXPECT_FLOAT_EQ(view.scroll->verticalNormalizedPosition(), 0.875f);

    DragBy({-10, -200});   // 100 units past the top edge
    float stretched = ContentY();
    // The drag asks for 100 - 200 = -100. The content must pass the edge but stop short of that.
    EXPECT_LT(stretched, 0);
    EXPECT_GT(stretched, -100);   // the edge resists
    EventSystem::PointerUp({360, 430});
    env.StepFrames(60);
    EXPECT_NEAR(ContentY(), 0, 0.5);
}

TEST_F(ScrollRectTest, AFlickCarriesOnAfterReleaseOnlyWithInertia) {
    DragBy({10, 30, 30, 30, 30, 30});
    EventSystem::PointerUp({360, 800});
    float released = ContentY();
    // Five steps of 30; the first 10 only start the drag.
    EXPECT_FLOAT_EQ(released, 150);
    env.StepFrames(1);
    EXPECT_GT(ContentY(), released);
    env.StepFrames(300);
    EXPECT_EQ(view.scroll->velocity(), (Vec2{0, 0}));
    float coasted = ContentY();
    EXPECT_GT(coasted, released + 100);
    // Short of 800, so it was slowing down that stopped it and not the bottom edge.
    EXPECT_LT(coasted, 800);

    // A faster flick runs into the bottom edge and settles on it.
    DragBy({10, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60});
    // The pointer is at 640 + 10 + 600. The content began beyond 250, so 600 more takes it past
    // the end of the range.
    EventSystem::PointerUp({360, 1250});
    env.StepFrames(300);
    EXPECT_NEAR(ContentY(), 800, 0.5);   // 1200 - 400

    view.scroll->inertia = false;
    view.scroll->SetVerticalNormalizedPosition(1);
    DragBy({10, 30, 30});
    EventSystem::PointerUp({360, 710});
    env.StepFrames(30);
    // Without inertia the content stays exactly where the two steps of 30 left it.
    EXPECT_FLOAT_EQ(ContentY(), 60);
}

TEST_F(ScrollRectTest, SwitchingContentDuringADragMovesOnlyTheNewContent) {
    GameObject* a = view.content;
    // Anchored along the top with the same height of 1200, so it has the same range and starts at
    // 0.
    GameObject* b = ui::MakeObject(view.scroll->gameObject(), "Other", {{0, 1}, {1, 1}, {}, {0, 1200}, {0.5f, 1}});
    view.scroll->inertia = false;
    DragBy({10, 50});
    EXPECT_FLOAT_EQ(ContentY(a), 50);

    view.scroll->SetContent(b);
    EventSystem::PointerMove({360, 730});
    EXPECT_FLOAT_EQ(ContentY(a), 50);
    // Only the 30 units since the switch count. Measured from the start of the drag at 650, the
    // new content would jump to 80.
    EXPECT_FLOAT_EQ(ContentY(b), 30);

    // The drag goes on without content: moves have no effect and must not crash.
    view.scroll->SetContent(nullptr);
    EventSystem::PointerMove({360, 760});
    env.StepFrames(1);
    EXPECT_FLOAT_EQ(ContentY(a), 50);
    EXPECT_FLOAT_EQ(ContentY(b), 30);

    view.scroll->SetContent(a);
    EventSystem::PointerMove({360, 780});
    // The pointer went from 760 to 780, so 20 is added to 50. The 30 units moved while there was
    // no content are not made up for.
    EXPECT_FLOAT_EQ(ContentY(a), 70);
    EventSystem::PointerUp({360, 780});
    env.StepFrames(30);
    EXPECT_FLOAT_EQ(ContentY(a), 70);
    EXPECT_FLOAT_EQ(ContentY(b), 30);
}

TEST_F(ScrollRectTest, ForwardedDragsWorkOnlyWhileEnabled) {
    ScrollRect* s = view.scroll;
    s->inertia = false;
    s->SetEnabled(false);
    s->OnBeginDrag(At(640));
    s->OnDrag(At(740));
    EXPECT_FLOAT_EQ(ContentY(), 0);

    // Another component decides the direction on the first move, then hands the drag over.
    GameObject* content = s->content();
    s->SetContent(nullptr);
    s->vertical = false;
    // Arrives while the component is disabled and has neither content nor a direction to scroll
    // in.
    s->OnDrag(At(700));
    s->SetContent(content);
    s->vertical = true;
    s->SetEnabled(true);
    // The drag starts afresh at 700, so what came while disabled leaves no offset: 760 - 700 = 60.
    s->OnBeginDrag(At(700));
    s->OnDrag(At(700));
    s->OnDrag(At(760));
    s->OnDrag(At(760));   // the same event again changes nothing
    EXPECT_FLOAT_EQ(ContentY(), 60);
    s->OnEndDrag(At(760));
    EXPECT_FALSE(s->isDragging());
}

TEST_F(ScrollRectTest, NormalizedPositionsOfAHorizontalStrip) {
    GameObject* canvas = view.scroll->gameObject()->parent();
    ui::ScrollView strip = ui::MakeScrollView(canvas, "Strip", ui::Box::Fill(), true, false);
    GameObject* pages = strip.content;
    pages->transform.anchorMin = {0, 0};
    pages->transform.anchorMax = {0, 1};
    pages->transform.pivot = {0, 0.5f};
    // Three pages of 720 in a view of 720 leave 1440 units to scroll.
    pages->transform.sizeDelta = {3 * 720, 0};
    std::vector<Vec2> reported;
    strip.scroll->onValueChanged.AddListener([&](Vec2 p) { reported.push_back(p); });
    env.StepFrames(1);
    // Laying out the content is not reported as a change.
    EXPECT_TRUE(reported.empty());

    strip.scroll->SetHorizontalNormalizedPosition(0.5f);
    // Half of 1440, negative because the content goes left as the view moves right.
    EXPECT_FLOAT_EQ(pages->transform.anchoredPosition.x, -720);
    EXPECT_FLOAT_EQ(strip.scroll->horizontalNormalizedPosition(), 0.5f);
    env.StepFrames(2);
    ASSERT_EQ(reported.size(), 1u);   // once, for the frame in which it moved
    EXPECT_FLOAT_EQ(reported[0].x, 0.5f);

    strip.scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(pages->transform.anchoredPosition.x, -1440);

    pages->transform.sizeDelta.x = 500;   // narrower than the view: nothing to scroll
    pages->transform.anchoredPosition.x = 0;
    EXPECT_FLOAT_EQ(strip.scroll->horizontalNormalizedPosition(), 0);
    // Without content, setting a position does nothing and reading one gives 0.
    strip.scroll->SetContent(nullptr);
    strip.scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(strip.scroll->horizontalNormalizedPosition(), 0);
}
