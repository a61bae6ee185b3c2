// The board model alone: deal, taps, matches, undo, hints, shuffle and the stored record, on small
// layouts and on the shipped chapters, with no game booted (one test compares with the game screen).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "DealLog.h"
#include "board/Board.h"
#include "board/BoardSolver.h"
#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "data/DataLevelCsv.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "support/GameHarness.h"
#include "support/TestEnvironment.h"

namespace {
constexpr int kFaces = 36;   // a theme's face count, for folding

// A seeded stream of its own, so each test draws the same deals at any hour.
Board::RandomSource Seeded(std::uint64_t seed) {
    auto engine = std::make_shared<std::mt19937_64>(seed);
    return [engine](int max) { return std::uniform_int_distribution<int>(0, max - 1)(*engine); };
}

BoardRules::Grid Grid(std::initializer_list<TilePos> tiles) { return GameHarness::Grid(tiles); }

// Faces set by hand: the record of a dealt board with these faces in board order.
Board WithFaces(const BoardRules::Grid& layout, const std::vector<int>& faces, std::uint64_t seed = 1) {
    Board board(Seeded(seed), kFaces);
    board.Start(layout);
    SavedBoard::Record record = board.ToRecord(Define::GameMode::normal, 1, 1);
    EXPECT_EQ(record.tiles.size(), faces.size());
    for (size_t i = 0; i < faces.size() && i < record.tiles.size(); ++i) record.tiles[i].face = faces[i];
    std::string why;
    auto out = Board::FromRecord(record, layout, Seeded(seed), kFaces, &why);
    EXPECT_TRUE(out) << why;
    return out ? std::move(*out) : board;
}

int At(const Board& b, int layer, int row, int column) {
    const int t = b.TileAt(layer, row, column);
    EXPECT_GE(t, 0) << "no tile at " << layer << "/" << row << "/" << column;
    return t;
}

// The free flags the marking of the whole board gives, by tile.
std::map<int, bool> MarkedFree(const Board& b) {
    std::vector<TilePos> positions;
    for (int t : b.Tiles()) positions.push_back(b.Place(t));
    const auto marks = BoardRules::CheckMask(positions);
    std::map<int, bool> free;
    for (size_t i = 0; i < marks.size(); ++i) free[b.Tiles()[i]] = marks[i].free;
    return free;
}

// Free flags as the marking of the whole board gives them, and the free pairs counted from those.
void ExpectFreeAgreesWithMarking(const Board& b) {
    std::vector<int> free;
    for (const auto& [tile, isFree] : MarkedFree(b)) {
        ASSERT_EQ(b.IsFree(tile), isFree) << "tile " << tile;
        if (isFree) free.push_back(tile);
    }
    int pairs = 0;
    for (size_t i = 0; i < free.size(); ++i)
        for (size_t j = i + 1; j < free.size(); ++j) pairs += b.Face(free[i]) == b.Face(free[j]) ? 1 : 0;
    ASSERT_EQ(b.FreePairCount(), pairs);
}

// The shipped chapters, as the loading scene reads them.
struct Chapters : ::testing::Test {
    TestEnvironment env;
    void SetUp() override {
        DataLevelCsv* levels = DataLevelCsv::Instance();
        levels->InitAll();
        ASSERT_EQ(levels->normalLevelData.size(), 20u) << "the shipped chapters are missing";
    }
    static BoardRules::Grid Layout(const char* kind, int chapter, int level) {
        return DataLevelCsv::Instance()->GetLevelData(kind, chapter, level);
    }
};
}  // namespace

