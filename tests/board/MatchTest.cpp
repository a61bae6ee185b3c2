// Selection, matching, the flight's timeline, undo and its mended cases.
#include <gtest/gtest.h>

#include "controller/UIControl.h"
#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "engine/core/Time.h"
#include "support/GameHarness.h"

namespace {
constexpr double kFrame = 1.0 / 60;
constexpr float kFlight = 0.5f;   // the tile template's path tween

// A row of four (A B C D, faces 5 6 6 5) and a loose pair (E F, faces 7 7) below it.
struct MatchTest : ::testing::Test {
    GameHarness game;
    UIMahjong *A, *B, *C, *D, *E, *F;
    void SetUp() override {
        game.Play(Define::GameMode::normal, 1, 1);
        // Creation order: the row right to left, then the lower row right to left.
        game.SetBoard({{0, 4, 2}, {0, 4, 4}, {0, 4, 6}, {0, 4, 8}, {0, 10, 2}, {0, 10, 6}}, {5, 6, 6, 5, 7, 7});
        A = game.Tile(0, 4, 2);
        B = game.Tile(0, 4, 4);
        C = game.Tile(0, 4, 6);
        D = game.Tile(0, 4, 8);
        E = game.Tile(0, 10, 2);
        F = game.Tile(0, 10, 6);
    }
    UIGame& board() { return game.game(); }
    bool OnBoard(UIMahjong* mj) {
        auto& list = board().uiMjList;
        return std::find(list.begin(), list.end(), mj) != list.end();
    }
    void RunUntil(double time) {
        while (engine::Time::time() + 1e-9 < time) game.Step();
    }
    bool Blue(UIMahjong* mj) { return mj->color().r < 0.5f && mj->color().b == 1.f; }
};
}  // namespace

TEST_F(MatchTest, TapsSelectMoveTheSelectionAndMatch) {
    game.TapTile(A);
    EXPECT_EQ(board().Selected(), A);
    EXPECT_TRUE(Blue(A));
    game.TapTile(A);   // again, in a window: let go (the phone's keep it: TileClickFlow)
    EXPECT_EQ(board().Selected(), nullptr);
    EXPECT_FALSE(Blue(A));
    EXPECT_TRUE(board().mjPairList.empty());
    game.TapTile(A);
    game.TapTile(E);   // another face: the selection moves
    EXPECT_EQ(board().Selected(), E);
    EXPECT_FALSE(Blue(A));
    game.TapTile(F);
    EXPECT_EQ(board().mjPairList.back(), (UIGame::MjList{E, F}));
    EXPECT_FALSE(OnBoard(E));
    EXPECT_TRUE(E->isMoving && F->isMoving);
}

TEST_F(MatchTest, TheFlightKeepsItsTimeline) {
    game.TapTile(A);
    const size_t sounds = GameHarness::Played("match");
    D->Onclick();
    const double t0 = engine::Time::time();
    // At once: the pair is off the board and the tiles between are free; taps go on during the flight.
    EXPECT_FALSE(OnBoard(A));
    EXPECT_FALSE(OnBoard(D));
    EXPECT_TRUE(B->mCanMatch());
    EXPECT_TRUE(C->mCanMatch());
    EXPECT_TRUE(board().mTopAnim->isPlaying() && board().mTopAnim->forward());
    // The left tile rises left, the right one right, and they meet 110 above the middle.
    EXPECT_EQ(A->gameObject()->parent(), board().mPairLocation[0].get());
    EXPECT_EQ(D->gameObject()->parent(), board().mPairLocation[1].get());
    EXPECT_FLOAT_EQ(A->mAni->through.x, A->mAni->from.x - 84.f);
    EXPECT_FLOAT_EQ(D->mAni->through.x, D->mAni->from.x + 84.f);
    EXPECT_FLOAT_EQ(A->mAni->to.x, D->mAni->to.x);
    EXPECT_FLOAT_EQ(A->mAni->to.y, (A->mAni->from.y + D->mAni->from.y) * 0.5f + 110.f);
    game.TapTile(B);
    EXPECT_EQ(board().Selected(), B);

    RunUntil(t0 + kFlight - kFrame);
    EXPECT_FALSE(A->mParticalSpark->activeSelf());
    EXPECT_TRUE(A->mParticalFollow->activeSelf());
    RunUntil(t0 + kFlight + kFrame);
    EXPECT_TRUE(A->mParticalSpark->activeSelf());   // the spark is the left tile's
    EXPECT_FALSE(D->mParticalSpark->activeSelf());
    EXPECT_FALSE(A->mParticalFollow->activeSelf());
    RunUntil(t0 + 0.7 - kFrame);
    EXPECT_EQ(GameHarness::Played("match"), sounds);
    RunUntil(t0 + 0.7 + kFrame);
    EXPECT_EQ(GameHarness::Played("match"), sounds + 1);
    RunUntil(t0 + kFlight + 0.6 + 2 * kFrame);
    EXPECT_FALSE(A->mParticalSpark->activeSelf());
    EXPECT_TRUE(board().mTopAnim->forward());
    RunUntil(t0 + kFlight + 0.9 + 3 * kFrame);
    EXPECT_FALSE(board().mTopAnim->forward());   // the end of the match lowers the top bar
}

