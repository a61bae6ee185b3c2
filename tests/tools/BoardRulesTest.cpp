#include <gtest/gtest.h>

#include <deque>

#include "SeededRandom.h"
#include "board/BoardRules.h"

namespace {

// A random source that hands out a script of draws and fails the test if asked for more.
BoardRules::RandomSource Script(std::deque<int> draws) {
    return [draws = std::make_shared<std::deque<int>>(std::move(draws))](int max) {
        if (draws->empty()) {
            ADD_FAILURE() << "unexpected draw below " << max;
            return 0;
        }
        const int value = draws->front();
        draws->pop_front();
        EXPECT_LT(value, max);
        return value;
    };
}

BoardRules::RandomSource NoDraws() { return Script({}); }

TilePos At(int layer, int row, int column) { return {layer, row, column}; }

}  // namespace

TEST(BoardRulesBuild, CreationOrderIsLayersUpRowsDownColumnsRightToLeft) {
    BoardRules::Grid grid(144);
    grid[0] = {1, 0, 1};          // layer 0 row 0: columns 0 and 2
    grid[1] = {0, 1};             // layer 0 row 1: column 1
    grid[16] = {0, 0, 0, 1};      // layer 1 row 0: column 3
    grid[143] = {2, 1};           // layer 8 row 15: a 2 is no tile
    const std::vector<TilePos> expected = {At(0, 0, 2), At(0, 0, 0), At(0, 1, 1), At(1, 0, 3), At(8, 15, 1)};
    EXPECT_EQ(BoardRules::BuildTiles(grid), expected);
}

TEST(BoardRulesBuild, ShortGridGivesTheTilesItHas) {
    BoardRules::Grid grid = {{1, 0, 1}};
    EXPECT_EQ(BoardRules::BuildTiles(grid).size(), 2u);
    EXPECT_TRUE(BoardRules::BuildTiles({}).empty());
}

struct MaskCase {
    const char* name;
    std::vector<TilePos> tiles;
    std::vector<bool> free;
    std::vector<std::vector<int>> blockers;
};

void PrintTo(const MaskCase& c, std::ostream* out) { *out << c.name; }

class BoardRulesMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(BoardRulesMask, FreeFlagsAndBlockers) {
    const MaskCase& c = GetParam();
    const auto marks = BoardRules::CheckMask(c.tiles);
    ASSERT_EQ(marks.size(), c.tiles.size());
    BoardRules rules(c.tiles);
    for (size_t i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks[i].free, c.free[i]) << "tile " << i;
        EXPECT_EQ(marks[i].blockers, c.blockers[i]) << "tile " << i;
        EXPECT_EQ(rules.IsFree(static_cast<int>(i)), c.free[i]) << "counted rule, tile " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoardRulesMask,
    ::testing::Values(
        MaskCase{"ThreeInARow", {At(0, 0, 0), At(0, 0, 2), At(0, 0, 4)}, {true, false, true}, {{1}, {0, 2}, {1}}},
        MaskCase{"SideNeighboursHalfARowOff", {At(0, 2, 2), At(0, 1, 0), At(0, 3, 4)}, {false, true, true},
                 {{1, 2}, {0}, {0}}},
        MaskCase{"CoveredOneColumnRightOneRowDown", {At(0, 0, 0), At(1, 1, 1)}, {false, true}, {{1}, {}}},
        MaskCase{"TwoColumnsRightOnALayerAboveIsNoCover", {At(0, 0, 0), At(1, 0, 2)}, {true, true}, {{}, {}}},
        MaskCase{"OnlyTheLowestCoverIsRecorded", {At(0, 0, 0), At(1, 0, 0), At(2, 0, 0)}, {false, false, true},
                 {{1}, {2}, {}}},
        // The covering tile recorded is the first in list order on any higher layer, not the lowest one.
        MaskCase{"CoverSearchTakesFirstTileInListOrderAboveTheLayer",
                 {At(0, 0, 0), At(2, 0, 1), At(1, 0, 1)}, {false, true, false}, {{1}, {}, {1}}},
        // Row 3, column 0: the left position c - 2 is row 2, column 34.
        MaskCase{"CoordinatesWrapIntoTheRowAbove", {At(0, 3, 0), At(0, 2, 34), At(0, 3, 2)}, {false, true, true},
                 {{1, 2}, {0}, {0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoardRulesMaskEdge, EmptySetMarksNothing) { EXPECT_TRUE(BoardRules::CheckMask({}).empty()); }

TEST(BoardRulesCounts, AgreeWithCheckMaskOnRandomSubsets) {
    // A dense three-layer heap with half-tile offsets, then random removals.
    std::vector<TilePos> tiles;
    for (int r = 0; r <= 12; r += 2)
        for (int c = 0; c <= 16; c += 2) tiles.push_back(At(0, r, c));
    for (int r = 1; r <= 11; r += 2)
        for (int c = 1; c <= 15; c += 2) tiles.push_back(At(1, r, c));
    for (int r = 2; r <= 10; r += 2)
        for (int c = 3; c <= 13; c += 4) tiles.push_back(At(2, r, c));
    SeededRandom random(7);
    BoardRules rules(tiles);
    for (int round = 0; round < 40; ++round) {
        const int tile = random.Below(rules.Size());
        if (rules.IsPresent(tile))
            rules.Remove(tile);
        else
            rules.Restore(tile);
        std::vector<TilePos> present;
        std::vector<int> index;
        for (int i = 0; i < rules.Size(); ++i)
            if (rules.IsPresent(i)) present.push_back(rules.Tile(i)), index.push_back(i);
        const auto marks = BoardRules::CheckMask(present);
        for (size_t k = 0; k < present.size(); ++k)
            ASSERT_EQ(rules.IsFree(index[k]), marks[k].free) << "round " << round << " tile " << index[k];
    }
}

TEST(BoardRulesDeal, PairsPerPassIsAboutHalfTheFreeTiles) {
    const std::pair<int, int> table[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {9, 2},
                                         {10, 3}, {13, 3}, {14, 4}, {17, 4}, {18, 5}, {22, 6}};
    for (const auto& [free, pairs] : table) EXPECT_EQ(BoardRules::PairsPerPass(free), pairs) << free << " free";
}

TEST(BoardRulesDeal, TwoTilesSideBySideAreOnePair) {
    const std::vector<TilePos> tiles = {At(0, 0, 0), At(0, 0, 2)};
    const DealAttempt a = BoardRules::DealOnce(tiles, NoDraws());
    EXPECT_EQ(a.outcome, DealOutcome::Cleared);
    EXPECT_EQ(a.pairs, (std::vector<std::pair<int, int>>{{0, 1}}));
}

TEST(BoardRulesDeal, FourInARowDealsTheEndsFirst) {
    const std::vector<TilePos> tiles = {At(0, 0, 6), At(0, 0, 4), At(0, 0, 2), At(0, 0, 0)};
    const DealAttempt a = BoardRules::DealOnce(tiles, NoDraws());
    EXPECT_EQ(a.outcome, DealOutcome::Cleared);
    EXPECT_EQ(a.pairs, (std::vector<std::pair<int, int>>{{0, 3}, {1, 2}}));
}

TEST(BoardRulesDeal, DrawsAreUniformPicksFromWhatIsLeftOfTheFreeList) {
    // Tower (index 0 under 1) plus two loose tiles 2 and 3: three free tiles, one pair per pass.
    const std::vector<TilePos> tiles = {At(0, 0, 0), At(0, 0, 10), At(0, 0, 20), At(1, 0, 0)};
    struct Case {
        std::deque<int> draws;
        DealOutcome outcome;
        std::vector<std::pair<int, int>> pairs;
    };
    // Free list in order: 1, 2, 3 (index 0 is covered by 3).
    const Case cases[] = {
        {{0, 0}, DealOutcome::DeadEnd, {{1, 2}}},              // both loose tiles: the tower is left alone
        {{2, 0}, DealOutcome::Cleared, {{3, 1}, {0, 2}}},      // the top of the tower and a loose tile
        {{1, 1}, DealOutcome::Cleared, {{2, 3}, {0, 1}}},
    };
    for (const Case& c : cases) {
        const DealAttempt a = BoardRules::DealOnce(tiles, Script(c.draws));
        EXPECT_EQ(a.outcome, c.outcome);
        EXPECT_EQ(a.pairs, c.pairs);
    }
}

TEST(BoardRulesDeal, TowerOfTwoSpendsTheWholeBudget) {
    const std::vector<TilePos> tiles = {At(0, 0, 0), At(1, 0, 0)};
    int attemptsLeft = BoardRules::kDealAttempts;
    const DealResult r = BoardRules::Deal(tiles, attemptsLeft, NoDraws());
    EXPECT_TRUE(r.budgetSpent);
    EXPECT_EQ(r.attempts, 10);
    EXPECT_EQ(r.deadEnds, 10);
    EXPECT_EQ(attemptsLeft, 0);

    int shared = 3;  // what a shuffle finds left of the level's budget
    EXPECT_EQ(BoardRules::Deal(tiles, shared, NoDraws()).attempts, 3);
}

TEST(BoardRulesDeal, DealsAgainAfterADeadEndUntilCleared) {
    const std::vector<TilePos> tiles = {At(0, 0, 0), At(0, 0, 10), At(0, 0, 20), At(1, 0, 0)};
    int attemptsLeft = BoardRules::kDealAttempts;
    const DealResult r = BoardRules::Deal(tiles, attemptsLeft, Script({0, 0, 0, 0, 2, 0}));
    EXPECT_EQ(r.attempts, 3);
    EXPECT_EQ(r.deadEnds, 2);
    EXPECT_FALSE(r.budgetSpent);
    EXPECT_EQ(r.last.outcome, DealOutcome::Cleared);
    EXPECT_EQ(attemptsLeft, 8);
}

TEST(BoardRulesDeal, EndingsOtherThanADeadEnd) {
    // Six free tiles in a column: two pairs, then the last pair, then a pass that finds nothing left.
    std::vector<TilePos> six;
    for (int r = 0; r <= 10; r += 2) six.push_back(At(0, r, 0));
    const DealAttempt cleared = BoardRules::DealOnce(six, Script({0, 0, 0, 0}));
    EXPECT_EQ(cleared.outcome, DealOutcome::Cleared);
    EXPECT_TRUE(cleared.emptyPass);
    EXPECT_FALSE(BoardRules::DealOnce({{At(0, 0, 0), At(0, 0, 2)}}, NoDraws()).emptyPass);
    // Three tiles in a column of one layer: no side neighbours, all free; one pass, and the tile it
    // leaves over is the odd tile.
    const DealAttempt three = BoardRules::DealOnce({{At(0, 0, 0), At(0, 2, 0), At(0, 4, 0)}}, Script({0, 0}));
    EXPECT_EQ(three.outcome, DealOutcome::OddTile);
    EXPECT_EQ(three.oddTile, 2);
    // A single tile: nothing to pair.
    EXPECT_EQ(BoardRules::DealOnce({{At(0, 0, 0)}}, NoDraws()).outcome, DealOutcome::Unfinished);
    // A full-width row is a ring: column 0 and column 34 are each other's neighbours, so none is free.
    std::vector<TilePos> ring;
    for (int c = 34; c >= 0; c -= 2) ring.push_back(At(0, 0, c));
    EXPECT_EQ(BoardRules::DealOnce(ring, NoDraws()).outcome, DealOutcome::NoFreeTile);
    // Seven free tiles in a column: two pairs, then one, then a single tile with nothing under it.
    std::vector<TilePos> seven;
    for (int r = 0; r <= 12; r += 2) seven.push_back(At(0, r, 0));
    const DealAttempt a = BoardRules::DealOnce(seven, Script({0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(a.outcome, DealOutcome::OddTile);
    EXPECT_EQ(a.oddTile, 6);
}

TEST(BoardRulesDeal, ClearingOrderIsValidOnARealHeap) {
    std::vector<TilePos> tiles;
    for (int r = 0; r <= 10; r += 2)
        for (int c = 0; c <= 10; c += 2) tiles.push_back(At(0, r, c));
    for (int r = 1; r <= 9; r += 2)
        for (int c = 1; c <= 9; c += 2) tiles.push_back(At(1, r, c));
    tiles.push_back(At(2, 5, 5));
    tiles.push_back(At(2, 3, 5));
    tiles.push_back(At(2, 7, 5));
    SeededRandom random(11);
    const auto source = [&random](int max) { return random.Below(max); };
    int attemptsLeft = BoardRules::kDealAttempts;
    const DealResult r = BoardRules::Deal(tiles, attemptsLeft, source);
    ASSERT_EQ(r.last.outcome, DealOutcome::Cleared);
    ASSERT_EQ(r.last.pairs.size() * 2, tiles.size());
    // Playing the pairs forward, both tiles of each pair are free when it is taken.
    BoardRules board(tiles);
    for (const auto& [a, b] : r.last.pairs) {
        EXPECT_TRUE(board.IsPresent(a) && board.IsPresent(b));
        EXPECT_TRUE(board.IsFree(a) && board.IsFree(b));
        board.Remove(a);
        board.Remove(b);
    }
    EXPECT_EQ(board.PresentCount(), 0);
}
