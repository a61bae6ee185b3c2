#include <gtest/gtest.h>

#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/ui/Widgets.h"
#include "screens/UIScrollRectController.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {
constexpr Vec2 kPress{400, 640};

// A full-canvas pager with three page rectangles, dots and titles.
struct ScrollRectControllerTest : ::testing::Test {
    TestEnvironment env;
    GameObject* canvas = nullptr;
    UIScrollRectController* pager = nullptr;

    void SetUp() override { EventSystem::Reset(); }
    void TearDown() override { EventSystem::Reset(); }

    void Build(int pages, bool containVertical = false) {
        canvas = ui::MakeObject(nullptr, "Canvas", ui::Box::Center(0, 0, 720, 1280));
        pager = UIScrollRectController::Build(canvas, "Pager", ui::Box::Fill(), pages, containVertical);
        pager->AddIndicators(canvas, ui::Box::Bottom(0, 40, 300, 30));
        std::vector<std::string> titles;
        for (int i = 0; i < pages; ++i) titles.push_back("Title" + std::to_string(i + 1));
        pager->AddTitles(canvas, ui::Box::Top(0, -60, 400, 60), titles, 40);
        env.StepFrames(8);   // Start: lays out and glides to the first page
    }
    float StripX() const { return pager->horizontalScrollArea->transform.anchoredPosition.x; }
    bool MarkOn(int i) const { return pager->ui_Toggles[i]->children().front()->activeSelf(); }

    // Presses, moves through the points (a frame after each) and releases at the last one.
    void Drag(std::initializer_list<Vec2> moves) {
        EventSystem::PointerDown(kPress);
        env.StepFrames(1);
        Vec2 last = kPress;
        for (Vec2 m : moves) {
            EventSystem::PointerMove(m);
            env.StepFrames(1);
            last = m;
        }
        EventSystem::PointerUp(last);
        env.StepFrames(1);
    }
    // A sideways drag whose content moves `dx` units: the first move starts the drag, the second picks
    // the direction and moves the strip from where the drag began.
    void DragStripBy(float dx) { Drag({{kPress.x - 12, kPress.y}, {kPress.x - 12 + dx, kPress.y}}); }
};
}  // namespace

TEST_F(ScrollRectControllerTest, SetPageNumLaysOutTheStripAndThePositions) {
    Build(3);
    struct Case {
        int num;
        float stripWidth;
        std::vector<float> positions;
        std::vector<bool> active;
    };
    for (const Case& c : {Case{2, 1440, {0, 1}, {true, true, false}}, Case{3, 2160, {0, 0.5f, 1}, {true, true, true}},
                          Case{1, 720, {0}, {true, false, false}}}) {
        pager->SetPageNum(c.num);
        EXPECT_FLOAT_EQ(pager->horizontalScrollArea->transform.sizeDelta.x, c.stripWidth) << c.num;
        EXPECT_EQ(pager->pagePositions, c.positions) << c.num;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(pager->Page(i)->activeSelf(), c.active[i]) << c.num << " page " << i;
            EXPECT_FLOAT_EQ(pager->Page(i)->transform.anchoredPosition.x, 720.f * i);
        }
    }
}

TEST_F(ScrollRectControllerTest, TheGlideTakesSixStepsLandsExactlyAndOnlyThenUpdatesTheIndicators) {
    Build(2);
    EXPECT_EQ(pager->currentPagePositionsIndex, 0);
    EXPECT_TRUE(MarkOn(0));
    EXPECT_FALSE(MarkOn(1));
    pager->MoveToPageIndex(1);
    // k = 5 .. 10: each step blends k / 10 of the way from where the strip stands.
    std::vector<float> expected = {0.5f, 0.8f, 0.94f, 0.988f, 0.9988f, 1.f};
    for (size_t step = 0; step < expected.size(); ++step) {
        EXPECT_NEAR(pager->HorizontalPosition(), expected[step], 1e-5) << "step " << step;
        EXPECT_EQ(pager->currentPagePositionsIndex, 0) << "step " << step;
        env.StepFrames(1);
    }
    EXPECT_FLOAT_EQ(StripX(), -720);
    EXPECT_EQ(pager->currentPagePositionsIndex, 1);
    EXPECT_TRUE(MarkOn(1));
    EXPECT_FALSE(MarkOn(0));
    EXPECT_TRUE(pager->ui_Titles[1]->activeSelf());
    EXPECT_FALSE(pager->ui_Titles[0]->activeSelf());
}

