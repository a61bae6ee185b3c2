#include <gtest/gtest.h>

#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/ui/Widgets.h"
#include "screens/ScrollPage.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {
// A 720-wide horizontal scroll view over a strip of three 720-unit pages, with ScrollPage on it.
struct ScrollPageTest : ::testing::Test {
    TestEnvironment env;
    ui::ScrollView view;
    ScrollPage* pager = nullptr;
    std::vector<GameObject*> pages, dots;

    void SetUp() override {
        EventSystem::Reset();
        GameObject* canvas = ui::MakeObject(nullptr, "Canvas", ui::Box::Center(0, 0, 720, 1280));
        view = ui::MakeScrollView(canvas, "Scroll", ui::Box::Fill(), true, false);
        view.content->transform.anchorMin = view.content->transform.anchorMax = {0, 1};
        view.content->transform.pivot = {0, 1};
        view.content->transform.sizeDelta = {2160, 1280};
        pager = view.scroll->gameObject()->AddComponent<ScrollPage>();
        pager->mScrollRect = view.scroll->RefAs<ScrollRect>();
        for (int i = 0; i < 3; ++i) {
            pages.push_back(ui::MakeObject(view.content, "Page" + std::to_string(i)));
            GameObject* dot = ui::MakeObject(canvas, "Dot" + std::to_string(i));
            ui::MakeObject(dot, "Mark");
            dots.push_back(dot);
            pager->ui_pages.push_back(Ref<GameObject>::FromRaw(pages.back()));
            pager->ui_Toggles.push_back(Ref<GameObject>::FromRaw(dot));
        }
        env.StepFrames(1);
    }
    void TearDown() override { EventSystem::Reset(); }
    float Position() const { return view.scroll->horizontalNormalizedPosition(); }
    bool MarkOn(int i) const { return dots[i]->children().front()->activeSelf(); }
    void EndDragAt(float position) {
        view.scroll->SetHorizontalNormalizedPosition(position);
        pager->OnBeginDrag({});
        pager->OnEndDrag({});
    }
};
}  // namespace

TEST_F(ScrollPageTest, GlidesTowardsTheTargetAfterTheStartDelayAndStaysWithinThePages) {
    EXPECT_EQ(pager->pages, (std::vector<float>{0, 0.5f, 1}));
    pager->SetCurrentPage(2);
    EXPECT_FLOAT_EQ(pager->targethorizontal, 1);
    // The first 0.1 s nothing moves, then each frame closes 8/60 of the remaining way.
    env.StepFrames(4);
    EXPECT_FLOAT_EQ(Position(), 0);
    env.StepFrames(3);
    EXPECT_GT(Position(), 0.1f);
    EXPECT_LT(Position(), 0.5f);
    env.StepFrames(120);
    EXPECT_NEAR(Position(), 1, 0.01);
    EXPECT_TRUE(MarkOn(2));
    EXPECT_FALSE(MarkOn(0));

    // Beyond the last page the view is held at it, even while dragged and without elastic edges.
    view.scroll->movementType = ScrollRect::MovementType::Unrestricted;
    pager->isDrag = true;
    view.content->transform.anchoredPosition.x = -1800;
    env.StepFrames(1);
    EXPECT_FLOAT_EQ(Position(), 1);
}

TEST_F(ScrollPageTest, TheEndOfADragPicksTheNeighbourFromOnePercentNeverBeyondTheEnds) {
    env.StepFrames(10);
    struct Case {
        int from;
        float endAt;
        float target;
    };
    // 1 % of the distance between pages is 0.005 of the whole range.
    for (const Case& c : {Case{0, 0.004f, 0}, Case{0, 0.006f, 0.5f}, Case{1, 0.49f, 0}, Case{1, 0.52f, 1},
                          Case{2, 1.f, 1}, Case{0, -0.2f, 0}}) {
        pager->SetCurrentPage(c.from);
        EndDragAt(c.endAt);
        EXPECT_FLOAT_EQ(pager->targethorizontal, c.target) << "from " << c.from << " at " << c.endAt;
    }
}

TEST_F(ScrollPageTest, OnlyActivePagesCountAndAnIndexBeyondThemTakesTheLast) {
    pages[2]->SetActive(false);
    pager->SetCurrentPage(5);
    EXPECT_EQ(pager->pages, (std::vector<float>{0, 1}));
    EXPECT_FLOAT_EQ(pager->targethorizontal, 1);
    EXPECT_TRUE(dots[1]->activeSelf());
    EXPECT_FALSE(dots[2]->activeSelf());
    env.StepFrames(120);   // the marks follow as the view glides
    EXPECT_TRUE(MarkOn(1));
    EXPECT_FALSE(MarkOn(0));

    // With no pages at all nothing changes and nothing breaks.
    pager->SetScrollPages({});
    EXPECT_EQ(pager->pages, (std::vector<float>{0, 1}));   // kept: there is nothing to rebuild them from
    pager->pages.clear();
    pager->SetCurrentPage(1);
    pager->OnEndDrag({});
    env.StepFrames(10);
    EXPECT_FLOAT_EQ(pager->targethorizontal, 1);
    for (GameObject* dot : dots) EXPECT_FALSE(dot->activeSelf());
}
