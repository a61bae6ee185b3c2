// The board's additions in a desktop window: redo and restart, the clock and the pairs left, the best
// time of a win; and that the simulated phone has none of them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "controller/UIControl.h"
#include "controller/BoardAutomation.h"
#include "board/UIGame.h"
#include "data/DataBestTimes.h"
#include "data/DataStatistics.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "platform/Device.h"
#include "screens/UITipScore.h"
#include "support/GameHarness.h"

namespace {
constexpr Define::GameMode kNormal = Define::GameMode::normal;
// Four loose tiles, two pairs: faces 3 3 5 5 in creation order.
constexpr std::initializer_list<TilePos> kTwoPairs = {{0, 4, 2}, {0, 4, 10}, {0, 8, 2}, {0, 8, 10}};

// A harness made without device options is the desktop, so these tests see the additions that the
// phone test at the end expects to be missing.
struct DesktopBoardFlow : ::testing::Test {
    GameHarness game;
    UIGame& board() { return game.game(); }
    // Press and release are queued together and handled in one step; the modifiers go with the
    // press.
    void Key(engine::KeyCode key, unsigned mods) {
        engine::Input::QueueKeyDown(key, mods);
        engine::Input::QueueKeyUp(key);
        game.Step();
    }
    // What a redo must bring back exactly.
    nlohmann::ordered_json Kept() {
        nlohmann::ordered_json b = game.Board();
        // The moving mark tells of an animation and depends on the moment of the snapshot, so it
        // is dropped. The clock is left out as well, since it runs on between an undo and its
        // redo.
        for (auto& t : b["tiles"]) t.erase("moving");
        return {{"tiles", b["tiles"]}, {"history", b["history"]}, {"pairsLeft", b["pairsLeft"]}};
    }
    // Plays level `level` of mode 1 on a board of one pair, taking `seconds` before the second tile.
    void WinIn(int level, double seconds) {
        game.Play(kNormal, 1, level);
        // The dealt level is replaced by two loose tiles of one face, so the second tap wins. The
        // mode, chapter and level stay those of Play, and the best time is recorded under them.
        game.SetBoard({{0, 4, 2}, {0, 4, 8}}, {3, 3});
        game.TapTile(0, 4, 2);
        game.Advance(seconds);
        game.TapTile(0, 4, 8);
        // The score dialog can come behind a gift or a rating dialog, so these are closed as they
        // appear. The limit of 600 steps ends the wait if the score does not come, and the
        // assertion below then fails.
        for (int i = 0; i < 600 && !(board().mWin && game.control().uitipscore->IsShow()); ++i) {
            if (game.IsActive("Canvas/UITipGetGift")) game.Tap("Canvas/UITipGetGift/Panel/OK");
            if (game.IsActive("Canvas/UITipRate")) game.Back();
            game.Step();
        }
        ASSERT_TRUE(game.control().uitipscore->IsShow());
        game.Advance(1);
    }
    // An empty text stands for a line that is missing or hidden, so a comparison fails cleanly
    // instead of reading a null object.
    std::string ResultLine() {
        engine::GameObject* line = game.Find("Canvas/UITipScore/Panel/BestTime");
        return line && line->activeInHierarchy() ? line->GetComponent<engine::Text>()->text : "";
    }
};
}  // namespace

TEST_F(DesktopBoardFlow, RedoTakesBackAnUndoUntilANewMatchAndTheKeysDoIt) {
    game.Play(kNormal, 1, 1);
    game.SetBoard(kTwoPairs, {3, 3, 5, 5});
    game.TapTile(0, 4, 2);
    game.TapTile(0, 4, 10);
    game.Advance(2);
    // Taken after the match has settled; each redo below must lead back to exactly this state.
    const auto matched = Kept();
    ASSERT_EQ(matched["history"].size(), 1u);
    Key(engine::KeyCode::Z, engine::KeyMod::kCtrl);
    game.Advance(1);
    EXPECT_EQ(game.Board()["history"].size(), 0u);
    EXPECT_EQ(game.Board()["pairsLeft"], 2);
    // Two shortcuts redo: Ctrl alone goes with Y, Ctrl and Shift with Z. Every round ends with an
    // undo, which gives the next round something to redo and leaves the board undone for the last
    // check.
    for (unsigned redo : {engine::KeyMod::kCtrl, engine::KeyMod::kCtrl | engine::KeyMod::kShift}) {
        const engine::KeyCode key = redo == engine::KeyMod::kCtrl ? engine::KeyCode::Y : engine::KeyCode::Z;
        Key(key, redo);
        game.Advance(2);
        EXPECT_EQ(Kept(), matched) << "redo with mods " << redo;
        Key(engine::KeyCode::Z, engine::KeyMod::kCtrl);
        game.Advance(1);
    }
    // Undone, then the other pair taken: nothing can be redone.
    game.TapTile(0, 8, 2);
    game.TapTile(0, 8, 10);
    // The answer is a text with the reason, which shows that the redo was refused and not merely
    // without visible effect.
    EXPECT_EQ(BoardAutomation::PressRedo(), "redo: there is no undo to take back");
}

