// The tile: faces of the theme, its colours, what a tap does, the wobble; the pool and the drag router.
#include <gtest/gtest.h>

#include "controller/UIControl.h"
#include "board/DragEventController.h"
#include "board/MjPool.h"
#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "data/DataGameUser.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/Widgets.h"
#include "support/GameHarness.h"
#include "support/TestEnvironment.h"

namespace {
// The fixture builds a new GameHarness for each test and puts level 1 of the normal mode in play
// before the body runs; tests that need a known layout replace it with SetBoard. Played is a
// static count with no tie to this game object, so tests read Pickups() before a tap and compare
// the difference.
struct TileViewTest : ::testing::Test {
    GameHarness game;
    void SetUp() override { game.Play(Define::GameMode::normal, 1, 1); }
    UIGame& board() { return game.game(); }
    size_t Pickups() const { return GameHarness::Played("pickup"); }
};

// Channels run from 0 to 1, so callers divide 8-bit values by 255. Alpha is held at 1 in every
// call: a tint may change a tile's colour but not make it see-through.
void ExpectColor(engine::Color c, float r, float g, float b) {
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, 1.f);
}
}  // namespace

TEST_F(TileViewTest, FacesAreTheThemeWithoutTheBlankAndHighNumbersFold) {
    UIMahjong* mj = board().uiMjList.front();
    const auto set = engine::SpriteCache::GetSet("mj01");
    ASSERT_EQ(set.size(), 37u);
    ASSERT_EQ(mj->mMahjongSuitList.size(), 36u);
    for (const auto& face : mj->mMahjongSuitList) EXPECT_NE(face->name(), "g_bg_medium");
    // Numbers 0 to 35 stand for themselves. Higher ones fold by 35, not by the 36 faces: 36 gives
    // 1, 70 gives 0 and 71 gives 1. The pair {35, 35} guards the edge, where a plain remainder
    // would give 0.
    const std::vector<std::pair<int, int>> folds = {{0, 0}, {35, 35}, {36, 1}, {70, 0}, {71, 1}};
    for (auto [number, shown] : folds) {
        mj->SetMjSuit(number);
        EXPECT_EQ(mj->mSuit(), shown) << number;
        EXPECT_EQ(mj->mImage->sprite, mj->mMahjongSuitList[shown]) << number;
    }
}

TEST_F(TileViewTest, ABadThemeOrATooSmallSetFallsBackToThemeOne) {
    UIMahjong* mj = board().uiMjList.front();
    {
        engine::LogCapture log;
        // Written straight into the record, so no setter stands between the bad number and
        // ChangeNewTheme.
        DataGameUser::Instance()->GetDataGameUser().Theme = 7;   // as a damaged record might hold
        mj->ChangeNewTheme();
        EXPECT_EQ(mj->mTheme, 1);
        EXPECT_EQ(mj->mMahjongSuitList.size(), 36u);
        EXPECT_TRUE(log.Contains("no tile theme 7"));
    }
    {
        engine::LogCapture log;
        DataGameUser::Instance()->GetDataGameUser().Theme = 2;
        // Theme 2 is a known number, so this reaches the other reason to fall back: its set is
        // found but holds a single face, and the log line tells that count.
        engine::SpriteCache::RegisterSet("mj02", {engine::SpriteCache::GetSet("mj01").front()});
        mj->ChangeNewTheme();
        EXPECT_EQ(mj->mTheme, 1);
        EXPECT_EQ(mj->mMahjongSuitList.size(), 36u);
        EXPECT_TRUE(log.Contains("theme 2 has 1 faces"));
        // The cache is static and outlives this test's game. Without the clearing, a later test in
        // the same process could find the one-face set under mj02.
        engine::SpriteCache::Clear();
    }
}

