/*
 * Lays out children of a 340-unit-wide box with a grid and a vertical stack, and compares their
 * centres and the fitted height with sums worked out by hand. Rebuild lays out at once; a child
 * switched off later is picked up during the next frame.
 */
#include <gtest/gtest.h>

#include "engine/layout/GridLayout.h"
#include "engine/layout/Placement.h"
#include "engine/layout/VerticalLayout.h"
#include "engine/ui/Widgets.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {
struct LayoutGroupTest : ::testing::Test {
    TestEnvironment env;
    GameObject* box = nullptr;
    void SetUp() override {
        GameObject* canvas = ui::MakeObject(nullptr, "Canvas", ui::Box::Center(0, 0, 720, 1280));
        // The box hangs from its top edge and starts with no height, so the heights checked below
        // come from fitHeight.
        box = ui::MakeObject(canvas, "Box", {{0.5f, 1}, {0.5f, 1}, {}, {340, 0}, {0.5f, 1}});
    }
    // A child's centre relative to the box's top-left corner, y down.
    Vec2 CellCentre(int i) {
        Placement parent = Placement::Of(box), child = Placement::Of(box->children()[i].get());
        Rect p = parent.CanvasBounds(), c = child.CanvasBounds();
        return {c.Center().x - p.x, p.y + p.h - c.Center().y};
    }
};
}  // namespace

TEST_F(LayoutGroupTest, GridFillsRowsFromTheTopLeftAndFitsItsHeight) {
    auto* grid = box->AddComponent<GridLayout>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 20};
    grid->padding = {10, 10, 5, 15};
    grid->fitHeight = true;
    for (int i = 0; i < 7; ++i) ui::MakeObject(box, "Cell" + std::to_string(i));
    grid->Rebuild();
    // Three columns fit in 320 units: 3 x 100 + 2 x 10.
    const Vec2 expected[] = {{60, 30}, {170, 30}, {280, 30}, {60, 100}, {170, 100}, {280, 100}, {60, 170}};
    // The first centre is 10 + 50 across and 5 + 25 down; columns then step by 110 and rows by 70.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(CellCentre(i), expected[i]) << i;
    EXPECT_FLOAT_EQ(Placement::Of(box).size.y, 5 + 3 * 50 + 2 * 20 + 15);

    box->children()[0]->SetActive(false);   // the grid closes up by itself, late in the frame
    env.StepFrames(1);
    // Six active cells remain, so child 1 moves into the first slot and the third row goes.
    EXPECT_EQ(CellCentre(1), expected[0]);
    EXPECT_FLOAT_EQ(Placement::Of(box).size.y, 5 + 2 * 50 + 20 + 15);
}

TEST_F(LayoutGroupTest, VerticalStackKeepsEachChildsHeight) {
    auto* stack = box->AddComponent<VerticalLayout>();
    stack->spacing = 10;
    stack->padding = {20, 20, 0, 0};
    stack->fitHeight = true;
    for (float h : {40.f, 60.f, 30.f}) ui::MakeObject(box, "Row", ui::Box::Center(0, 0, 50, h));
    stack->Rebuild();
    // Padding leaves 340 - 40 = 300 units of width, centred at 20 + 150 = 170. The rows begin at
    // 0, 50 and 120, so half of each height gives 20, 80 and 135.
    EXPECT_EQ(CellCentre(0), (Vec2{170, 20}));
    EXPECT_EQ(CellCentre(1), (Vec2{170, 80}));
    EXPECT_EQ(CellCentre(2), (Vec2{170, 135}));
    EXPECT_FLOAT_EQ(Placement::Of(box->children()[1].get()).size.x, 300);
    EXPECT_FLOAT_EQ(Placement::Of(box).size.y, 150);
}