TEST(BoardModel, SmallDealsGiveFacesPassByPass) {
    {   // Two tiles side by side: one pass, pair 0.
        Board b(Seeded(1), kFaces);
        const Board::DealReport r = b.Start(Grid({{0, 2, 4}, {0, 2, 6}}));
        ASSERT_EQ(r.attempts.size(), 1u);
        EXPECT_EQ(r.attempts[0].faces, std::vector<int>{0});
        EXPECT_EQ(r.Left(), 0);
        EXPECT_EQ(b.Face(0), 0);
        EXPECT_EQ(b.Face(1), 0);
    }
    {   // Four in a row: the ends first, then the middle two.
        Board b(Seeded(1), kFaces);
        b.Start(Grid({{0, 4, 2}, {0, 4, 4}, {0, 4, 6}, {0, 4, 8}}));
        EXPECT_EQ(b.Face(At(b, 0, 4, 2)), 0);
        EXPECT_EQ(b.Face(At(b, 0, 4, 8)), 0);
        EXPECT_EQ(b.Face(At(b, 0, 4, 4)), 1);
        EXPECT_EQ(b.Face(At(b, 0, 4, 6)), 1);
    }
    {   // A layout without tiles (a level the store lacks): nothing to deal, nothing to tap, not won.
        Board b(Seeded(1), kFaces);
        const Board::DealReport r = b.Start({});
        EXPECT_EQ(r.attempts.size(), 1u);
        EXPECT_FALSE(r.budgetSpent);
        EXPECT_EQ(r.StartOverAt(), -1);
        EXPECT_EQ(b.TilesLeft(), 0);
        EXPECT_FALSE(b.Won());
        EXPECT_EQ(b.Tap(0).outcome, Board::TapOutcome::Refused);
        EXPECT_FALSE(b.Undo().changed());
        EXPECT_EQ(b.Hint(), std::nullopt);
    }
    {   // Seven loose tiles: the odd one leaves the board without a face.
        Board b(Seeded(1), kFaces);
        const Board::DealReport r = b.Start(Grid({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}, {0, 0, 12}, {0, 0, 16}, {0, 0, 20}, {0, 0, 24}}));
        ASSERT_EQ(r.attempts.back().outcome, DealOutcome::OddTile);
        const int odd = r.attempts.back().oddTile;
        EXPECT_EQ(b.State(odd), Board::TileState::Gone);
        EXPECT_EQ(b.TilesLeft(), 6);
        EXPECT_EQ(std::count(b.Tiles().begin(), b.Tiles().end(), odd), 0);
        EXPECT_EQ(r.Left(), 1);
    }
}

TEST(BoardModel, ATowerSpendsTheBudgetAndARestartRefillsIt) {
    Board b(Seeded(3), kFaces);
    const Board::DealReport r = b.Start(Grid({{0, 5, 10}, {1, 5, 10}}));
    EXPECT_TRUE(r.budgetSpent);
    EXPECT_EQ(r.attempts.size(), static_cast<size_t>(Board::kDealAttempts));
    for (const Board::Attempt& a : r.attempts) EXPECT_EQ(a.outcome, DealOutcome::DeadEnd);
    EXPECT_EQ(b.RedealTimes(), 0);
    // The view restarts the level where the report says, which is where its log says so.
    ASSERT_GE(r.StartOverAt(), 0);
    EXPECT_EQ(r.LogLines().at(r.StartOverAt()), "ReStartGame!");
    const Board::DealReport again = b.Restart();
    EXPECT_TRUE(again.budgetSpent);
    EXPECT_EQ(again.attempts.size(), static_cast<size_t>(Board::kDealAttempts)) << "a restart deals with a fresh budget";

    // A tower and two loose tiles: dead ends now and then; every finished deal has two pairs.
    int redealt = 0;
    for (std::uint64_t seed = 0; seed < 30; ++seed) {
        Board t(Seeded(seed), kFaces);
        const Board::DealReport d = t.Start(Grid({{0, 5, 10}, {1, 5, 10}, {0, 1, 2}, {0, 10, 24}}));
        if (d.attempts.size() > 1) ++redealt;
        EXPECT_EQ(t.RedealTimes(), Board::kDealAttempts - static_cast<int>(d.attempts.size() - 1));
        std::map<int, int> faces;
        for (int tile : t.Tiles()) ++faces[t.Face(tile)];
        EXPECT_EQ(faces, (std::map<int, int>{{0, 2}, {1, 2}}));
    }
    EXPECT_GT(redealt, 2);
    EXPECT_LT(redealt, 20);
}

TEST(BoardModel, TheDealIsTheRulesDealAttemptForAttempt) {
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        const BoardRules::Grid layout = Grid({{0, 5, 10}, {1, 5, 10}, {0, 1, 2}, {0, 10, 24}, {0, 1, 4}, {0, 1, 6}});
        Board b(Seeded(seed), 0);
        const Board::DealReport mine = b.Start(layout);
        int budget = BoardRules::kDealAttempts;
        const DealResult rules = BoardRules::Deal(BoardRules::BuildTiles(layout), budget, Seeded(seed));
        ASSERT_EQ(mine.attempts.size(), static_cast<size_t>(rules.attempts));
        EXPECT_EQ(mine.attempts.back().pairs, rules.last.pairs);   // tile numbers are the layout's indexes
        EXPECT_EQ(mine.budgetSpent, rules.budgetSpent);
        EXPECT_EQ(b.RedealTimes(), budget);
    }
}