TEST_F(DesktopBoardFlow, RestartDealsTheSameLayoutAfreshAsANewStart) {
    game.Play(kNormal, 1, 5);
    const size_t tiles = game.Board()["tiles"].size();
    const int started = DataStatistics::Instance()->playTimes();
    // Calls made by the first start are forgotten, so the counts below belong to the restart
    // alone.
    game.analytics().calls.clear();
    // A copy of the tiles before any tap, so the search for the first two free tiles of the same
    // face is not disturbed by the match it makes.
    const auto free = game.Board()["tiles"];
    for (size_t i = 0; i < free.size(); ++i)
        for (size_t j = i + 1; j < free.size(); ++j)
            if (free[i]["free"] && free[j]["free"] && free[i]["face"] == free[j]["face"]) {
                game.TapTile(free[i]["layer"], free[i]["row"], free[i]["col"]);
                game.TapTile(free[j]["layer"], free[j]["row"], free[j]["col"]);
                // Setting both indices to the end stops both loops, so exactly one pair is taken.
                i = j = free.size();
            }
    game.Advance(2);
    ASSERT_EQ(game.Board()["history"].size(), 1u);
    Key(engine::KeyCode::R, engine::KeyMod::kCtrl);
    game.Advance(1);
    ASSERT_TRUE(game.IsActive("Canvas/UITipRestart")) << "a pair was taken: asked first";
    // Return confirms the dialog, and only then is the board dealt again.
    Key(engine::KeyCode::Return, 0);
    game.Advance(1);
    game.Settle();
    EXPECT_EQ(game.Board()["tiles"].size(), tiles);
    EXPECT_TRUE(game.Board()["history"].empty());
    // A restart counts as a whole new start: one more game played, one failed level for the board
    // given up and one started level for the new one.
    EXPECT_EQ(DataStatistics::Instance()->playTimes(), started + 1);
    EXPECT_EQ(game.analytics().Of("failLevel").size(), 1u);
    EXPECT_EQ(game.analytics().Of("startLevel").size(), 1u);
    // The old board had already run for more than two seconds, so a clock that was carried over
    // would fail here.
    EXPECT_LT(game.Board()["elapsed"].get<double>(), 2.0) << "a new board's clock";
}

TEST_F(DesktopBoardFlow, TheClockHoldsWhilePausedOrCoveredAndComesBackWithAContinuedBoard) {
    game.Play(kNormal, 1, 3);
    auto elapsed = [&] { return game.Board()["elapsed"].get<double>(); };
    const double start = elapsed();
    game.Advance(3);
    // Measured from a noted start, since the clock may already show some time when Play returns.
    EXPECT_NEAR(elapsed() - start, 3.0, 0.1);
    game.Pause();
    double held = elapsed();
    game.Advance(5);
    EXPECT_NEAR(elapsed(), held, 0.05) << "paused";
    game.Resume();
    game.control().ShowOption(true, nullptr, nullptr);   // a dialog over the board
    game.Advance(1);
    // The time is noted a second after the dialog was opened, so its opening does not count
    // against the clock.
    held = elapsed();
    game.Advance(4);
    EXPECT_NEAR(elapsed(), held, 0.05) << "covered";
    game.Back();
    game.Advance(1);
    game.Advance(2);
    held = elapsed();
    // Three seconds passed before the pause and more after the dialog closed, so the clock must
    // have started again to get past 4.
    EXPECT_GT(held, 4.0);
    // Left with Back, then the game relaunched: Continue brings the board and its time back.
    game.Back();
    game.Advance(2);
    game.Relaunch();
    game.Advance(1);
    // A relaunch may bring up the daily login dialog, which has to go before Play can be tapped.
    if (game.IsActive("Canvas/UITipDailyLogin")) game.Tap("Canvas/UITipDailyLogin/Panel/OK");
    game.Advance(1);
    game.Tap("Canvas/UIHome/Content/Play");
    game.Advance(1);
    ASSERT_TRUE(game.IsActive("Canvas/UITipContinue"));
    game.Tap("Canvas/UITipContinue/Panel/Continue");
    game.Advance(1);
    ASSERT_TRUE(game.Board()["shown"]);
    EXPECT_GE(elapsed(), held);
    EXPECT_LT(elapsed(), held + 3.0) << "the kept time, plus the moment since the board came back";
}