TEST_F(TileViewTest, ColoursOfFreeBlockedSelectedAndHinted) {
    UIMahjong* mj = board().uiMjList.front();
    // The mask does two things at once, it greys the tile and makes it unmatchable; ResetColorMask
    // below has to undo both.
    mj->SetBlackMask();
    ExpectColor(mj->color(), 135.f / 255, 135.f / 255, 135.f / 255);
    EXPECT_FALSE(mj->mCanMatch());
    mj->SetColorMask(0);
    ExpectColor(mj->color(), 60.f / 255, 160.f / 255, 1);
    mj->ResetColorMask();
    ExpectColor(mj->color(), 1, 1, 1);
    EXPECT_TRUE(mj->mCanMatch());
    // A hinted tile follows the controller's pulse every late frame: in a window in a warm amber, far
    // from the selection's light blue, whose tint a selected hinted tile keeps.
    mj->set_mTip(true);
    for (int i = 0; i < 30; ++i) {
        game.Step();
        // Read after the step, so it is the value the tile has just used. At 0 the tint is (255,
        // 205, 110); at -50 it is (255, 175, 60), as green moves by only 0.6 of the pulse.
        const float a = game.control().mAlpha;
        ExpectColor(mj->color(), 1, (205 + a * 0.6f) / 255, (110 + a) / 255);
    }
    mj->SetColorMask(0);
    game.Step();
    // mTip is still set here, so this shows that the selection wins over the hint for as long as
    // it lasts.
    ExpectColor(mj->color(), 60.f / 255, 160.f / 255, 1);
    mj->ResetColorMask();
    game.Step();
    EXPECT_FLOAT_EQ(mj->color().r, 1.f) << "let go, the tile is hinted again";
    // Amber keeps blue near 110/255, about 0.43, or lower, while the selection has it at 1, so one
    // half tells the two apart without knowing the pulse.
    EXPECT_LT(mj->color().b, 0.5f);
}

// The simulated phone keeps its hint: the selection's blue, deepened by the pulse.
TEST(TileViewPhoneTest, AHintedTilePulsesInThePhonesBlue) {
    platform::DeviceOptions phone;
    phone.name = "android-sim";
    GameHarness game(phone);
    game.Play(Define::GameMode::normal, 1, 1);
    UIMahjong* mj = game.game().uiMjList.front();
    mj->set_mTip(true);
    for (int i = 0; i < 30; ++i) {
        game.Step();
        const float a = game.control().mAlpha;
        // Blue stays full and the pulse lowers the other two: at 0 the tint is (60, 160, 255), the
        // selection's own, and at -50 it is (10, 110, 255).
        ExpectColor(mj->color(), (60 + a) / 255, (160 + a) / 255, 1);
    }
}

TEST_F(TileViewTest, ABlockedTileWobblesItselfAndItsBlockers) {
    // A loose tile far away makes the count even, so the deal leaves the three in place.
    game.SetBoard({{0, 6, 4}, {0, 6, 6}, {0, 6, 8}, {0, 12, 30}}, {0, 1, 0, 1});
    UIMahjong* middle = game.Tile(0, 6, 6);
    // The neighbours at 4 and 8 close in the tile at 6. Were it free, the tap below would select
    // it and there would be no wobble to look at.
    ASSERT_FALSE(middle->mCanMatch());
    const size_t pickups = Pickups();
    middle->Onclick();
    // A blocked tap still sounds, though it selects nothing.
    EXPECT_EQ(Pickups(), pickups + 1);
    EXPECT_EQ(board().Selected(), nullptr);
    for (UIMahjong* p : {game.Tile(0, 6, 8), game.Tile(0, 6, 4), middle}) {
        EXPECT_TRUE(p->mAniShake->isPlaying());
        EXPECT_EQ(p->mAniShake->to.z, -15.f);
    }
    // Left, back, right, back, one tween's length each.
    const float d = middle->mAniShake->duration;
    // One frame more than a tween's length, so that the first swing has surely ended and the way
    // back has begun.
    game.Advance(d + 1.0 / 60);
    EXPECT_FALSE(middle->mAniShake->forward());
    game.Advance(d);
    EXPECT_TRUE(middle->mAniShake->forward());
    EXPECT_EQ(middle->mAniShake->to.z, 15.f);
    // The last two tweens and a little over; with the steps above that makes four lengths, after
    // which the wobble must have stopped by itself with the body upright.
    game.Advance(d * 2 + 0.1);
    EXPECT_FALSE(middle->mAniShake->isPlaying());
    EXPECT_NEAR(middle->gameObject()->Find("Body")->transform.localEulerAngles.z, 0.f, 1e-4);
}