TEST(BoardModel, FacesBeyondTheThemeFoldAsATileShowsThem) {
    EXPECT_EQ(Board::FoldFace(35, 36), 35);
    EXPECT_EQ(Board::FoldFace(36, 36), 1);
    EXPECT_EQ(Board::FoldFace(70, 36), 0);
    EXPECT_EQ(Board::FoldFace(12, 10), 3);
    EXPECT_EQ(Board::FoldFace(99, 1), 99) << "with fewer than two faces nothing folds";
    // Pairs 1 and 10 of a ten-face deal show one face, so they match each other.
    std::vector<TilePos> row;
    for (int c = 0; c < 11 * 2; ++c) row.push_back({0, c / 11 * 2, (c % 11) * 4});
    BoardRules::Grid layout(BoardRules::kLayers * BoardRules::kRowsPerLayer);
    for (const TilePos& p : row) {
        layout[p.row].resize(std::max<size_t>(layout[p.row].size(), p.column + 1), 0);
        layout[p.row][p.column] = 1;
    }
    Board b(Seeded(5), 10);
    const Board::DealReport r = b.Start(layout);
    ASSERT_EQ(r.attempts.back().pairs.size(), 11u);
    std::map<int, int> faces;
    for (int t : b.Tiles()) ++faces[b.Face(t)];
    EXPECT_EQ(faces[1], 4);
    b.SetFaceCount(0);
    EXPECT_EQ(b.Face(r.attempts.back().pairs[10].first), 1) << "a folded face stays folded";
}

TEST(BoardModel, TapsSelectMoveTheSelectionAndMatch) {
    // Two rows of three loose tiles with faces 0 1 2 / 2 1 0 in board order.
    const BoardRules::Grid layout = Grid({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}, {0, 4, 0}, {0, 4, 4}, {0, 4, 8}});
    Board b = WithFaces(layout, {2, 1, 0, 2, 1, 0});
    const int a0 = b.Tiles()[2], a1 = b.Tiles()[5];   // face 0
    const int c0 = b.Tiles()[0];                      // face 2
    Board::TapResult r = b.Tap(a0);
    EXPECT_EQ(r.outcome, Board::TapOutcome::Selected);
    EXPECT_EQ(b.Selected(), a0);
    EXPECT_EQ(b.Tap(a0).outcome, Board::TapOutcome::Unchanged);
    r = b.Tap(c0);
    EXPECT_EQ(r.outcome, Board::TapOutcome::Selected);
    EXPECT_EQ(r.deselected, a0);
    EXPECT_EQ(b.History(), (std::vector<std::vector<int>>{{c0}}));
    b.Tap(a0);
    r = b.Tap(a1);
    ASSERT_EQ(r.outcome, Board::TapOutcome::Matched);
    EXPECT_EQ(r.match.first, a0);
    EXPECT_EQ(r.match.second, a1);
    EXPECT_EQ(r.match.tilesLeft, 4);
    EXPECT_EQ(b.State(a0), Board::TileState::Taken);
    EXPECT_EQ(b.History(), (std::vector<std::vector<int>>{{a0, a1}}));
    EXPECT_EQ(b.Tap(a0).outcome, Board::TapOutcome::Refused) << "a taken tile";
    EXPECT_EQ(b.Tap(-1).outcome, Board::TapOutcome::Refused);
    EXPECT_EQ(b.Tap(b.Size()).outcome, Board::TapOutcome::Refused);
}

TEST(BoardModel, MatchesReportTheTilesFreedAndUndoTheTilesBlocked) {
    // Three in a row with a tile over the right two, and two loose tiles. Board order: the row from the
    // right (6, 4, 2), the loose tiles, then the top.
    const BoardRules::Grid layout = Grid({{0, 2, 2}, {0, 2, 4}, {0, 2, 6}, {1, 2, 5}, {0, 8, 20}, {0, 12, 20}});
    Board b = WithFaces(layout, {0, 1, 0, 2, 1, 2});
    const int left = At(b, 0, 2, 2), middle = At(b, 0, 2, 4), right = At(b, 0, 2, 6), top = At(b, 1, 2, 5),
              loose = At(b, 0, 8, 20);
    ASSERT_EQ(b.Face(top), 2);
    ASSERT_EQ(b.Face(loose), 2);
    EXPECT_FALSE(b.IsFree(middle));
    EXPECT_FALSE(b.IsFree(right)) << "covered by the top tile";
    EXPECT_EQ(b.Tap(middle).outcome, Board::TapOutcome::Refused);
    EXPECT_TRUE(b.History().empty());
    EXPECT_EQ(b.Blockers(middle), (std::vector<int>{left, right, top}));
    EXPECT_EQ(b.Blockers(left), (std::vector<int>{middle})) << "a free tile may keep one side neighbour";
    EXPECT_EQ(b.FindHint(), (std::pair{loose, top}));

    auto m = b.Match(loose, top);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->freed, std::vector<int>{right}) << "the middle tile still has both sides";
    m = b.Match(left, right);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->freed, std::vector<int>{middle});
    EXPECT_FALSE(b.Match(middle, middle));
    EXPECT_FALSE(b.Match(middle, loose)) << "a taken tile";
    const Board::UndoResult u = b.Undo();
    EXPECT_EQ(u.blocked, std::vector<int>{middle});
    EXPECT_FALSE(b.IsFree(middle));
}

