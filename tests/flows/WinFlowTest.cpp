// A level from its start to the dialogs of its win, the restart, the theme change and the back key.
#include <gtest/gtest.h>

#include "controller/UIControl.h"
#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "board/UIShuffle.h"
#include "data/DataGameModeSave.h"
#include "data/DataGameProgress.h"
#include "data/DataGameUser.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteCache.h"
#include "screens/UIDaily.h"
#include "screens/UILevel.h"
#include "screens/UIOption.h"
#include "screens/UITipGetGift.h"
#include "screens/UITipScore.h"
#include "screens/UITipTop.h"
#include "support/GameHarness.h"

namespace {
using Call = platform::RecordingAnalytics::Call;
constexpr Define::GameMode kNormal = Define::GameMode::normal;
constexpr Define::GameMode kDaily = Define::GameMode::daily;

// Each test gets a harness of its own, so the finished levels, hints and recorded events of one
// test do not reach the next. The helpers act on the data singletons and on the game's own
// screens, and the tests mostly press buttons by calling their handlers, then advance game time.
struct WinFlowTest : ::testing::Test {
    GameHarness game;
    UIControl& control() { return game.control(); }
    UIGame& board() { return game.game(); }
    int Hints() { return DataGameUser::Instance()->GetDataGameUser().Hints; }
    // Mode and level count from 1, the lists from 0: State(1, 20) reads levels[19] of the first
    // mode. Nothing checks the range, so 0 or a number past the end must not be passed.
    Define::LevelState State(int mode, int level) {
        auto* progress = DataGameProgress::Instance();
        return progress->GetAllDataGameModeList()[mode - 1]->levels[level - 1].levelState;
    }
    // Marks a level as finished without playing it, so no win happens on the board. The mode is
    // looked up by its place in the list, but the change itself goes by the mode's name.
    void Finish(int mode, int level) {
        auto* progress = DataGameProgress::Instance();
        progress->SetGameModeLevelState(progress->GetAllDataGameModeList()[mode - 1]->gameModeName, level,
                                        Define::LevelState::isFinish);
    }
    // Finishes `count` levels from level 2 of mode 1 on, saved once.
    void FinishMany(int count) {
        auto* progress = DataGameProgress::Instance();
        // The count runs on across modes, and the inner loop starts at index 1 in each, so the
        // first level of every mode it reaches is left out. With 60 levels a mode, a count of 70
        // takes 59 from the first mode and 11 from the second.
        for (auto* mode : progress->GetAllDataGameModeList())
            for (size_t level = 1; level < mode->levels.size() && count > 0; ++level, --count)
                mode->levels[level].levelState = Define::LevelState::isFinish;
        // The states above are written straight into the lists, so this one call stores them all.
        progress->Save();
    }
    // Plays the level on a board of one pair and matches it; returns when the win has happened.
    void Win(Define::GameMode kind, int number, int level) {
        game.Play(kind, number, level);
        // Replaces the tiles Play dealt, so it has to come after it.
        game.SetBoard({{0, 4, 2}, {0, 4, 8}}, {3, 3});
        game.TapTile(0, 4, 2);
        game.TapTile(0, 4, 8);
        // The win comes some frames after the second tap. The limit of 200 frames turns a win that
        // never comes into a failure instead of an endless loop.
        for (int i = 0; i < 200 && !board().mWin; ++i) game.Step();
        // A failed ASSERT leaves only this helper; the test that called Win goes on with its next
        // line.
        ASSERT_TRUE(board().mWin);
    }
    UITipGetGift& Gift() { return *control().uiTipGetGift; }
    UITipScore& Score() { return *control().uitipscore; }
};
}  // namespace