TEST_F(DesktopBoardFlow, ABestTimeIsKeptAcrossARelaunchAndBeatenOnlyByAFasterWin) {
    WinIn(7, 30);
    // The key is made of mode, chapter and level, so level 7 of chapter 1 in normal mode is
    // normal-1-7.
    const auto first = DataBestTimes::Instance()->Best("normal-1-7");
    ASSERT_TRUE(first);
    // The wait alone takes 30 seconds; the room up to 40 is for the steps around it.
    EXPECT_GE(*first, 30);
    EXPECT_LT(*first, 40);
    EXPECT_EQ(ResultLine(), DataBestTimes::FormatTime(*first) + "  new best");
    game.Relaunch();
    game.Advance(2);
    // Read after the relaunch and before the next win, so the value can only come from storage.
    EXPECT_EQ(DataBestTimes::Instance()->Best("normal-1-7"), first);
    WinIn(7, 50);   // slower: the best stays
    EXPECT_EQ(DataBestTimes::Instance()->Best("normal-1-7"), first);
    EXPECT_EQ(game.Board()["best"], *first);
    const std::string line = ResultLine();
    EXPECT_NE(line.find("  best " + DataBestTimes::FormatTime(*first)), std::string::npos) << line;
    WinIn(7, 10);   // faster: a new best
    const auto now = DataBestTimes::Instance()->Best("normal-1-7");
    ASSERT_TRUE(now);
    EXPECT_LT(*now, *first);
    EXPECT_EQ(ResultLine(), DataBestTimes::FormatTime(*now) + "  new best");
}

// The pairs the top bar counts are the free pairs by the free-tile rule, on a board of every chapter.
TEST_F(DesktopBoardFlow, PairsLeftCountsTheFreePairsOnBoardsOfEveryChapter) {
    for (int chapter = 1; chapter <= 20; ++chapter) {
        // The level differs from chapter to chapter and stays within 1 to 60: chapter 1 plays 1 +
        // 13 = level 14, chapter 5 plays 1 + 65 % 60 = level 6.
        game.Play(kNormal, chapter, 1 + (chapter * 13) % 60);
        const auto b = game.Board();
        // Every two free tiles with the same face count once, so three free tiles of one face make
        // three pairs and four make six.
        int pairs = 0;
        for (size_t i = 0; i < b["tiles"].size(); ++i)
            for (size_t j = i + 1; j < b["tiles"].size(); ++j)
                pairs += b["tiles"][i]["free"] && b["tiles"][j]["free"] && b["tiles"][i]["face"] == b["tiles"][j]["face"];
        EXPECT_EQ(b["pairsLeft"], pairs) << "chapter " << chapter;
        const std::string status = game.Find("Canvas/UIGame/TopBar/Status")->GetComponent<engine::Text>()->text;
        // The bar must use the singular for exactly one pair and the plural for any other number.
        EXPECT_NE(status.find(std::to_string(pairs) + (pairs == 1 ? " pair" : " pairs")), std::string::npos) << status;
    }
    // No free pair with tiles left: the bar says so and names the shuffle.
    game.SetBoard({{0, 4, 2}, {0, 4, 4}, {0, 4, 6}, {0, 4, 8}}, {1, 2, 1, 2});
    // The four tiles stand side by side in one row, so only the two at the ends are free. Their
    // faces are 1 and 2, and no pair can be taken although both faces are there twice.
    game.Step();
    EXPECT_EQ(game.Board()["pairsLeft"], 0);
    EXPECT_NE(board().Play().StatusText().find("no free pair: Shuffle"), std::string::npos) << board().Play().StatusText();
}

TEST(PhoneBoardFlow, TheSimulatedPhoneHasNoneOfTheDesktopAdditions) {
    platform::DeviceOptions phone;
    phone.name = "android-sim";
    GameHarness game(phone);
    game.Play(kNormal, 1, 1);
    EXPECT_FALSE(game.IsActive("Canvas/UIGame/TopBar/Status"));
    EXPECT_FALSE(game.IsActive("Canvas/UIGame/BottomBar/RestartGroup"));
    game.Advance(3);
    // After three seconds the clock still reads zero, because it does not run on the phone.
    EXPECT_EQ(game.Board()["elapsed"], 0.0);
    // Redo and restart are refused with a reason when asked for directly; the key press below
    // checks the keyboard way separately.
    EXPECT_EQ(BoardAutomation::PressRedo(), "redo: only in a desktop window");
    EXPECT_EQ(BoardAutomation::PressRestart(), "restart: only in a desktop window");
    const int started = DataStatistics::Instance()->playTimes();
    engine::Input::QueueKeyDown(engine::KeyCode::R, engine::KeyMod::kCtrl);
    engine::Input::QueueKeyUp(engine::KeyCode::R);
    game.Step();
    game.Advance(2);
    // A restart would have added one to the games played, so the same count shows that Ctrl+R did
    // nothing.
    EXPECT_EQ(DataStatistics::Instance()->playTimes(), started);
}