TEST(BoardModel, UndoPutsPairsBackLatestFirstAndLetsASelectionGoFirst) {
    const BoardRules::Grid layout = Grid({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}, {0, 0, 12}, {0, 0, 16}, {0, 0, 20}});
    Board b = WithFaces(layout, {0, 0, 1, 1, 2, 2});
    const std::vector<int> t = b.Tiles();
    ASSERT_TRUE(b.Match(t[0], t[1]));
    ASSERT_TRUE(b.Match(t[2], t[3]));
    b.Tap(t[4]);   // an open selection
    Board::UndoResult u = b.Undo();
    EXPECT_EQ(u.dropped, t[4]);
    EXPECT_EQ(u.first, t[2]);
    EXPECT_EQ(u.second, t[3]);
    EXPECT_EQ(b.Tiles(), (std::vector<int>{t[4], t[5], t[2], t[3]})) << "put back at the end of the board order";
    u = b.Undo();
    EXPECT_EQ(u.first, t[0]);
    EXPECT_EQ(b.History().size(), 0u);
    EXPECT_FALSE(b.Undo().changed());
    // Matched again after the undo.
    EXPECT_EQ(b.Tap(t[0]).outcome, Board::TapOutcome::Selected);
    EXPECT_EQ(b.Tap(t[1]).outcome, Board::TapOutcome::Matched);
    // A lone selection on an otherwise empty history is only let go.
    b.Undo();
    b.Tap(t[0]);
    u = b.Undo();
    EXPECT_EQ(u.dropped, t[0]);
    EXPECT_EQ(u.first, -1);
    EXPECT_EQ(b.TilesLeft(), 6);
}

TEST(BoardModel, HintsMarkFreePairsInBoardOrderAndKeepTheirMarks) {
    // Faces in board order 3 5 3 5 7 7; the first tile with a partner is the first 3.
    const BoardRules::Grid layout = Grid({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}, {0, 0, 12}, {0, 0, 16}, {0, 0, 20}});
    Board b = WithFaces(layout, {3, 5, 3, 5, 7, 7});
    const std::vector<int> t = b.Tiles();
    EXPECT_EQ(b.FreePairCount(), 3);
    EXPECT_EQ(b.Hint(), (std::pair{t[0], t[2]}));
    EXPECT_EQ(b.Hint(), (std::pair{t[1], t[3]})) << "marked tiles are left out of the next search";
    EXPECT_TRUE(b.Hinted(t[0]) && b.Hinted(t[3]));
    EXPECT_EQ(b.Hint(), (std::pair{t[4], t[5]}));
    EXPECT_EQ(b.Hint(), std::nullopt);
    // A marked tile matched with another partner: the hint partner keeps its mark.
    Board c = WithFaces(layout, {3, 3, 3, 3, 7, 7});
    const std::vector<int> u = c.Tiles();
    EXPECT_EQ(c.Hint(), (std::pair{u[0], u[1]}));
    ASSERT_TRUE(c.Match(u[0], u[2]));
    EXPECT_FALSE(c.Hinted(u[0]));
    EXPECT_TRUE(c.Hinted(u[1]));
    // GetPair and FindOnePair over any list.
    EXPECT_EQ(c.GetPair({u[4], u[1], u[5], u[3]}), (std::pair{u[4], u[5]}));
    EXPECT_EQ(c.FindOnePair({u[1], u[4], u[3]}), (std::vector<int>{u[1], u[3]}));
    EXPECT_EQ(c.FindOnePair({u[4], u[1]}), (std::vector<int>{u[4]}));
}