TEST_F(WinFlowTest, AFirstWinOfATenthLevelGivesAHintThenTheResult) {
    // Has to exist before the win, as the finishlevelnum line is looked for in it at the end.
    engine::LogCapture log;
    const int hints = Hints();
    Win(kNormal, 1, 20);
    // Stored at the win, before any dialog is answered.
    EXPECT_EQ(State(1, 20), Define::LevelState::isFinish);
    // A win also unlocks the level after it.
    EXPECT_EQ(State(1, 21), Define::LevelState::unLock);
    EXPECT_TRUE(Gift().IsShow());
    EXPECT_FALSE(Score().IsShow());
    EXPECT_EQ(Gift().mTipsNum->text, "+1");
    EXPECT_EQ(Gift().mTipsDesc->text, "Congratulations!\nGot a gift!");
    EXPECT_EQ(game.analytics().Of("finishLevel"), (std::vector<Call>{{"finishLevel", "", "20"}}));
    EXPECT_EQ(GameHarness::Played("se_blockani"), 1u);
    game.Back();   // the gift dialog ignores the back key
    EXPECT_TRUE(Gift().IsShow());
    game.Advance(0.5);
    EXPECT_EQ(Hints(), hints + 1);   // credited with the win, before any OK

    Gift().OKBtn();
    game.Advance(0.25);
    EXPECT_FALSE(Gift().IsShow());
    EXPECT_EQ(Hints(), hints + 1);
    EXPECT_FALSE(Score().IsShow());   // a pause before the result
    // The result was still closed 0.25 s after OK and is open at 0.65 s, so the pause must end
    // between the two.
    game.Advance(0.4);
    EXPECT_TRUE(Score().IsShow());
    EXPECT_TRUE(log.Contains("finishlevelnum 1"));
    // The result counts the win once, though the level was stored before it opened.
    EXPECT_EQ(Score().mPresentStarNum->text, "1");
    EXPECT_EQ(Score().mPresentStarProgress->text, "1/60");
    // At the rate of the 48 that 12 of 60 gives in a later test, 1 of 60 would be 4 wide; 30 is
    // the least width of the bar.
    EXPECT_EQ(Score().mStarProgressBar->transform.sizeDelta.x, 30.f);
    EXPECT_EQ(Score().mNextLevelBtn->text, "Next");
    game.Back();
    EXPECT_TRUE(Score().IsShow());
    EXPECT_TRUE(board().IsShow());   // the back key does not leave the board under a dialog
}

TEST_F(WinFlowTest, OtherWinsGoStraightToTheResult) {
    struct Case {
        int level;
        bool finishedBefore;
    };
    // The cases build on each other in one game: each adds one finished level to mode 1. Levels 5
    // and 12 are no tenth levels, and 20 is one but was finished before, so none of them brings a
    // gift.
    for (Case c : {Case{5, false}, Case{20, true}, Case{12, false}}) {
        SCOPED_TRACE(c.level);
        if (c.finishedBefore) Finish(1, c.level);
        Win(kNormal, 1, c.level);
        // No time passes between the win and these checks: without a gift the result is open as
        // soon as mWin is set.
        EXPECT_FALSE(Gift().IsShow());
        EXPECT_TRUE(Score().IsShow());
    }
    // Level 12 was the third finished level of the mode: 3, and 57 to go.
    EXPECT_EQ(Score().mPresentStarNum->text, "3");
    EXPECT_EQ(Score().mReststarInfo->text,
              "Collect more 57 stars to complete the " + control().mPresentMode->gameModeName + " levels!");
}

TEST_F(WinFlowTest, TheResultReadsTheModeAndTheLastLevelLeadsToTheLevelSelect) {
    for (int level = 1; level <= 11; ++level) Finish(2, level);
    Win(kNormal, 2, 12);
    game.Advance(1);
    EXPECT_EQ(Score().mPresentStarNum->text, "12");
    EXPECT_EQ(Score().mPresentStarProgress->text, "12/60");
    EXPECT_FLOAT_EQ(Score().mStarProgressBar->transform.sizeDelta.x, 48.f);

    // Level 60 is both a tenth level won for the first time, so its gift must be answered first,
    // and the last of the mode, so there is no next level to offer.
    Win(kNormal, 2, 60);
    game.Advance(1.5);   // the gift of level 60
    Gift().OKBtn();
    game.Advance(1);
    ASSERT_TRUE(Score().IsShow());
    EXPECT_EQ(Score().mNextLevelBtn->text, "Menu");
    // Only 13 levels of the mode are finished here (1 to 12 and 60), so this text goes by the
    // level just won and not by the count.
    EXPECT_EQ(Score().mReststarInfo->text, control().mPresentMode->gameModeName + " levels complete!");
    Score().ClickToNextLevel();
    game.Advance(1);
    EXPECT_FALSE(board().IsShow());
    EXPECT_TRUE(control().uilevel->IsShow());
}

TEST_F(WinFlowTest, NextAndRetryFromTheResult) {
    Win(kNormal, 3, 7);
    game.Advance(1);
    // Win has already reported the start of level 7; clearing the calls leaves only what Next
    // reports.
    game.analytics().calls.clear();
    Score().ClickToNextLevel();
    game.Advance(0.5);
    EXPECT_EQ(control().mPresentLevelId, 8);
    // Events number the levels through all modes, 60 to a mode: level 8 of mode 3 is 2 * 60 + 8 =
    // 128.
    EXPECT_EQ(game.analytics().Of("startLevel"), (std::vector<Call>{{"startLevel", "", "128"}}));
    EXPECT_FALSE(board().mWin);
    game.Settle();
    // More than two tiles means a real deal has replaced the one-pair board.
    EXPECT_GT(board().uiMjList.size(), 2u);

    Win(kNormal, 3, 8);
    game.Advance(1);
    game.analytics().calls.clear();
    Score().ClickToRetry();
    game.Advance(1.5);
    EXPECT_TRUE(game.analytics().Of("failLevel").empty());   // a won level is not a failure
    EXPECT_EQ(game.analytics().Of("startLevel"), (std::vector<Call>{{"startLevel", "", "128"}}));
}