TEST_F(ScrollRectControllerTest, IndicatorsShowOnePerPageAndAnIndexBeyondThePagesIsClamped) {
    Build(3);
    pager->SetPageNum(2);
    pager->MoveToPageIndex(5);
    env.StepFrames(7);
    EXPECT_EQ(pager->currentPagePositionsIndex, 1);
    EXPECT_TRUE(pager->ui_Toggles[0]->activeSelf());
    EXPECT_TRUE(pager->ui_Toggles[1]->activeSelf());
    EXPECT_FALSE(pager->ui_Toggles[2]->activeSelf());
    pager->MoveToPageIndex(-3);
    env.StepFrames(7);
    EXPECT_EQ(pager->currentPagePositionsIndex, 0);
    EXPECT_FLOAT_EQ(StripX(), 0);
}

TEST_F(ScrollRectControllerTest, SidewaysDragsChangePageFromOnePercentAndGlideBackPastTheEnds) {
    Build(2);
    // 1 % of the distance between the two pages is 7.2 units of strip.
    DragStripBy(-5);
    env.StepFrames(8);
    EXPECT_EQ(pager->currentPagePositionsIndex, 0);
    EXPECT_FLOAT_EQ(StripX(), 0);

    DragStripBy(-8);
    env.StepFrames(8);
    EXPECT_EQ(pager->currentPagePositionsIndex, 1);
    EXPECT_FLOAT_EQ(StripX(), -720);

    DragStripBy(-200);   // past the last page
    env.StepFrames(8);
    EXPECT_EQ(pager->currentPagePositionsIndex, 1);
    EXPECT_FLOAT_EQ(StripX(), -720);

    DragStripBy(30);    // back to the first
    env.StepFrames(8);
    EXPECT_EQ(pager->currentPagePositionsIndex, 0);
    DragStripBy(200);   // before the first page
    env.StepFrames(8);
    EXPECT_EQ(pager->currentPagePositionsIndex, 0);
    EXPECT_FLOAT_EQ(StripX(), 0);
}

TEST_F(ScrollRectControllerTest, ASwipeOfTwoEventsTurnsThePageAsALongerOneDoes) {
    Build(2);
    for (int events : {2, 3, 12}) {
        SCOPED_TRACE(events);
        pager->MoveToPageIndex(0);
        env.StepFrames(8);
        std::vector<Vec2> moves;
        for (int i = 1; i <= events; ++i) moves.push_back({kPress.x - 300.f * i / events, kPress.y});
        EventSystem::PointerDown(kPress);
        env.StepFrames(1);
        for (Vec2 m : moves) {
            EventSystem::PointerMove(m);
            env.StepFrames(1);
        }
        // The strip has followed the pointer since the drag began, the first move included.
        EXPECT_NEAR(StripX(), moves.back().x - moves.front().x, 0.5f);
        EventSystem::PointerUp(moves.back());
        env.StepFrames(8);
        EXPECT_EQ(pager->currentPagePositionsIndex, 1);
        EXPECT_FLOAT_EQ(StripX(), -720);
    }
}

TEST_F(ScrollRectControllerTest, UpDownAndTiedDragsScrollTheCurrentPageNotTheStrip) {
    Build(2, true);
    GameObject* page = pager->Page(0);
    page->transform.sizeDelta.y = 3000;   // a long list
    env.StepFrames(1);
    // The first move starts the drag; the second moves exactly as far sideways as up: a tie.
    Drag({{kPress.x, kPress.y + 12}, {kPress.x - 30, kPress.y + 42}, {kPress.x - 30, kPress.y + 142}});
    EXPECT_EQ(pager->mScrollRect->content(), page);
    EXPECT_TRUE(pager->mScrollRect->vertical);
    EXPECT_FALSE(pager->mScrollRect->horizontal);
    EXPECT_FLOAT_EQ(StripX(), 0);
    EXPECT_GT(page->transform.anchoredPosition.y, 90);
    env.StepFrames(30);
    EXPECT_EQ(pager->currentPagePositionsIndex, 0);
    EXPECT_FLOAT_EQ(StripX(), 0);
    // The next drag chooses afresh.
    DragStripBy(-100);
    EXPECT_EQ(pager->mScrollRect->content(), pager->horizontalScrollArea.get());
    env.StepFrames(8);
    EXPECT_EQ(pager->currentPagePositionsIndex, 1);
}