TEST(BoardModel, AShuffleDealsTheFacesLeftOnceWithTheBudgetLeft) {
    const BoardRules::Grid layout = Grid({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}, {0, 0, 12}, {0, 0, 16}, {0, 0, 20},
                                          {0, 4, 0}, {0, 4, 4}});
    // Board order faces 4 9 4 9 4 4 2 2: FindOnePair gives the list 4 9 4 2.
    Board b = WithFaces(layout, {4, 9, 4, 9, 4, 4, 2, 2});
    const std::vector<int> t = b.Tiles();
    ASSERT_TRUE(b.Match(t[6], t[7]));
    b.Tap(t[0]);
    b.Hint();
    const auto r = b.Shuffle();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->attempts.back().faces, (std::vector<int>{4, 9, 4}));
    EXPECT_EQ(r->attempts.back().tiles, 6);
    std::multiset<int> faces;
    for (int tile : b.Tiles()) faces.insert(b.Face(tile));
    EXPECT_EQ(faces, (std::multiset<int>{4, 4, 4, 4, 9, 9}));
    EXPECT_EQ(b.History(), (std::vector<std::vector<int>>{{t[6], t[7]}})) << "the selection goes, the pairs stay";
    for (int tile : b.Tiles()) EXPECT_FALSE(b.Hinted(tile));
    EXPECT_TRUE(b.ShuffleUsed());
    EXPECT_FALSE(b.Shuffle()) << "once per level start";
    b.Restart();
    EXPECT_FALSE(b.ShuffleUsed());

    // The budget is the level start's: a tower meets a dead end every time, and its shuffle spends only
    // the attempts the deal left.
    const BoardRules::Grid tower = Grid({{0, 5, 10}, {1, 5, 10}});
    Board spent(Seeded(2), kFaces);
    ASSERT_TRUE(spent.Start(tower).budgetSpent);
    SavedBoard::Record rec = spent.ToRecord(Define::GameMode::normal, 1, 1);
    rec.redealTimes = 3;
    auto restored = Board::FromRecord(rec, tower, Seeded(9), kFaces);
    ASSERT_TRUE(restored);
    const auto s = restored->Shuffle();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->attempts.size(), 3u);
    EXPECT_TRUE(s->budgetSpent);
    EXPECT_EQ(restored->RedealTimes(), 0);
}

TEST(BoardModel, ARecordRoundTripsAndOneThatDoesNotFitIsRefused) {
    const BoardRules::Grid layout = Grid({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}, {0, 0, 12}, {0, 0, 16}, {0, 0, 20}, {0, 0, 24}});
    Board b(Seeded(4), kFaces);
    b.Start(layout);
    const std::vector<int> t = b.Tiles();
    ASSERT_EQ(t.size(), 6u);
    auto pair = b.FindHint();
    ASSERT_TRUE(pair);
    b.Match(pair->first, pair->second);
    b.Hint();
    b.Tap(b.Tiles().back());
    b.Shuffle();
    b.Tap(b.Tiles().front());
    const SavedBoard::Record rec = b.ToRecord(Define::GameMode::daily, 2, 17);
    EXPECT_EQ(rec.kind, Define::GameMode::daily);
    EXPECT_EQ(rec.level, 17);
    std::string why;
    auto back = Board::FromRecord(rec, layout, Seeded(4), kFaces, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->Tiles(), b.Tiles());
    EXPECT_EQ(back->History(), b.History());
    EXPECT_EQ(back->RedealTimes(), b.RedealTimes());
    EXPECT_EQ(back->ShuffleUsed(), b.ShuffleUsed());
    for (int i = 0; i < b.Size(); ++i) {
        EXPECT_EQ(back->State(i), b.State(i)) << i;
        EXPECT_EQ(back->Face(i), b.Face(i)) << i;
        EXPECT_EQ(back->Hinted(i), b.Hinted(i)) << i;
        EXPECT_EQ(back->IsFree(i), b.IsFree(i)) << i;
    }
    EXPECT_EQ(back->ToRecord(Define::GameMode::daily, 2, 17).tiles.size(), rec.tiles.size());

    struct Case {
        const char* what;
        std::function<void(SavedBoard::Record&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"a place off the layout", [](SavedBoard::Record& r) { r.tiles[0].row = 9; }, "no tile of the layout"},
        {"a face an odd number of times", [](SavedBoard::Record& r) { r.tiles.back().face = 30; }, "times"},
        {"a pair of two faces", [](SavedBoard::Record& r) { r.history[0][1].face += 1; }, "two faces"},
        {"two tiles missing", [](SavedBoard::Record& r) { r.tiles.pop_back(); r.tiles.pop_back(); }, "missing"},
        {"a budget out of range", [](SavedBoard::Record& r) { r.redealTimes = 11; }, "budget"},
    };
    for (const Case& c : cases) {
        SavedBoard::Record spoilt = rec;
        c.spoil(spoilt);
        std::string reason;
        EXPECT_FALSE(Board::FromRecord(spoilt, layout, Seeded(4), kFaces, &reason)) << c.what;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
    }
}

