// The layout editor's model alone: where a tile goes in and where not, symmetry, undo and redo of each
// kind of edit, and selecting and moving a group.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "editor/EditorLayout.h"

namespace {
using R = EditorLayout::Refusal;
using Sym = EditorLayout::Symmetry;

// Writes the tiles in the order given, so comparing two such strings checks the order as well as
// the places, and a failure prints readable coordinates.
std::string Show(const std::vector<PeerTile>& tiles) {
    std::ostringstream out;
    for (const PeerTile& t : tiles) out << "(" << t.x << "," << t.y << "," << t.z << ")";
    return out.str();
}

// Places the tiles one by one in list order, so a tile must come after those it rests on. These
// are ordinary edits: the layout returned already has steps to undo.
EditorLayout With(std::initializer_list<PeerTile> tiles, int width = 12, int height = 8, int layers = 4) {
    EditorLayout layout(width, height, layers);
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and so can't be used
    // in a function that returns one.
    for (const PeerTile& t : tiles) EXPECT_EQ(layout.Place(t.x, t.y, t.z), R::None) << Show({t});
    return layout;
}

// A tile above layer 0 needs all four of its cells covered on the layer directly below. A tile at
// (3,3,1) covers columns 3 and 4 and rows 3 and 4; with three of the four tiles below, cell (4,4)
// is bare and the place is refused.
TEST(EditorLayout, PlacesWhereATileFitsAndRefusesElsewhere) {
    // The position is a tile's top left cell, so on 12 x 8 cells the last place is (10,6): at x =
    // 11 the tile would also need column 12, which does not exist.
    struct Case {
        const char* what;
        std::initializer_list<PeerTile> before;
        PeerTile tile;
        R expected;
    };
    // A 12 x 8 grid of cells, 4 layers; a tile covers 2 x 2 cells.
    const Case cases[] = {
        {"on the empty bottom layer", {}, {0, 0, 0}, R::None},
        {"in the last place of the grid", {}, {10, 6, 0}, R::None},
        {"half a tile beside another", {{0, 0, 0}}, {2, 1, 0}, R::None},
        {"half a tile over another: overlapping", {{0, 0, 0}}, {1, 1, 0}, R::Overlaps},
        {"on the same place", {{4, 4, 0}}, {4, 4, 0}, R::Overlaps},
        {"one cell under another", {{4, 4, 0}}, {4, 5, 0}, R::Overlaps},
        {"past the right edge", {}, {11, 0, 0}, R::Outside},
        {"past the bottom edge", {}, {0, 7, 0}, R::Outside},
        {"left of the grid", {}, {-1, 0, 0}, R::Outside},
        {"above the highest layer", {}, {0, 0, 4}, R::Outside},
        {"on a tile below, fully", {{2, 2, 0}}, {2, 2, 1}, R::None},
        {"half a tile over a lone tile below", {{2, 2, 0}}, {3, 2, 1}, R::Unsupported},
        {"over the seam of two tiles side by side", {{2, 2, 0}, {4, 2, 0}}, {3, 2, 1}, R::None},
        {"over the middle of four tiles", {{2, 2, 0}, {4, 2, 0}, {2, 4, 0}, {4, 4, 0}}, {3, 3, 1}, R::None},
        {"over three of four tiles", {{2, 2, 0}, {4, 2, 0}, {2, 4, 0}}, {3, 3, 1}, R::Unsupported},
        {"two layers up with nothing between", {{2, 2, 0}}, {2, 2, 2}, R::Unsupported},
        {"floating on the first layer", {}, {2, 2, 1}, R::Unsupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorLayout layout = With(c.before);
        const auto before = layout.Tiles();
        // Asked before Place on the same layout, so that the check alone and the real edit must
        // give the same answer.
        EXPECT_EQ(layout.CanPlace(c.tile.x, c.tile.y, c.tile.z), c.expected);
        EXPECT_EQ(layout.Place(c.tile.x, c.tile.y, c.tile.z), c.expected);
        if (c.expected == R::None) {
            EXPECT_EQ(layout.Count(), static_cast<int>(before.size()) + 1);
            // Looks up the cell diagonally opposite the tile's own position, which shows that the
            // tile is found by more than its top left cell. A result below 0 would mean no tile.
            EXPECT_GE(layout.TileAt(c.tile.x + 1, c.tile.y + 1, c.tile.z), 0);
        } else {
            EXPECT_EQ(Show(layout.Tiles()), Show(before)) << "a refused place changes nothing";
            EXPECT_FALSE(layout.CanUndo() && layout.Tiles() != before);
        }
    }
}

TEST(EditorLayout, RemovesATileNothingRestsOn) {
    EditorLayout layout = With({{2, 2, 0}, {4, 2, 0}, {3, 2, 1}});
    // The upper tile covers columns 3 and 4, one on each lower tile, so neither of them can go
    // before it does.
    EXPECT_EQ(layout.Remove(2, 2, 0), R::HoldsTiles);   // the tile on layer 1 rests on it
    EXPECT_EQ(layout.Remove(8, 2, 0), R::NoTile);
    EXPECT_EQ(layout.Remove(4, 3, 1), R::None);         // any cell of the tile takes it
    EXPECT_EQ(Show(layout.Tiles()), "(2,2,0)(4,2,0)");
    // The same lower tile that was refused above, now named by its far cell (3,3), can go because
    // nothing rests on it any more.
    EXPECT_EQ(layout.Remove(3, 3, 0), R::None);
    EXPECT_EQ(Show(layout.Tiles()), "(4,2,0)");
    EXPECT_EQ(layout.CountOnLayer(0), 1);
    EXPECT_EQ(layout.CountOnLayer(1), 0);
}

TEST(EditorLayout, SymmetryPlacesAndRemovesTheMirrorImages) {
    struct Case {
        Sym symmetry;
        PeerTile tile;
        const char* expected;   // on a 12 x 8 grid
    };
    // A tile is two cells wide, so the image of x is 12 - 2 - x and that of y is 8 - 2 - y: (1,2)
    // gives (9,2) and (1,4). At x = 5 the image is the tile itself, and it must be placed once
    // rather than refused as an overlap.
    const Case cases[] = {
        {Sym::None, {1, 2, 0}, "(1,2,0)"},
        {Sym::LeftRight, {1, 2, 0}, "(1,2,0)(9,2,0)"},
        {Sym::TopBottom, {1, 2, 0}, "(1,2,0)(1,4,0)"},
        {Sym::Both, {1, 1, 0}, "(1,1,0)(9,1,0)(1,5,0)(9,5,0)"},
        {Sym::LeftRight, {5, 0, 0}, "(5,0,0)"},                 // on the middle line: its own image
        {Sym::Both, {5, 3, 0}, "(5,3,0)"},                      // in the very middle
        {Sym::LeftRight, {4, 0, 0}, "(4,0,0)(6,0,0)"},          // the image right beside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EditorLayout::SymmetryName(c.symmetry) + " " + Show({c.tile}));
        EditorLayout layout(12, 8, 4);
        layout.SetSymmetry(c.symmetry);
        ASSERT_EQ(layout.Place(c.tile.x, c.tile.y, c.tile.z), R::None);
        std::vector<PeerTile> want;
        std::istringstream in(c.expected);
        // Takes both the opening and the closing bracket. The loop ends when no further bracket
        // can be read.
        char open;
        PeerTile t;
        char comma;
        while (in >> open >> t.x >> comma >> t.y >> comma >> t.z >> open) want.push_back(t);
        // Show depends on order, so the expected tiles are sorted to match Tiles() and a case may
        // list its images in any order.
        std::sort(want.begin(), want.end());
        EXPECT_EQ(Show(layout.Tiles()), Show(want));
        // One edit: one undo takes every image away; removing the tile takes its images too.
        EditorLayout copy = layout;
        // Undone on a copy, which carries the history with it, so that the original still has its
        // tiles for the removal below.
        EXPECT_TRUE(copy.Undo());
        EXPECT_EQ(copy.Count(), 0);
        EXPECT_EQ(layout.Remove(c.tile.x, c.tile.y, c.tile.z), R::None);
        EXPECT_EQ(layout.Count(), 0);
    }
}

TEST(EditorLayout, AnImageWithNothingBelowIsLeftOut) {
    // Layer 0 is not symmetric: the mirror image on layer 1 has nothing to rest on.
    EditorLayout layout = With({{0, 0, 0}});
    // Turned on only after the first tile is down; otherwise that tile would get an image too, and
    // the one on layer 1 would have support.
    layout.SetSymmetry(Sym::LeftRight);
    // The image of x = 0 is x = 10, where layer 0 is empty. The answer is that of the tile asked
    // for, so a dropped image does not make it a refusal.
    EXPECT_EQ(layout.Place(0, 0, 1), R::None);
    EXPECT_EQ(Show(layout.Tiles()), "(0,0,0)(0,0,1)");
}

TEST(EditorLayout, UndoAndRedoEveryKindOfEdit) {
    struct Case {
        const char* what;
        std::function<R(EditorLayout&)> edit;
    };
    // The rectangle in the move case spans the whole grid and takes tiles of both layers, so the
    // stack moves as one. Selecting and setting the symmetry are not edits, which is why a single
    // undo is enough in each case.
    const Case cases[] = {
        {"place", [](EditorLayout& l) { return l.Place(6, 4, 0); }},
        {"place with symmetry", [](EditorLayout& l) { l.SetSymmetry(Sym::Both); return l.Place(0, 4, 0); }},
        {"remove", [](EditorLayout& l) { return l.Remove(2, 2, 1); }},
        {"move", [](EditorLayout& l) { l.SelectRect(0, 0, 11, 7); return l.MoveSelection(1, 0, 0); }},
        {"target", [](EditorLayout& l) { return l.SetTarget(36); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorLayout layout = With({{2, 2, 0}, {2, 2, 1}});
        const std::string before = Show(layout.Tiles());
        const int targetBefore = layout.Target();
        const long revision = layout.Revision();
        ASSERT_EQ(c.edit(layout), R::None);
        const std::string after = Show(layout.Tiles());
        const int targetAfter = layout.Target();
        // Without this, an edit that did nothing would pass the undo and redo checks below, since
        // before and after would be equal.
        EXPECT_TRUE(after != before || targetAfter != targetBefore) << "the edit changed something";
        EXPECT_GT(layout.Revision(), revision);
        ASSERT_TRUE(layout.Undo());
        EXPECT_EQ(Show(layout.Tiles()), before);
        EXPECT_EQ(layout.Target(), targetBefore);
        ASSERT_TRUE(layout.Redo());
        EXPECT_EQ(Show(layout.Tiles()), after);
        EXPECT_EQ(layout.Target(), targetAfter);
        // One edit was undone and redone, so nothing is left to redo.
        EXPECT_FALSE(layout.Redo());
        // A new edit after an undo forgets what was undone.
        ASSERT_TRUE(layout.Undo());
        // This place is free in all the cases once the edit is undone, even with symmetry still on
        // from the second one, whose images go to the other corners.
        ASSERT_EQ(layout.Place(10, 0, 0), R::None);
        EXPECT_FALSE(layout.CanRedo());
    }
}

TEST(EditorLayout, UndoGoesBackStepByStepAndTellsUnsavedEdits) {
    EditorLayout layout(12, 8, 4);
    EXPECT_FALSE(layout.Unsaved());
    ASSERT_EQ(layout.Place(0, 0, 0), R::None);
    ASSERT_EQ(layout.Place(2, 0, 0), R::None);
    // The saved mark belongs to a point in the history. It is set after two edits, so both the
    // third edit and a second undo count as unsaved, while undoing just the third returns to the
    // mark.
    layout.MarkSaved();
    EXPECT_FALSE(layout.Unsaved());
    ASSERT_EQ(layout.Place(4, 0, 0), R::None);
    EXPECT_TRUE(layout.Unsaved());
    ASSERT_TRUE(layout.Undo());
    EXPECT_FALSE(layout.Unsaved()) << "back to what was saved";
    ASSERT_TRUE(layout.Undo());
    EXPECT_TRUE(layout.Unsaved());
    EXPECT_EQ(Show(layout.Tiles()), "(0,0,0)");
    ASSERT_TRUE(layout.Undo());
    EXPECT_EQ(layout.Count(), 0);
    EXPECT_FALSE(layout.Undo());
    // Non-edits leave the history alone.
    layout.MoveCursor(1, 1);
    layout.ChangeLayer(1);
    layout.SetSymmetry(Sym::Both);
    // All three edits are undone by now, so a cursor, layer or symmetry change wrongly recorded as
    // an edit would make this true. It would also drop the undone edits, and the redo below would
    // fail.
    EXPECT_FALSE(layout.CanUndo());
    EXPECT_TRUE(layout.Redo());
}

TEST(EditorLayout, TargetIsAnEvenCountWithinTheReadersLimit) {
    EditorLayout layout;
    EXPECT_EQ(layout.Target(), 144);
    // Refused are values below 2, odd ones such as 143, and those above 1000; 1002 is even and
    // fails on the limit alone.
    for (int bad : {0, 1, 3, 143, 1001, 1002, -2}) EXPECT_EQ(layout.SetTarget(bad), R::BadTarget) << bad;
    for (int good : {2, 36, 1000}) {
        EXPECT_EQ(layout.SetTarget(good), R::None) << good;
        EXPECT_EQ(layout.Target(), good);
    }
    ASSERT_EQ(layout.Place(0, 0, 0), R::None);
    // The target is still 1000 from the last pass of the loop, and one tile is placed: 1000 - 1 =
    // 999.
    EXPECT_EQ(layout.ToTarget(), 999);
}

TEST(EditorLayout, SelectsAndMovesAGroupAllOrNothing) {
    // Two tiles with one resting on both, and one apart.
    EditorLayout layout = With({{0, 0, 0}, {2, 0, 0}, {1, 0, 1}, {8, 4, 0}});
    EXPECT_EQ(layout.MoveSelection(1, 0, 0), R::NothingSelected);
    // Both corners belong to the rectangle, and the layer plays no part: columns 0 to 3 and rows 0
    // to 1 take the pair and the tile on top of it, but not the one at (8,4).
    EXPECT_EQ(layout.SelectRect(0, 0, 3, 1), 3);
    const std::string before = Show(layout.Tiles());
    struct Case {
        int dx, dy, dz;
        R expected;
    };
    // The group is judged as if already lifted from its old places, so its bottom pair can't rest
    // on where it stood. In the last case (0,0) goes to (7,4), whose second column, 8, belongs to
    // the tile apart.
    const Case refused[] = {
        {-1, 0, 0, R::Outside},       // off the left edge
        {0, 0, 5, R::Outside},        // above the top layer
        {0, 0, 1, R::Unsupported},    // lifted: the bottom pair has nothing under it
        {7, 4, 0, R::Overlaps},       // onto the tile apart
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy) + "," + std::to_string(c.dz));
        EXPECT_EQ(layout.MoveSelection(c.dx, c.dy, c.dz), c.expected);
        EXPECT_EQ(Show(layout.Tiles()), before);
    }
    EXPECT_EQ(layout.MoveSelection(1, 2, 0), R::None);
    // Lower layers come first in Tiles(), so (8,4,0) stands before (2,2,1) although its x and y
    // are larger.
    EXPECT_EQ(Show(layout.Tiles()), "(1,2,0)(3,2,0)(8,4,0)(2,2,1)");
    EXPECT_EQ(layout.Selection().size(), 3u) << "the group stays selected where it went";
    EXPECT_TRUE(layout.IsSelected({2, 2, 1}));

    // Moving a tile away from under one resting on it is refused; the top one alone may move on it.
    layout.ClearSelection();
    EXPECT_TRUE(layout.ToggleSelected(1, 2, 0));
    // The new place is free, but the tile on layer 1 covers columns 2 and 3 and would lose its
    // support under column 2. A move checks the tiles left behind as well as the moved ones.
    EXPECT_EQ(layout.MoveSelection(0, 2, 0), R::Unsupported);
    layout.ClearSelection();
    EXPECT_TRUE(layout.ToggleSelected(2, 2, 1));
    // Two to the right means columns 4 and 5, and the tile below reaches only column 4. One to the
    // left means columns 1 and 2, which the tile at (1,2,0) covers fully.
    EXPECT_EQ(layout.MoveSelection(2, 0, 0), R::Unsupported);   // half of it over nothing
    EXPECT_EQ(layout.MoveSelection(-1, 0, 0), R::None);
    EXPECT_TRUE(layout.ToggleSelected(1, 2, 1));
    EXPECT_TRUE(layout.Selection().empty()) << "a second toggle takes it out";
    // The return value tells whether there was a tile to toggle, not whether it is now selected:
    // it was true above when the tile was taken out.
    EXPECT_FALSE(layout.ToggleSelected(11, 0, 0));
}

TEST(EditorLayout, CursorAndLayerStayInsideTheGrid) {
    EditorLayout layout(12, 8, 3);
    layout.SetCursor(0, 0);
    layout.MoveCursor(-1, -5);
    EXPECT_EQ(layout.CursorX(), 0);
    EXPECT_EQ(layout.CursorY(), 0);
    // The cursor stops where a whole tile still fits, at 12 - 2 = 10 and 8 - 2 = 6, not on the
    // last cell. Layers count from 0, so with three of them the highest is 2.
    layout.MoveCursor(100, 100);
    EXPECT_EQ(layout.CursorX(), 10);
    EXPECT_EQ(layout.CursorY(), 6);
    layout.ChangeLayer(-1);
    EXPECT_EQ(layout.Layer(), 0);
    layout.ChangeLayer(5);
    EXPECT_EQ(layout.Layer(), 2);
}

TEST(EditorLayout, ReadLayoutSitsInTheMiddleAndComesBackTheSame) {
    PeerLayout read;
    read.tiles = {{0, 0, 0}, {2, 0, 0}, {4, 1, 0}, {1, 0, 1}};
    read.width = 6;
    read.height = 3;
    read.depth = 2;
    EditorLayout layout = EditorLayout::FromLayout(read);
    EXPECT_EQ(layout.Width(), EditorLayout::kDefaultWidth);
    // The difference must be even for the offset to be a whole number of cells on both sides. With
    // a height of 3 the grid needs an odd height.
    EXPECT_EQ((layout.Width() - read.width) % 2, 0);
    EXPECT_EQ((layout.Height() - read.height) % 2, 0);
    // The first tile read has x = 0, so its place in the grid is the offset itself.
    EXPECT_EQ(layout.Tiles().front().x, (layout.Width() - read.width) / 2);
    EXPECT_FALSE(layout.CanUndo());
    const PeerLayout back = layout.ToLayout("Back");
    // Writing the layout out takes the centring offset away again, so reading and saving without
    // an edit does not shift the tiles.
    EXPECT_EQ(Show(back.tiles), Show(read.tiles));
    EXPECT_EQ(back.width, 6);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.depth, 2);

    // A layout wider than the default grid gets a grid of its size.
    PeerLayout wide;
    // Thirty tiles side by side: the last starts at 58 and covers column 59, which makes the width
    // 60. The grid is then exactly that wide, with no margin.
    for (int x = 0; x < 60; x += 2) wide.tiles.push_back({x, 0, 0});
    wide.width = 60;
    wide.height = 2;
    wide.depth = 1;
    EXPECT_EQ(EditorLayout::FromLayout(wide).Width(), 60);
}

}  // namespace
