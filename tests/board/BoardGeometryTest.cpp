// The free-tile rule on tile objects, the pair searches, the fit of the board and the tile order.
#include <gtest/gtest.h>

#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "engine/core/Log.h"
#include "data/DataGameUser.h"
#include "engine/core/Time.h"
#include "engine/layout/Placement.h"
#include "support/GameHarness.h"

namespace {
// The red channel of a blocked tile's tint, about 0.53; a free tile shows 1.
constexpr float kGrey = 135.f / 255.f;

// Each test gets a fresh harness with a normal level already in play, then swaps in its own tiles
// or plays another level.
struct BoardGeometryTest : ::testing::Test {
    GameHarness game;
    void SetUp() override { game.Play(Define::GameMode::normal, 1, 1); }
    UIGame& board() { return game.game(); }
};

struct FreeCase {
    const char* name;
    std::vector<TilePos> tiles;
    TilePos subject;
    bool free;
    std::vector<TilePos> partners;   // the blockers, then the tile itself
};
}  // namespace

TEST_F(BoardGeometryTest, FreeTilesAndBlockersFollowTheNeighbourRule) {
    // A tile is two columns wide, so its side neighbours stand two columns away, up to one row
    // higher or lower. It is blocked by a neighbour on both sides or by a tile overlapping it from
    // above. A free tile may still list one blocker, as the outer of three does. In the wrap case,
    // row 3 column 0 is coordinate 3 * 36 = 108, and 108 - 2 = 106 is row 2 column 34.
    const std::vector<FreeCase> cases = {
        {"middle of three in a row", {{0, 2, 0}, {0, 2, 2}, {0, 2, 4}}, {0, 2, 2}, false, {{0, 2, 0}, {0, 2, 4}, {0, 2, 2}}},
        {"outer of three in a row", {{0, 2, 0}, {0, 2, 2}, {0, 2, 4}}, {0, 2, 0}, true, {{0, 2, 2}, {0, 2, 0}}},
        {"left a row higher, right a row lower", {{0, 4, 10}, {0, 3, 8}, {0, 5, 12}}, {0, 4, 10}, false,
         {{0, 3, 8}, {0, 5, 12}, {0, 4, 10}}},
        {"half a tile over, one row down", {{0, 4, 10}, {1, 5, 11}}, {0, 4, 10}, false, {{1, 5, 11}, {0, 4, 10}}},
        {"two columns right on the layer above", {{0, 4, 10}, {1, 4, 12}}, {0, 4, 10}, true, {{0, 4, 10}}},
        {"covered on two layers: the first layer up", {{0, 4, 10}, {2, 4, 10}, {1, 4, 10}}, {0, 4, 10}, false,
         {{1, 4, 10}, {0, 4, 10}}},
        // Positions are coordinate values: row 3 column 0 has its left neighbour at row 2 column 34.
        {"the coordinate wraps into the row above", {{0, 3, 0}, {0, 2, 34}, {0, 3, 2}}, {0, 3, 0}, false,
         {{0, 2, 34}, {0, 3, 2}, {0, 3, 0}}},
    };
    for (const FreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        UIGame& g = board();
        // CreatBoard is called directly here, so the tiles and the layer count of the level in
        // play have to go first.
        g.RecycleAllMj();
        g.mTotalLayers = 0;
        BoardRules::Grid grid(144);
        std::vector<TilePos> tiles = c.tiles;
        // A loose tile far from all the others evens the count: the deal takes an odd tile away.
        if (tiles.size() % 2) tiles.push_back({0, 15, 34});
        for (const TilePos& t : tiles) {
            auto& line = grid[t.layer * 16 + t.row];
            // Lines only grow: a later tile further left in the same row must not cut off the ones
            // already set.
            if (static_cast<int>(line.size()) <= t.column) line.resize(t.column + 1, 0);
            line[t.column] = 1;
        }
        g.CreatBoard(grid);
        UIMahjong* subject = g.TileAt(c.subject.layer, c.subject.row, c.subject.column);
        ASSERT_NE(subject, nullptr);
        EXPECT_EQ(subject->mCanMatch(), c.free);
        EXPECT_EQ(subject->color().r, c.free ? 1.f : kGrey);
        std::vector<TilePos> partners;
        // The order is compared too: blockers first, the tile itself last.
        for (UIMahjong* p : subject->uiMjPartner()) partners.push_back({p->mLayer(), p->mRowindex(), p->mColumnindex()});
        EXPECT_EQ(partners, c.partners);
    }
    board().CheckMask({});   // an empty set is no work and no fault
}