TEST_F(Chapters, EveryLevelDealsEveryTileAndClearsByTheDealsPairs) {
    int layouts = 0, restarts = 0, odd = 0;
    auto check = [&](const char* kind, int chapter, int level) {
        const BoardRules::Grid layout = Layout(kind, chapter, level);
        ASSERT_FALSE(layout.empty()) << kind << " " << chapter << "/" << level;
        Board b(Seeded(chapter * 1000 + level), kFaces);
        Board::DealReport r = b.Start(layout);
        for (int tries = 0; r.budgetSpent && tries < 5; ++tries, ++restarts) r = b.Restart();
        ASSERT_FALSE(r.budgetSpent) << kind << " " << chapter << "/" << level;
        const Board::Attempt& last = r.attempts.back();
        ASSERT_TRUE(last.outcome == DealOutcome::Cleared || last.outcome == DealOutcome::OddTile)
            << kind << " " << chapter << "/" << level;
        if (last.outcome == DealOutcome::OddTile) ++odd;
        EXPECT_EQ(b.Size() % 2 == 1, last.outcome == DealOutcome::OddTile);
        EXPECT_EQ(static_cast<int>(last.pairs.size()) * 2, b.TilesLeft());
        std::map<int, int> faces;
        for (int t : b.Tiles()) ++faces[b.Face(t)];
        for (const auto& [face, count] : faces) ASSERT_EQ(count % 2, 0) << "face " << face;
        for (const auto& [x, y] : last.pairs) ASSERT_TRUE(b.Match(x, y)) << kind << " " << chapter << "/" << level;
        EXPECT_TRUE(b.Won());
        ++layouts;
    };
    for (int chapter = 1; chapter <= 20; ++chapter)
        for (int level = 1; level <= 60; ++level) check("normal", chapter, level);
    for (int chapter = 1; chapter <= 3; ++chapter)
        for (int level = 1; level <= 120; ++level) check("daily", chapter, level);
    EXPECT_EQ(layouts, 20 * 60 + 3 * 120);
    RecordProperty("restarts", restarts);
    RecordProperty("oddLayouts", odd);
}

// Redo takes back undos, last undone first, to the exact board; a match or the shuffle forgets them.
TEST_F(Chapters, RedoRestoresTheExactBoardAndANewMatchForgetsIt) {
    for (int chapter : {1, 9, 17}) {
        SCOPED_TRACE("chapter " + std::to_string(chapter));
        Board b(Seeded(chapter), kFaces);
        b.Start(Layout("normal", chapter, 30));
        std::vector<SavedBoard::Record> after;   // the board after each match
        for (int k = 0; k < 3; ++k) {
            const auto pair = b.FindHint();
            ASSERT_TRUE(pair);
            ASSERT_TRUE(b.Match(pair->first, pair->second));
            after.push_back(b.ToRecord(Define::GameMode::normal, chapter, 30));
        }
        EXPECT_FALSE(b.CanRedo());
        EXPECT_FALSE(b.Redo());
        b.Undo();
        b.Undo();
        // A selection does not stand in the way: the redo lets it go.
        b.Tap(b.FindHint()->first);
        ASSERT_TRUE(b.Redo());
        ExpectFreeAgreesWithMarking(b);
        // The same tiles with the same faces and marks (an undone pair came back at the end of the order).
        auto places = [](std::vector<SavedBoard::Tile> tiles) {
            std::vector<std::tuple<int, int, int, int, bool>> out;
            for (const auto& t : tiles) out.emplace_back(t.layer, t.row, t.col, t.face, t.hinted);
            std::sort(out.begin(), out.end());
            return out;
        };
        EXPECT_TRUE(places(b.ToRecord(Define::GameMode::normal, chapter, 30).tiles) == places(after[1].tiles));
        EXPECT_EQ(b.ToRecord(Define::GameMode::normal, chapter, 30).history, after[1].history);
        ASSERT_TRUE(b.Redo());
        EXPECT_EQ(b.ToRecord(Define::GameMode::normal, chapter, 30).history, after[2].history);
        EXPECT_FALSE(b.CanRedo());
        // An undo, then a different match: there is nothing to redo any more.
        b.Undo();
        ASSERT_TRUE(b.CanRedo());
        const auto pair = b.FindHint();
        ASSERT_TRUE(pair);
        ASSERT_TRUE(b.Match(pair->first, pair->second));
        EXPECT_FALSE(b.CanRedo());
        // The shuffle moves the faces: an undo before it is forgotten too.
        b.Undo();
        ASSERT_TRUE(b.Shuffle());
        EXPECT_FALSE(b.CanRedo());
    }
}

