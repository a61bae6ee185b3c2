// Dealing faces: the small boards where the backward deal's passes, dead ends and budget show.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "DealLog.h"
#include "controller/UIControl.h"
#include "board/Board.h"
#include "board/BoardRules.h"
#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "data/DataLevelCsv.h"
#include "data/DataStatistics.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "support/GameHarness.h"
#include "support/TestEnvironment.h"

namespace {
constexpr Define::GameMode kNormal = Define::GameMode::normal;

struct DealTest : ::testing::Test {
    GameHarness game;
    void SetUp() override { game.Play(kNormal, 1, 1); }
    UIGame& board() { return game.game(); }
};
}  // namespace

TEST_F(DealTest, TwoTilesSideBySideAreOnePassAndPairZero) {
    engine::LogCapture log;
    game.SetBoard({{0, 2, 4}, {0, 2, 6}});
    EXPECT_EQ(DealLines(log), (std::vector<std::string>{"looptimes = 1", "suit = 0", "mjlist.Count == 0 ---> mjlist.Count = 0"}));
    for (UIMahjong* mj : board().uiMjList) EXPECT_EQ(mj->mSuit(), 0);
}

TEST_F(DealTest, FourInARowDealsTheEndsFirstThenTheMiddle) {
    engine::LogCapture log;
    game.SetBoard({{0, 4, 2}, {0, 4, 4}, {0, 4, 6}, {0, 4, 8}});
    EXPECT_EQ(game.Tile(0, 4, 2)->mSuit(), 0);
    EXPECT_EQ(game.Tile(0, 4, 8)->mSuit(), 0);
    EXPECT_EQ(game.Tile(0, 4, 4)->mSuit(), 1);
    EXPECT_EQ(game.Tile(0, 4, 6)->mSuit(), 1);
    EXPECT_EQ(DealLines(log), (std::vector<std::string>{"looptimes = 2", "suit = 0", "suit = 1",
                                                        "mjlist.Count == 0 ---> mjlist.Count = 0"}));
}

TEST_F(DealTest, ATowerMeetsADeadEndEveryTimeAndTheTenthRestartsTheLevel) {
    const int gamesBefore = DataStatistics::Instance()->playTimes();
    engine::LogCapture log;
    game.analytics().calls.clear();
    UIGame& g = board();
    g.RecycleAllMj();
    g.mTotalLayers = 0;
    g.CreatBoard(GameHarness::Grid({{0, 5, 10}, {1, 5, 10}}));
    EXPECT_EQ(log.Count("Dead Way!!!"), 10u);
    EXPECT_EQ(log.Count("ReDealMahjong!"), 9u);
    EXPECT_EQ(log.Count("ReStartGame!"), 1u);
    // Every attempt ends with the slide-in, the restart's too.
    EXPECT_EQ(log.Count("mjlist.Count != 0 ---> mjlist.Count = 2"), 10u);
    EXPECT_EQ(g.redealTimes, 0);
    EXPECT_EQ(game.analytics().Of("failLevel"), (std::vector<platform::RecordingAnalytics::Call>{{"failLevel", "", "1"}}));

    // The slides asked for by the failed attempts never play: the layers stay out until the restarted
    // level (the real level 1) is dealt and slides in a second after that.
    auto layer0 = g.mBoardLayer[0]->GetComponent<engine::TweenPosition>();
    game.Advance(0.55);   // the restart's hide has run; StartNewGame dealt the level again
    EXPECT_EQ(DataStatistics::Instance()->playTimes(), gamesBefore + 1);
    EXPECT_EQ(g.redealTimes, UIGame::kDealAttempts - static_cast<int>(log.Count("Dead Way!!!") - 10));
    EXPECT_GT(g.uiMjList.size(), 2u);
    game.Advance(0.55);   // a little over a second after the dead ends, where a stale slide would have started
    EXPECT_FALSE(layer0->isPlaying());
    EXPECT_EQ(layer0->factor(), 0.f);
    game.Settle();
    EXPECT_EQ(layer0->factor(), 1.f);
}

TEST_F(DealTest, ATowerWithTwoLooseTilesSometimesDealsAgain) {
    int redealt = 0;
    const int runs = 30;
    for (int seed = 0; seed < runs; ++seed) {
        engine::Random::Seed(seed);
        engine::LogCapture log;
        game.SetBoard({{0, 5, 10}, {1, 5, 10}, {0, 1, 2}, {0, 10, 24}});
        if (log.Contains("ReDealMahjong!")) ++redealt;
        // Whatever happened, the board ends dealt in two pairs.
        std::map<int, int> faces;
        for (UIMahjong* mj : board().uiMjList) ++faces[mj->mSuit()];
        EXPECT_EQ(faces, (std::map<int, int>{{0, 2}, {1, 2}}));
    }
    // One pass of three free tiles takes the loose pair one time in three.
    EXPECT_GT(redealt, 2);
    EXPECT_LT(redealt, 20);
}