TEST_F(WinFlowTest, AWinSurvivesARelaunchBeforeItsDialogsAreAnswered) {
    Win(kNormal, 4, 30);
    ASSERT_TRUE(Gift().IsShow());
    // Closes the game with the gift still unanswered, so the states read below can only come from
    // what was stored at the win.
    game.Relaunch();
    EXPECT_EQ(State(4, 30), Define::LevelState::isFinish);
    EXPECT_EQ(State(4, 31), Define::LevelState::unLock);
}

TEST_F(WinFlowTest, ReachingAThresholdAnnouncesAndOpensTheMode) {
    auto* progress = DataGameProgress::Instance();
    const auto& dic = progress->GetGameModeDic();
    ASSERT_FALSE(dic.empty());
    // The binding copies the entry: a number of finished levels and the name of the mode it opens.
    const auto [threshold, name] = *dic.begin();
    // For a threshold of 30 this finishes 29 levels, and the win below makes the 30th. Level 1 is
    // no tenth level, so no gift comes before the result.
    FinishMany(threshold - 1);   // one star short, level 1 of mode 1 still to win
    ASSERT_TRUE(progress->GetGameModeData(name)->isLock);
    engine::LogCapture log;
    Win(kNormal, 1, 1);
    game.Advance(1);
    EXPECT_TRUE(Score().IsShow());
    UITipTop& top = *control().uiTipTop;
    EXPECT_TRUE(top.IsShow());
    EXPECT_EQ(top.mDesc->text, name + "! Open Up!");
    EXPECT_FALSE(progress->GetGameModeData(name)->isLock);
    EXPECT_TRUE(log.Contains("finishlevelnum " + std::to_string(threshold)));
    game.Advance(2.5);
    EXPECT_FALSE(top.IsShow());   // it closes by itself
    // A replay at the same total announces it again.
    Win(kNormal, 1, 1);
    game.Advance(1);
    EXPECT_TRUE(top.IsShow());
}

TEST_F(WinFlowTest, DailyWinsGiveTheirHintsOnceAndCloseTheBoard) {
    DataGameUser* user = DataGameUser::Instance();
    user->SetUserEasyDailyTask({7, Define::LevelState::unLock});
    user->SetUserNormalDailyTask({7, Define::LevelState::unLock});
    user->SetUserHardDailyTask({7, Define::LevelState::unLock});
    // The empty first entry lets kind, which counts from 1, index the array directly. The pointers
    // must lead to the user's own tasks, since the loop reads the new state through them.
    DataGameLevelSave* tasks[] = {nullptr, user->GetUserEasyDailyTask(), user->GetUserNormalDailyTask(),
                                  user->GetUserHardDailyTask()};
    for (auto [kind, gift] : {std::pair{1, 3}, std::pair{2, 5}, std::pair{3, 10}}) {
        SCOPED_TRACE(kind);
        const int hints = Hints();
        Win(kDaily, kind, 7);
        EXPECT_EQ(tasks[kind]->levelState, Define::LevelState::isFinish);
        EXPECT_EQ(Gift().mTipsNum->text, "+" + std::to_string(gift));
        game.Advance(0.5);
        Gift().OKBtn();
        game.Advance(0.5);
        EXPECT_EQ(Hints(), hints + gift);
        // A daily has no result dialog to go to: OK on its gift closes the board and brings back
        // the daily screen.
        EXPECT_FALSE(board().IsShow());
        EXPECT_TRUE(control().uiDaily->IsShow());
    }
    // Again: the already-solved text, and nothing is credited.
    const int hints = Hints();
    // The last round of the loop finished the hard task, so this is a replay of a solved one.
    Win(kDaily, 3, 7);
    EXPECT_EQ(Gift().mTipsDesc->text, "You have already solved it.\nCome back tomorrow!");
    EXPECT_EQ(Gift().mTipsNum->text, "");
    game.Advance(0.5);
    Gift().OKBtn();
    game.Advance(0.5);
    EXPECT_EQ(Hints(), hints);
    EXPECT_FALSE(board().IsShow());
    // Dailies report no level start, finish or failure.
    EXPECT_TRUE(game.analytics().Of("startLevel").empty());
    EXPECT_TRUE(game.analytics().Of("finishLevel").empty());
    // For a normal level that is not won, the same call reports failLevel, as the next test shows.
    board().ReStartGame();
    EXPECT_TRUE(game.analytics().Of("failLevel").empty());
}