TEST_F(ScrollRectControllerTest, WithoutContentTheGlideSnapsBackToThePageItWasOn) {
    Build(3);
    pager->MoveToPageIndex(2);
    env.StepFrames(2);
    EXPECT_LT(StripX(), -720);
    pager->mScrollRect->SetContent(nullptr);
    env.StepFrames(8);
    EXPECT_EQ(pager->currentPagePositionsIndex, 0);
    EXPECT_FLOAT_EQ(StripX(), 0);

    // A new drag during a glide does the same at once, and the drag then starts from the current page.
    pager->mScrollRect->SetContent(pager->horizontalScrollArea.get());
    pager->MoveToPageIndex(2);
    Drag({{kPress.x, kPress.y + 12}, {kPress.x, kPress.y + 40}});
    EXPECT_EQ(pager->currentPagePositionsIndex, 0);
    EXPECT_FLOAT_EQ(StripX(), 0);
}

TEST_F(ScrollRectControllerTest, PagingWithNoPagesOrACurrentPageBeyondThemDoesNothing) {
    Build(3);
    pager->MoveToPageIndex(2);
    env.StepFrames(8);
    ASSERT_EQ(pager->currentPagePositionsIndex, 2);

    pager->SetPageNum(2);   // the current page is now beyond the pages
    DragStripBy(-100);
    env.StepFrames(8);
    EXPECT_EQ(pager->currentPagePositionsIndex, 2);
    pager->UpdateTitlesAndToggles();
    EXPECT_FALSE(MarkOn(0));
    EXPECT_FALSE(MarkOn(1));
    EXPECT_FALSE(pager->ui_Toggles[2]->activeSelf());

    pager->SetPageNum(0);
    EXPECT_TRUE(pager->pagePositions.empty());
    EXPECT_FALSE(pager->CanMove(1.f));
    pager->MoveToPageIndex(1);
    DragStripBy(-50);
    env.StepFrames(8);
    EXPECT_EQ(pager->currentPagePositionsIndex, 2);
}

TEST_F(ScrollRectControllerTest, ItemsOutOfSightHideTheirVisualsAtMostEightAPage) {
    Build(2, true);
    GameObject* page = pager->Page(0);
    for (int i = 0; i < 12; ++i) ui::MakeObject(ui::MakeObject(page, "Item" + std::to_string(i)), "Visual");
    auto visible = [&] {
        std::vector<int> shown;
        for (int i = 0; i < 12; ++i)
            if (page->children()[i]->children().front()->activeSelf()) shown.push_back(i);
        return shown;
    };
    struct Case {
        float spacing, height, scrolledBy;
        std::vector<int> shown;
    };
    for (const Case& c : {Case{0, 0, 450, {2, 3, 4, 5, 6, 7, 8, 9}},        // no pitch set: 210
                          Case{20, 80, 450, {4, 5, 6, 7, 8, 9, 10, 11}},
                          Case{20, 80, -300, {0, 1, 2, 3, 4, 5, 6, 7}}}) {   // pulled below the top
        pager->itemSpacing = c.spacing;
        pager->itemHeight = c.height;
        page->transform.anchoredPosition.y = c.scrolledBy;
        pager->SetPageItemsVisible({});
        env.StepFrames(3);   // one page a frame
        EXPECT_EQ(visible(), c.shown) << c.spacing + c.height << " at " << c.scrolledBy;
    }
    for (auto& item : page->children()) EXPECT_TRUE(item->activeSelf());   // the layout keeps every row
}