TEST_F(DealTest, AShuffleFaceListIsUsedPairByPairInDealOrder) {
    // Faces 4 9 4 9 4 4 in board order give the face list 4 9 4.
    game.SetBoard({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}, {0, 0, 12}, {0, 0, 16}, {0, 0, 20}}, {4, 9, 4, 9, 4, 4});
    engine::LogCapture log;
    UIGame& g = board();
    g.ReDealMj();
    game.Settle();
    EXPECT_TRUE(log.Contains("restmjlist.Count = 6suitlist.Count = 3"));
    EXPECT_EQ(DealLines(log), (std::vector<std::string>{"looptimes = 3", "suit = 4", "suit = 9", "suit = 4",
                                                        "mjlist.Count == 0 ---> mjlist.Count = 0"}));
    std::map<int, int> faces;
    for (UIMahjong* mj : g.uiMjList) ++faces[mj->mSuit()];
    EXPECT_EQ(faces, (std::map<int, int>{{4, 4}, {9, 2}}));
}

TEST_F(DealTest, AnOddTileLeavesTheBoardWithoutAFace) {
    struct Case {
        const char* name;
        std::initializer_list<TilePos> tiles;
        TilePos odd;   // the tile the deal leaves over, when the draws cannot change it
        bool knownOdd = true;
    };
    const Case cases[] = {
        // The ends are dealt in the one pass three tiles get; the middle is left.
        {"three in a row", {{0, 4, 2}, {0, 4, 4}, {0, 4, 6}}, {0, 4, 4}},
        {"five in a row", {{0, 4, 2}, {0, 4, 4}, {0, 4, 6}, {0, 4, 8}, {0, 4, 10}}, {0, 4, 6}},
        // Seven loose tiles: two pairs, then one, then a pass with one free tile and nothing under it.
        {"seven loose", {{0, 0, 0}, {0, 0, 4}, {0, 0, 8}, {0, 0, 12}, {0, 0, 16}, {0, 0, 20}, {0, 0, 24}}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        game.SetBoard(c.tiles);
        UIGame& g = board();
        ASSERT_EQ(g.uiMjList.size(), c.tiles.size() - 1);
        // Every tile left has a partner of its face: the board can be won.
        std::map<int, int> faces;
        for (UIMahjong* mj : g.uiMjList) ++faces[mj->mSuit()];
        for (auto [face, count] : faces) EXPECT_EQ(count % 2, 0) << "face " << face;
        if (c.knownOdd) {
            EXPECT_EQ(g.TileAt(c.odd.layer, c.odd.row, c.odd.column), nullptr);
        }
        // Its object is gone with the frame's end, not merely off the list.
        size_t objects = 0;
        for (int layer = 0; layer < UIGame::kLayers; ++layer)
            for (const auto& child : g.mLayer[layer]->children())
                if (child->GetComponent<UIMahjong>()) ++objects;
        EXPECT_EQ(objects, g.uiMjList.size());
        EXPECT_EQ(DealLines(log).back(), "mjlist.Count != 0 ---> mjlist.Count = 1");
    }
    // The board of three is then won with its one pair.
    game.SetBoard({{0, 4, 2}, {0, 4, 4}, {0, 4, 6}});
    game.TapTile(0, 4, 2);
    game.TapTile(0, 4, 6);
    game.Advance(3);
    EXPECT_TRUE(board().mWin);
}

TEST(DealModel, AFullBoardDealsPairsZeroToSeventyOneWithTheSharedRules) {
    // Level 60 of chapter 17 is a full 144-tile board.
    TestEnvironment env;
    DataLevelCsv::Instance()->InitAll();
    ASSERT_EQ(DataLevelCsv::Instance()->normalLevelData.size(), 20u) << "the shipped chapters are missing";
    const BoardRules::Grid layout = DataLevelCsv::Instance()->GetLevelData("normal", 17, 60);
    const std::vector<TilePos> positions = BoardRules::BuildTiles(layout);
    ASSERT_EQ(positions.size(), 144u);
    // With 36 faces, pair k shows face k folded into them.
    constexpr int kFaces = 36;
    auto random = [](int max) { return engine::Random::Range(0, max); };
    engine::Random::Seed(77);
    Board board(random, kFaces);
    const Board::DealReport report = board.Start(layout);
    engine::Random::Seed(77);
    int budget = Board::kDealAttempts;
    // The model repeats a dead end at once; the rules' Deal does the same with the same draws.
    const DealResult expected = BoardRules::Deal(positions, budget, random);
    ASSERT_EQ(expected.last.outcome, DealOutcome::Cleared);
    ASSERT_EQ(report.attempts.back().pairs.size(), 72u);
    EXPECT_EQ(board.RedealTimes(), budget);
    for (int k = 0; k < 72; ++k) {
        const auto [a, b] = expected.last.pairs[k];
        EXPECT_EQ(report.attempts.back().pairs[k], (std::pair{a, b})) << "pair " << k;
        EXPECT_EQ(report.attempts.back().faces[k], k);
        const int face = k > kFaces - 1 ? k % (kFaces - 1) : k;
        EXPECT_EQ(board.Face(a), face) << "pair " << k;
        EXPECT_EQ(board.Face(b), face) << "pair " << k;
    }
}