TEST_F(WinFlowTest, LevelNumbersOfTheEvents) {
    game.Play(kNormal, 2, 5);
    // (2 - 1) * 60 + 5 = 65; the last level of mode 20 below gives 19 * 60 + 60 = 1200.
    EXPECT_EQ(game.analytics().Of("startLevel").back(), (Call{"startLevel", "", "65"}));
    board().ReStartGame();
    EXPECT_EQ(game.analytics().Of("failLevel"), (std::vector<Call>{{"failLevel", "", "65"}}));
    Win(kNormal, 20, 60);
    EXPECT_EQ(game.analytics().Of("finishLevel"), (std::vector<Call>{{"finishLevel", "", "1200"}}));
}

TEST_F(WinFlowTest, TheBackKeyLeavesOnlyWhenNoDialogIsAbove) {
    game.Play(kNormal, 1, 2);
    board().Option();
    ASSERT_TRUE(control().uioption->IsShow());
    game.Back();   // closes the options, not the board
    game.Advance(0.5);
    EXPECT_FALSE(control().uioption->IsShow());
    EXPECT_TRUE(board().IsShow());
    // Opens the shuffle's dialog, which the back key then closes, leaving the board up.
    board().Shuffle();
    game.Advance(0.3);
    game.Back();
    game.Advance(0.5);
    EXPECT_FALSE(control().uiShuffle->IsShow());
    EXPECT_TRUE(board().IsShow());
    game.Back();
    game.Advance(1);
    EXPECT_FALSE(board().IsShow());
    EXPECT_TRUE(board().uiMjList.empty());   // the board was taken down
    EXPECT_TRUE(control().uilevel->IsShow());
}

TEST_F(WinFlowTest, ADialogAboveTheBoardTakesTheTaps) {
    game.Play(kNormal, 1, 2);
    UIMahjong* free = nullptr;
    for (UIMahjong* mj : board().uiMjList)
        if (mj->mCanMatch()) free = mj;
    ASSERT_NE(free, nullptr);
    board().Option();
    // The count of played sounds only grows, so it is compared with its value just before the tap.
    const size_t pickups = GameHarness::Played("pickup");
    game.TapTile(free);
    EXPECT_EQ(board().Selected(), nullptr);
    EXPECT_EQ(GameHarness::Played("pickup"), pickups);
    control().uioption->Close(false, false, nullptr);
    game.TapTile(free);
    EXPECT_EQ(board().Selected(), free);
}

TEST_F(WinFlowTest, AThemeChangeRedrawsTheTilesAndKeepsFacesAndHistory) {
    game.Play(kNormal, 1, 2);
    // In list order the first and last places share face 4 and the middle two share face 9. The
    // two taps below take one pair and leave the other, so both matched and remaining tiles can be
    // checked.
    game.SetBoard({{0, 4, 2}, {0, 4, 6}, {0, 8, 2}, {0, 8, 6}}, {4, 9, 9, 4});
    game.TapTile(0, 4, 2);   // the 9s
    game.TapTile(0, 8, 6);
    game.Advance(2);
    const auto history = game.Board()["history"];
    ASSERT_EQ(history.size(), 1u);
    std::vector<int> faces;
    // Compared by index after the change, so the tiles must keep their order in the list as well
    // as their faces.
    for (UIMahjong* mj : board().uiMjList) faces.push_back(mj->mSuit());

    DataGameUser::Instance()->SetUserTheme(3);
    board().ChangeTheme();
    game.Settle();
    EXPECT_EQ(game.Board()["history"], history);
    // The set is indexed by face, so each tile must show the picture of its old face from the new
    // theme.
    const auto mj03 = engine::SpriteCache::GetSet("mj03");
    for (size_t i = 0; i < board().uiMjList.size(); ++i) {
        UIMahjong* mj = board().uiMjList[i];
        EXPECT_EQ(mj->mSuit(), faces[i]);
        EXPECT_EQ(mj->mTheme, 3);
        EXPECT_EQ(mj->mImage->sprite, mj03[faces[i]]);
    }
    // The tiles already matched are checked through mjPairList; front() needs the one match made
    // above.
    for (UIMahjong* mj : board().mjPairList.front()) EXPECT_EQ(mj->mImage->sprite, mj03[mj->mSuit()]);
    EXPECT_EQ(board().mBg->sprite, engine::SpriteCache::Get("Background/bg_3"));
}