TEST_F(MatchTest, ALaterPairLeavesTheBarToItsOwnEnd) {
    game.TapTile(A);
    D->Onclick();
    const double t0 = engine::Time::time();
    RunUntil(t0 + 0.2);
    game.TapTile(E);
    F->Onclick();
    RunUntil(t0 + kFlight + 0.9 + 3 * kFrame);
    EXPECT_TRUE(board().mTopAnim->forward());   // the first end of match left it up
    RunUntil(t0 + 0.2 + kFlight + 0.9 + 4 * kFrame);
    EXPECT_FALSE(board().mTopAnim->forward());
}

TEST_F(MatchTest, UndoReturnsTheLatestPairFirstAndItCanBeMatchedAgain) {
    game.TapTile(A);
    game.TapTile(D);
    game.TapTile(E);
    game.TapTile(F);
    game.Advance(2);
    board().BackStep();
    EXPECT_EQ(board().mjPairList.size(), 1u);
    EXPECT_TRUE(OnBoard(E) && OnBoard(F));
    EXPECT_EQ(board().uiMjList.back(), F);   // appended, a then b
    EXPECT_EQ(E->gameObject()->parent(), board().mLayer[0].get());
    game.Advance(1);
    EXPECT_FLOAT_EQ(E->gameObject()->transform.anchoredPosition.x, 36.f * 2);
    EXPECT_FLOAT_EQ(E->gameObject()->transform.anchoredPosition.y, -54.f * 10);
    board().BackStep();
    EXPECT_TRUE(board().mjPairList.empty());
    EXPECT_TRUE(OnBoard(A) && OnBoard(D));
    EXPECT_FALSE(B->mCanMatch());   // blocked again
    board().BackStep();             // nothing left to undo
    EXPECT_EQ(board().uiMjList.size(), 6u);
    game.TapTile(D);
    game.TapTile(A);
    EXPECT_EQ(board().mjPairList.back(), (UIGame::MjList{D, A}));
}

TEST_F(MatchTest, UndoWithATileSelectedLetsItGoThenUndoesThePair) {
    game.TapTile(A);
    game.TapTile(D);
    game.Advance(2);
    game.TapTile(B);   // B is free since the match; now it is selected
    ASSERT_EQ(board().Selected(), B);
    board().BackStep();
    // A and D are back, so B is covered on both sides again: it must not stay selected and takeable.
    EXPECT_EQ(board().Selected(), nullptr);
    EXPECT_TRUE(board().mjPairList.empty());
    EXPECT_FALSE(B->mCanMatch());
    EXPECT_FALSE(Blue(B));
    game.TapTile(B);
    EXPECT_EQ(board().Selected(), nullptr);

    game.TapTile(E);   // a selection alone: it is only let go
    board().BackStep();
    EXPECT_TRUE(board().mjPairList.empty());
    EXPECT_FALSE(Blue(E));
    EXPECT_EQ(board().uiMjList.size(), 6u);
}

// A board cleared is a won level: an undo during the last pair's flight, or while its end of match
// waits, takes nothing back, and the win comes once.
TEST(MatchEndTest, UndoDuringTheLastFlightTakesNothingBackAndTheWinComesOnce) {
    for (double when : {0.2, 1.2}) {
        SCOPED_TRACE(when);
        GameHarness game;
        game.Play(Define::GameMode::normal, 1, 1);
        game.SetBoard({{0, 4, 2}, {0, 4, 8}}, {3, 3});
        UIGame& board = game.game();
        UIMahjong* a = game.Tile(0, 4, 2);
        UIMahjong* b = game.Tile(0, 4, 8);
        game.TapTile(a);
        game.TapTile(b);
        game.Advance(when);
        board.BackStep();
        EXPECT_TRUE(board.uiMjList.empty());
        EXPECT_EQ(board.mjPairList.size(), 1u);
        game.Advance(2);
        EXPECT_TRUE(board.mWin);
        EXPECT_EQ(game.analytics().Of("finishLevel").size(), 1u);
        game.Advance(2);
        EXPECT_EQ(game.analytics().Of("finishLevel").size(), 1u);
    }
}

TEST(MatchEndTest, TheLastPairWinsAfterItsEndOfMatch) {
    GameHarness game;
    game.Play(Define::GameMode::normal, 1, 3);
    game.SetBoard({{0, 4, 2}, {0, 4, 8}}, {3, 3});
    UIGame& board = game.game();
    game.TapTile(0, 4, 2);
    game.Tile(0, 4, 8)->Onclick();
    const double t0 = engine::Time::time();
    while (!board.mWin && engine::Time::time() < t0 + 3) game.Step();
    EXPECT_NEAR(engine::Time::time() - t0, kFlight + 0.9, 3 * kFrame);
}