TEST_F(BoardGeometryTest, PairSearchesTakeTheEarliestTiles) {
    // Faces are given in list order, and the list runs from the right, so the first face belongs
    // to the tile in column 12. The two sevens stand next to each other in the list, yet the fives
    // win because the search starts from the earliest tile that has a partner.
    game.SetBoard({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}, {0, 0, 12}}, {5, 7, 7, 5});
    UIGame& g = board();
    auto pair = g.GetPair(g.uiMjList);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0], g.uiMjList[0]);
    EXPECT_EQ(pair[1], g.uiMjList[3]);

    // Three tiles share face 3; the first one is paired with the nearest later one, index 2, not
    // index 3.
    game.SetFaces({3, 4, 3, 3});
    auto one = g.FindOnePair(g.uiMjList);
    EXPECT_EQ(one, (UIGame::MjList{g.uiMjList[0], g.uiMjList[2]}));

    game.SetFaces({5, 7, 7, 5});
    engine::LogCapture log;
    // These two show 5 and 7. A list without a pair gives an empty result and a log line, not a
    // fault.
    EXPECT_TRUE(g.GetPair({g.uiMjList[0], g.uiMjList[1]}).empty());
    EXPECT_TRUE(log.Contains("No Pair Exist!"));
    // The tiles stand four columns apart, so none touches another: all are free and the fives can
    // be matched.
    EXPECT_FALSE(g.CheckDead());
    // A row of four, created from the right: the free ends show faces 1 and 2, no free pair.
    game.SetBoard({{0, 4, 2}, {0, 4, 4}, {0, 4, 6}, {0, 4, 8}}, {1, 2, 1, 2});
    EXPECT_TRUE(g.CheckDead());
}