TEST_F(Chapters, UndoAndTheFreeTileRuleAgreeThroughRandomPlay) {
    std::mt19937 pick(12);
    std::vector<std::tuple<const char*, int, int>> boards;
    for (int chapter = 1; chapter <= 20; ++chapter) boards.push_back({"normal", chapter, 1 + (chapter * 7) % 60});
    for (int chapter = 1; chapter <= 3; ++chapter) boards.push_back({"daily", chapter, 120});
    for (const auto& [kind, chapter, level] : boards) {
        Board b(Seeded(chapter * 100 + level), kFaces);
        b.Start(Layout(kind, chapter, level));
        for (int step = 0; step < 400 && !b.Won(); ++step) {
            const std::vector<int> before = b.Tiles();
            if (pick() % 4 == 0) {
                const Board::UndoResult u = b.Undo();
                for (int t : u.blocked) ASSERT_FALSE(b.IsFree(t));
            } else if (auto pair = b.FindHint()) {
                const std::map<int, bool> wasFree = MarkedFree(b);
                const auto m = b.Match(pair->first, pair->second);
                ASSERT_TRUE(m);
                // Exactly the tiles that changed from blocked to free are reported.
                std::vector<int> freed;
                for (int t : b.Tiles())
                    if (!wasFree.at(t) && b.IsFree(t)) freed.push_back(t);
                ASSERT_EQ(m->freed, freed);
            } else if (pick() % 2 == 0 && b.CanRedo()) {
                ASSERT_TRUE(b.Redo());
            } else {
                b.Undo();
            }
            ExpectFreeAgreesWithMarking(b);
        }
        // Everything undone: the board is the dealt one again, tile for tile.
        while (b.Undo().changed()) ExpectFreeAgreesWithMarking(b);
        std::vector<int> sorted = b.Tiles();
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < b.Size(); ++i) ASSERT_EQ(sorted[i], i);
    }
}

// The game screen deals the same faces as the model for a seed, over the same engine stream, and its
// log tells the same attempts.
TEST(BoardModelAgainstGame, ASeededDealGivesTheGameScreensFacesAndLogLines) {
    GameHarness game;
    game.Play(Define::GameMode::normal, 1, 1);
    UIGame& g = game.game();
    const int faceCount = static_cast<int>(g.uiMjList.front()->mMahjongSuitList.size());
    ASSERT_GE(faceCount, 2);
    struct Case {
        std::string what;
        BoardRules::Grid layout;
        std::uint64_t seed;
    };
    std::vector<Case> cases;
    for (auto [chapter, level] : std::vector<std::pair<int, int>>{{1, 1}, {9, 33}, {20, 60}, {13, 7}})
        cases.push_back({"chapter " + std::to_string(chapter) + " level " + std::to_string(level),
                         DataLevelCsv::Instance()->GetLevelData("normal", chapter, level),
                         static_cast<std::uint64_t>(100 + chapter * 60 + level)});
    // A tower and loose tiles meet dead ends now and then; seven loose tiles leave one over.
    for (std::uint64_t seed = 0; seed < 8; ++seed)
        cases.push_back({"tower, seed " + std::to_string(seed), Grid({{0, 5, 10}, {1, 5, 10}, {0, 1, 2}, {0, 10, 24}}), seed});
    cases.push_back({"seven", Grid({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}, {0, 0, 12}, {0, 0, 16}, {0, 0, 20}, {0, 0, 24}}), 3});
    bool redealt = false;
    for (const Case& c : cases) {
        engine::Random::Seed(c.seed);
        g.RecycleAllMj();
        g.mTotalLayers = 0;
        engine::LogCapture log;
        g.CreatBoard(c.layout);
        std::map<std::tuple<int, int, int>, int> shown;
        for (UIMahjong* mj : g.uiMjList) shown[{mj->mLayer(), mj->mRowindex(), mj->mColumnindex()}] = mj->mSuit();

        engine::Random::Seed(c.seed);
        Board b([](int max) { return engine::Random::Range(0, max); }, faceCount);
        const Board::DealReport report = b.Start(c.layout);
        std::map<std::tuple<int, int, int>, int> model;
        for (int t : b.Tiles()) model[{b.Place(t).layer, b.Place(t).row, b.Place(t).column}] = b.Face(t);
        EXPECT_EQ(model, shown) << c.what;
        EXPECT_EQ(b.RedealTimes(), g.redealTimes) << c.what;
        EXPECT_EQ(report.LogLines(), DealLines(log)) << c.what;
        redealt = redealt || report.attempts.size() > 1;
    }
    EXPECT_TRUE(redealt) << "no case met a dead end";
    game.Settle();
}

// A tower spends the budget: the game restarts the level, and both tell it the same way.
TEST(BoardModelAgainstGame, ASpentBudgetLogsTheRestartAsTheGameDoes) {
    GameHarness game;
    game.Play(Define::GameMode::normal, 1, 1);
    UIGame& g = game.game();
    const BoardRules::Grid tower = Grid({{0, 5, 10}, {1, 5, 10}});
    g.RecycleAllMj();
    g.mTotalLayers = 0;
    engine::LogCapture log;
    g.CreatBoard(tower);
    const std::vector<std::string> shown = DealLines(log);
    Board b(Seeded(1), 0);
    const Board::DealReport report = b.Start(tower);
    ASSERT_TRUE(report.budgetSpent);
    EXPECT_EQ(report.LogLines(), shown);
    game.Settle();
}