TEST_F(TileViewTest, EveryTapGoesToTheBoardOnceAndAMovingTileOnlySounds) {
    game.SetBoard({{0, 2, 2}, {0, 2, 10}, {0, 6, 2}, {0, 6, 10}}, {3, 4, 3, 4});
    UIMahjong* a = game.Tile(0, 2, 2);
    int calls = 0;
    // A copy of the board's own handler. The wrapper calls this copy, since calling a->callback
    // from inside would run the wrapper again without end.
    auto original = a->callback;
    a->callback = [&](UIMahjong* m) {
        ++calls;
        original(m);
    };
    const size_t pickups = Pickups();
    engine::LogCapture log;
    a->Onclick();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(board().Selected(), a);
    // In flight, the tap reaches the board, which takes nothing from it: no selection change, no line.
    game.TapTile(0, 6, 10);
    // The selection has to be elsewhere first, otherwise a tap wrongly taken in flight would leave
    // no trace.
    ASSERT_NE(board().Selected(), a);
    a->isMoving = true;
    a->Onclick();
    EXPECT_EQ(calls, 2);
    EXPECT_NE(board().Selected(), a);
    // One line from the first tap on this tile, none from the tap in flight. The tile tapped in
    // between has another suit, so it cannot add to this count.
    EXPECT_EQ(log.Count("MjOnclick suit = " + std::to_string(a->mSuit())), 1u);
    // Three taps, three sounds: the first, the one on the other tile and the one in flight.
    EXPECT_EQ(Pickups(), pickups + 3);
}

TEST(MjPoolTest, PopMakesATileOrHandsBackARecycledOne) {
    GameHarness game;
    MjPool* pool = MjPool::Instance();
    UIMahjong* fresh = pool->PopMj();
    ASSERT_NE(fresh, nullptr);
    pool->RecycleMj(fresh);
    EXPECT_FALSE(fresh->gameObject()->activeSelf());
    // The very same object comes back, switched on again, rather than a new tile.
    EXPECT_EQ(pool->PopMj(), fresh);
    EXPECT_TRUE(fresh->gameObject()->activeSelf());
    // A popped tile leaves the list, so the pool cannot hand it out twice.
    EXPECT_TRUE(pool->mjList.empty());
}

TEST(DragEventControllerTest, TheFirstMoveChoosesTheScrollView) {
    TestEnvironment env;
    auto* root = engine::GameObject::Create("Root");
    auto h = engine::ui::MakeScrollView(root, "H", engine::ui::Box::Fill(), true, false);
    auto v = engine::ui::MakeScrollView(root, "V", engine::ui::Box::Fill(), false, true);
    auto* drag = root->AddComponent<DragEventController>();
    drag->mHorizontalScroll = h.scroll->RefAs<engine::ScrollRect>();
    drag->mVerticalScroll = v.scroll->RefAs<engine::ScrollRect>();
    struct Case {
        engine::Vec2 move;
        engine::ScrollRect* chosen;
    };
    // The horizontal view needs the larger sideways move: 30 against 10 picks it, while the tie of
    // 10 and 10 goes to the vertical one. A move of nothing chooses neither.
    for (const Case& c : {Case{{30, 10}, h.scroll}, Case{{10, 10}, v.scroll}, Case{{0, 0}, nullptr}}) {
        engine::PointerEventData data{{100, 100}, {100, 100}, {}};
        drag->OnBeginDrag(data);
        data.position = {100 + c.move.x, 100 + c.move.y};
        drag->OnDrag(data);
        EXPECT_EQ(drag->mTargetScroll.get(), c.chosen);
        drag->OnEndDrag(data);
        // One controller serves all three cases, so the end of a drag must forget both the target
        // and the starting point before the next drag chooses.
        EXPECT_EQ(drag->mTargetScroll.get(), nullptr);
        EXPECT_EQ(drag->beginDragPosition.x, 0.f);
    }
}