TEST_F(BoardGeometryTest, AutoScaleFitsTheBoard) {
    UIGame& g = board();
    // AutoScale takes the layer count from this field, since each layer above the first adds 9 to
    // the width and height. Columns 2 to 26 on three layers give 24 * 36 + 93 + 2 * 9 = 975 units,
    // to fit into 720.
    g.mTotalLayers = 3;
    g.AutoScale(0, 14, 2, 26, 0, 0);
    EXPECT_FLOAT_EQ(g.mScale, 720.f / 975.f);
    EXPECT_FLOAT_EQ(g.mBoard->transform.localScale.x, 720.f / 975.f);
    EXPECT_FLOAT_EQ(g.mBox->transform.localScale.y, 720.f / 975.f);

    g.mTotalLayers = 1;
    // A single tile is 93 wide and 125 high: the width allows 720 / 93, about 7.74, and the height
    // 1000 / 125 = 8, so the smaller one, the width's, decides.
    g.AutoScale(0, 0, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(g.mScale, 720.f / 93.f);
}

// What the eye sees of the board, the tiles' bodies at rest, has the same margin left and right and its
// middle at the middle of the board's area, on every kind of layout and in every theme.
TEST_F(BoardGeometryTest, TheBoardIsCentredInItsArea) {
    struct Case {
        Define::GameMode kind;
        int number, level;
    };
    const Case cases[] = {{Define::GameMode::normal, 1, 1},  {Define::GameMode::normal, 20, 60},
                          {Define::GameMode::normal, 7, 12}, {Define::GameMode::normal, 12, 31},
                          {Define::GameMode::normal, 17, 60}, {Define::GameMode::daily, 3, 100}};
    for (int theme = 1; theme <= 3; ++theme)
        for (const Case& c : cases) {
            SCOPED_TRACE("theme " + std::to_string(theme) + ", " + GameModeName(c.kind) + " " +
                         std::to_string(c.number) + " level " + std::to_string(c.level));
            // Set before Play, so that the level is dealt with this theme in force.
            DataGameUser::Instance()->SetUserTheme(theme);
            game.Play(c.kind, c.number, c.level);
            UIGame& g = board();
            ASSERT_FALSE(g.uiMjList.empty());
            // The extremes start inside out, so the first tile replaces all four; the list was
            // checked not to be empty.
            float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
            for (UIMahjong* mj : g.uiMjList) {
                const engine::Placement p = engine::Placement::Of(mj->gameObject());
                // The body's edges are measured downwards from the tile's top while the canvas's y
                // points up, hence the minus signs. Here a is the top left corner and b the bottom
                // right.
                const engine::Vec2 a = p.toCanvas.Apply({UIMahjong::kBodyLeft, -UIMahjong::kBodyTop});
                const engine::Vec2 b = p.toCanvas.Apply({UIMahjong::kBodyRight, -UIMahjong::kBodyBottom});
                left = std::min(left, a.x);
                right = std::max(right, b.x);
                top = std::max(top, a.y);
                bottom = std::min(bottom, b.y);
            }
            // The area keeps its middle whatever the scale: the frame beside the board is not moved.
            const engine::Vec2 middle = engine::Placement::Of(g.mBox.get()).toCanvas.Apply({0, 0});
            EXPECT_NEAR(left - 0.f, 720.f - right, 0.5f) << "margins " << left << " and " << 720.f - right;
            EXPECT_NEAR((left + right) * 0.5f, middle.x, 0.5f);
            EXPECT_NEAR((top + bottom) * 0.5f, middle.y, 0.5f);
            EXPECT_GE(left, 0.f);
            // The area is 1000 high; the extra thousandth only absorbs float rounding.
            EXPECT_LE(top - bottom, 1000.f * 1.001f);
        }
}

TEST_F(BoardGeometryTest, TilesSitOnTheGridAndTheLeftOfTwoIsDrawnOnTop) {
    game.SetBoard({{0, 3, 6}, {0, 3, 8}, {1, 3, 7}, {0, 10, 20}});
    UIMahjong* left = game.Tile(0, 3, 6);
    UIMahjong* right = game.Tile(0, 3, 8);
    // Columns are 36 apart and rows 54, and rows go down into negative y: row 3, column 6 lies at
    // (216, -162).
    EXPECT_EQ(left->gameObject()->transform.anchoredPosition.x, 36.f * 6);
    EXPECT_EQ(left->gameObject()->transform.anchoredPosition.y, -54.f * 3);
    EXPECT_EQ(left->mCoordinate(), 6 + 36 * 3);
    // A later sibling is drawn over an earlier one, so the left tile needs the higher index
    // although it comes after the right one in the list.
    EXPECT_GT(left->gameObject()->GetSiblingIndex(), right->gameObject()->GetSiblingIndex());
    EXPECT_EQ(left->gameObject()->parent(), board().mLayer[0].get());
    EXPECT_EQ(game.Tile(1, 3, 7)->gameObject()->parent(), board().mLayer[1].get());
    // Created layer by layer, rows from the top, right to left.
    EXPECT_EQ(board().uiMjList, (UIGame::MjList{right, left, game.Tile(0, 10, 20), game.Tile(1, 3, 7)}));
    EXPECT_EQ(board().mTotalLayers, 2);
    // At rest, each layer lies 9 right of and 9 above the one below.
    EXPECT_EQ(board().mBoardLayer[1]->transform.anchoredPosition.x, 9.f);
    EXPECT_EQ(board().mBoardLayer[1]->transform.anchoredPosition.y, 9.f);
}

TEST_F(BoardGeometryTest, ShortOrEmptyGridsLeaveAnEmptyBoardThatTheBackKeyLeaves) {
    UIGame& g = board();
    // Both sizes fall short of the 144 lines of a full grid: no lines at all, and one layer plus a
    // few rows.
    for (size_t lines : {size_t{0}, size_t{20}}) {
        engine::LogCapture log;
        g.RecycleAllMj();
        g.mTotalLayers = 0;
        g.CreatBoard(BoardRules::Grid(lines));
        EXPECT_TRUE(g.uiMjList.empty());
        EXPECT_EQ(g.mTotalLayers, 0);
        EXPECT_TRUE(log.Contains("the board stays empty"));
    }
    // A null callback is accepted too; the screen must still answer the back key afterwards.
    g.HideBoard(nullptr);   // nothing to slide out
    game.Advance(1);
    game.Back();
    game.Advance(1);
    EXPECT_FALSE(g.IsShow());
}

TEST_F(BoardGeometryTest, LayersSlideInOneAfterAnotherAndOutTogether) {
    game.SetBoard({{0, 3, 6}, {0, 3, 8}, {1, 3, 7}, {0, 10, 20}, {0, 10, 22}, {1, 10, 21}});
    UIGame& g = board();
    ASSERT_EQ(g.mTotalLayers, 2);
    auto slide = [&](int i) { return g.mBoardLayer[i]->GetComponent<engine::TweenPosition>(); };
    // Taken from layer 0 but used to time both layers, so the two slides must last equally long.
    const float d = slide(0)->duration;
    // Steps whole frames up to a moment; the tiny margin keeps a rounding error in the summed time
    // from costing one more frame.
    auto runTo = [&](double t) {
        while (engine::Time::time() + 1e-9 < t) game.Step();
    };

    bool called = false;
    double t0 = engine::Time::time();
    g.HideBoard([&] { called = true; });
    // One frame before and one after the 0.3 second wait pin down the start; both layers then play
    // backwards together, and the callback comes only once they are out.
    runTo(t0 + 0.3 - 1.0 / 60);
    EXPECT_FALSE(slide(0)->isPlaying() || slide(1)->isPlaying());
    runTo(t0 + 0.3 + 1.0 / 60);
    EXPECT_TRUE(slide(0)->isPlaying() && !slide(0)->forward());
    EXPECT_TRUE(slide(1)->isPlaying() && !slide(1)->forward());
    EXPECT_FALSE(called);
    runTo(t0 + 0.3 + d + 2.0 / 60);
    EXPECT_TRUE(called);

    // Read again, because the hiding has moved the time on.
    t0 = engine::Time::time();
    g.ShowBoard();
    runTo(t0 + 1.0 - 1.0 / 60);
    EXPECT_FALSE(slide(0)->isPlaying());
    // Showing waits a full second and starts the bottom layer alone; layer 1 follows only after
    // that slide's duration d, at about 1.0 + d.
    runTo(t0 + 1.0 + 1.0 / 60);
    EXPECT_TRUE(slide(0)->isPlaying() && slide(0)->forward());
    EXPECT_FALSE(slide(1)->isPlaying());
    runTo(t0 + 1.0 + d + 1.0 / 60);
    EXPECT_TRUE(slide(1)->isPlaying());
    game.Settle();
    // Sliding back in has to end at the layer's rest offset, not at 0.
    EXPECT_EQ(g.mBoardLayer[1]->transform.anchoredPosition.x, 9.f);
}