// The shuffle of the game screen and the model's: the same faces in the same places for a seed.
TEST(BoardModelAgainstGame, AShuffleDealsTheGameScreensFaces) {
    GameHarness game;
    game.Play(Define::GameMode::normal, 1, 1);
    UIGame& g = game.game();
    const int faceCount = static_cast<int>(g.uiMjList.front()->mMahjongSuitList.size());
    const BoardRules::Grid layout = DataLevelCsv::Instance()->GetLevelData("normal", 20, 60);
    engine::Random::Seed(5);
    g.RecycleAllMj();
    g.mTotalLayers = 0;
    g.CreatBoard(layout);
    game.Settle();
    engine::Random::Seed(5);
    Board b([](int max) { return engine::Random::Range(0, max); }, faceCount);
    b.Start(layout);
    // A few matches first, so that the shuffle deals a board with a history.
    for (int k = 0; k < 3; ++k) {
        auto pair = b.FindHint();
        ASSERT_TRUE(pair);
        for (int t : {pair->first, pair->second}) game.TapTile(b.Place(t).layer, b.Place(t).row, b.Place(t).column);
        ASSERT_TRUE(b.Match(pair->first, pair->second));
    }
    game.Settle();
    engine::Random::Seed(77);
    g.ReDealMj();
    game.Settle();
    engine::Random::Seed(77);
    ASSERT_TRUE(b.Shuffle());
    std::map<std::tuple<int, int, int>, int> shown, model;
    for (UIMahjong* mj : g.uiMjList) shown[{mj->mLayer(), mj->mRowindex(), mj->mColumnindex()}] = mj->mSuit();
    for (int t : b.Tiles()) model[{b.Place(t).layer, b.Place(t).row, b.Place(t).column}] = b.Face(t);
    EXPECT_EQ(shown.size(), 138u);
    EXPECT_EQ(model, shown);
    EXPECT_EQ(b.RedealTimes(), g.redealTimes);
}

TEST(BoardSolver, ClearsABoardWithATrapAndGivesUpOnOneThatCannotBeCleared) {
    // Two loose tiles and a tower, all of one face: taking the loose pair strands the tower.
    const BoardRules::Grid trap = Grid({{0, 1, 2}, {0, 1, 8}, {0, 5, 10}, {1, 5, 10}});
    Board b = WithFaces(trap, {1, 1, 1, 1});
    const BoardSolver::Result r = BoardSolver::Solve(b);
    ASSERT_TRUE(r.cleared);
    EXPECT_TRUE(b.Won());
    ASSERT_EQ(r.moves.size(), 2u);
    EXPECT_EQ(b.History().size(), 2u);

    // A tower of two: no free pair, ever.
    const BoardRules::Grid tower = Grid({{0, 5, 10}, {1, 5, 10}});
    Board t(Seeded(1), kFaces);
    t.Start(tower);
    const BoardSolver::Result none = BoardSolver::Solve(t);
    EXPECT_FALSE(none.cleared);
    EXPECT_EQ(none.deadEnds, 1);
    EXPECT_EQ(t.TilesLeft(), 2);
    EXPECT_TRUE(t.History().empty());
}

// The solver plays the model alone: every level of every chapter is cleared from a seeded deal, using
// the shuffle and then a restart only when the search gives up, as the autoplay does.
TEST_F(Chapters, TheSolverClearsEveryLevel) {
    int cleared = 0, shuffles = 0, restarts = 0;
    long undos = 0;
    auto play = [&](const char* kind, int chapter, int level) {
        Board b(Seeded(7 * chapter + 1000 * level), kFaces);
        b.Start(Layout(kind, chapter, level));
        const int tiles = b.TilesLeft();
        for (int round = 0; round < 6; ++round) {
            const BoardSolver::Result r = BoardSolver::Solve(b);
            undos += r.undos;
            if (r.cleared) {
                EXPECT_TRUE(b.Won());
                EXPECT_EQ(static_cast<int>(r.moves.size()) * 2, tiles) << "every move a pair";
                ++cleared;
                return;
            }
            if (!b.ShuffleUsed()) {
                b.Shuffle();
                ++shuffles;
            } else {
                b.Restart();
                ++restarts;
            }
        }
        ADD_FAILURE() << kind << " " << chapter << "/" << level << " not cleared";
    };
    for (int chapter = 1; chapter <= 20; ++chapter)
        for (int level = 1; level <= 60; ++level) play("normal", chapter, level);
    for (int chapter = 1; chapter <= 3; ++chapter)
        for (int level = 1; level <= 120; ++level) play("daily", chapter, level);
    EXPECT_EQ(cleared, 20 * 60 + 3 * 120);
    RecordProperty("shuffles", shuffles);
    RecordProperty("restarts", restarts);
    RecordProperty("undos", static_cast<int>(undos));
}
