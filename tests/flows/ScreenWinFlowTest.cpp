// From the level select through a won level to the result, the gifts, the rating prompt and the
// new-mode notice, as a player plays them.
#include "controller/AutoPlayer.h"
#include "controller/BoardAutomation.h"
#include "board/UIGame.h"
#include "board/UIMahjong.h"
#include "engine/core/EventBus.h"
#include "engine/io/SystemUrl.h"
#include "engine/render/SpriteCache.h"
#include "flows/ScreenFlow.h"
#include "screens/UIDaily.h"
#include "screens/UIHome.h"
#include "screens/UILevel.h"
#include "screens/UIMenu.h"
#include "screens/UITipGetGift.h"
#include "screens/UITipRate.h"
#include "screens/UITipScore.h"
#include "screens/UITipTop.h"

namespace {
// Scene paths of the dialogs that can follow a win. Win waits for any of the first three; the
// notice at kTop is not in that wait, because it opens while the result is already shown, so its
// test waits for it separately.
constexpr const char* kScore = "Canvas/UITipScore";
constexpr const char* kGift = "Canvas/UITipGetGift";
constexpr const char* kRate = "Canvas/UITipRate";
constexpr const char* kTop = "Canvas/UITipTop";
// Bounds each wait in frames, so a dialog that does not open fails the test through a false result
// instead of stepping on without end.
constexpr long kMaxWaitFrames = 600;

// Twenty levels share a page and both numbers start at 1. Taking 1 off before the division keeps
// the last level of a page on it: level 20 gives 19 / 20 + 1 = Page1, level 21 gives Page2 and
// level 60 gives Page3.
std::string LevelButton(int level) {
    return "Canvas/UILevel/Content/Pager/Strip/Page" + std::to_string((level - 1) / 20 + 1) + "/Level" + std::to_string(level);
}

// Tests use the helpers in a fixed order: BootToHome, then OpenLevel, which starts from the home
// screen, then Win, which needs a board on screen. A failed ASSERT inside a helper returns from
// that helper only, so the tests assert again on the dialog they need before they read its labels.
struct ScreenWinFlowTest : ScreenFlow {
    UIGame& Game() { return *Control().uigame; }
    bool WaitFor(const std::function<bool()>& done) {
        return AutoPlayer::RunUntil(done, kMaxWaitFrames, [&] { Step(); });
    }
    // Home -> mode `mode` (1 to 5) -> level `level`, through the screens.
    void OpenLevel(int mode, int level) {
        // Each tap is followed by a settle, so the next screen has finished opening before its own
        // button is tapped.
        Tap("Canvas/UIHome/Content/Play");
        Settle();
        Tap("Canvas/UIMenu/Content/Pager/Strip/Page1/Mode" + std::to_string(mode));
        Settle();
        ASSERT_TRUE(Shown("Canvas/UILevel"));
        Tap(LevelButton(level));
        Settle();
        ASSERT_TRUE(Shown("Canvas/UIGame"));
    }
    // Clears the board on screen and waits for what the win opens.
    void Win() {
        // The solver starts only on a board at rest, after the deal has finished moving.
        ASSERT_TRUE(WaitFor([&] { return Game().IsBoardSettled(); }));
        AutoPlayer::Stats stats = AutoPlayer::Solve(Game(), [&] { Step(); });
        ASSERT_TRUE(stats.cleared);
        // Which dialog comes first depends on the win: the gift for a first win of a tenth level
        // or a daily, the rating prompt when one is due, otherwise the result. The settle
        // afterwards lets its opening finish.
        ASSERT_TRUE(WaitFor([&] { return Shown(kScore) || Shown(kGift) || Shown(kRate); }));
        Settle();
    }
    // A label that is not set reads as empty text, so a comparison fails with a message instead of
    // dereferencing null.
    std::string Text(const engine::Ref<engine::Text>& label) { return label ? label->text : ""; }
    UITipScore& Score() { return *Control().uitipscore; }
};
}  // namespace

TEST_F(ScreenWinFlowTest, PlayModeLevelWinResultAndNext) {
    BootToHome();
    OpenLevel(1, 1);
    // The board remembers the level select as the dialog it was opened from.
    EXPECT_EQ(Control().uigame->uiLastDialog.get(), &*Control().uilevel);
    Win();
    ASSERT_TRUE(Shown(kScore));
    EXPECT_EQ(Text(Score().mPresentStarNum), "1");
    EXPECT_EQ(Text(Score().mPresentStarProgress), "1/60");
    // The bar grows in proportion to the stars, with a floor: 12 of 60 is 48 wide in the replay
    // test below, so 1 of 60 would be 4 and is raised to 30.
    EXPECT_FLOAT_EQ(Score().mStarProgressBar->transform.sizeDelta.x, 30);   // at least 30, not 4
    EXPECT_EQ(Text(Score().mReststarInfo), "Collect more 59 stars to complete the Adorable levels!");
    EXPECT_EQ(Text(Score().mNextLevelBtn), "Next");
    // (The phone's result ignores the back key; the desktop's leaves for the level select:
    // DesktopKeysFlowTest has both.)
    Tap("Canvas/UITipScore/Panel/Next");
    Settle();
    EXPECT_FALSE(Shown(kScore));
    EXPECT_EQ(Control().mPresentLevelId, 2);
    EXPECT_TRUE(Shown("Canvas/UIGame"));
}

TEST_F(ScreenWinFlowTest, TheTenthLevelsGiftComesBeforeTheResultAndIsCreditedWithTheWin) {
    BootToHome();
    // Nine finished levels make the win of level 10 the tenth star, which the result shows further
    // down.
    FinishLevels("Adorable", 9);
    OpenLevel(1, 10);
    // Read before the win, since the gift is credited by the win and not by the OK button.
    const int hints = User().Hints;
    Win();
    ASSERT_TRUE(Shown(kGift));
    EXPECT_FALSE(Shown(kScore));
    EXPECT_EQ(Text(Control().uiTipGetGift->mTipsNum), "+1");
    EXPECT_EQ(User().Hints, hints + 1);   // the dialog shows what the win credited
    Back();   // nor does the gift dialog
    Settle();
    ASSERT_TRUE(Shown(kGift));
    Tap("Canvas/UITipGetGift/Panel/OK");
    ASSERT_TRUE(WaitFor([&] { return Shown(kScore); }));
    // Still one more than before the win: confirming the dialog credits nothing further.
    EXPECT_EQ(User().Hints, hints + 1);
    EXPECT_EQ(Text(Score().mPresentStarNum), "10");
    Tap("Canvas/UITipScore/Panel/Retry");   // a replay does not give the gift again
    Settle();
    Win();
    // Win would also accept the gift dialog, so this check is what proves that the replay went
    // straight to the result.
    EXPECT_TRUE(Shown(kScore));
    EXPECT_EQ(Text(Score().mPresentStarNum), "10");
}

TEST_F(ScreenWinFlowTest, TheResultCountsTheModesLevelsAndAReplayAddsNothing) {
    BootToHome();
    FinishLevels("Adorable", 11);
    OpenLevel(1, 12);
    Win();
    ASSERT_TRUE(Shown(kScore));
    EXPECT_EQ(Text(Score().mPresentStarNum), "12");
    EXPECT_EQ(Text(Score().mPresentStarProgress), "12/60");
    // 12 of 60 stars on the same scale, above the 30 floor, so the true proportion shows.
    EXPECT_FLOAT_EQ(Score().mStarProgressBar->transform.sizeDelta.x, 48);
    EXPECT_EQ(Text(Score().mReststarInfo), "Collect more 48 stars to complete the Adorable levels!");

    Tap("Canvas/UITipScore/Panel/Retry");
    Settle();
    // Retry keeps the level id, whereas Next moves it on by one.
    EXPECT_EQ(Control().mPresentLevelId, 12);
    Win();
    EXPECT_EQ(Text(Score().mPresentStarNum), "12");
    EXPECT_EQ(Text(Score().mPresentStarProgress), "12/60");
}

TEST_F(ScreenWinFlowTest, TheLastLevelReadsMenuAndReturnsToTheLevelSelect) {
    BootToHome();
    // Level 60 is the last of its mode and also a tenth level, so the gift precedes the result
    // here too.
    OpenLevel(2, 60);
    Win();
    ASSERT_TRUE(Shown(kGift));   // the first win of a tenth level
    Tap("Canvas/UITipGetGift/Panel/OK");
    ASSERT_TRUE(WaitFor([&] { return Shown(kScore); }));
    // With no level after this one, the same button at Panel/Next carries another label and leads
    // out of the board.
    EXPECT_EQ(Text(Score().mNextLevelBtn), "Menu");
    EXPECT_EQ(Text(Score().mReststarInfo), "Beautiful levels complete!");
    Tap("Canvas/UITipScore/Panel/Next");
    Settle(2);
    EXPECT_FALSE(Shown("Canvas/UIGame"));
    ASSERT_TRUE(Shown("Canvas/UILevel"));
    // The dumped list counts from 0, so index 59 is level 60.
    EXPECT_EQ(Screens()["level"]["buttons"][59], "finished");
}

TEST_F(ScreenWinFlowTest, TheHundredAndFiftiethStarAnnouncesFashionableAndItsButtonLeadsToTheMenu) {
    BootToHome();
    // With 60 levels to a mode, 149 stars fill the first two modes (120) and the first 29 levels
    // of the third. Level 30 is then unfinished, and winning it brings the total to 150.
    SetStars(149);   // Cute's level 30 is the next to win
    OpenLevel(3, 30);
    Win();
    ASSERT_TRUE(Shown(kGift));   // the level's first-win gift comes first
    Tap("Canvas/UITipGetGift/Panel/OK");
    ASSERT_TRUE(WaitFor([&] { return Shown(kTop); }));
    // The notice lies over the result, which stays open beneath it until the button's chain closes
    // both.
    EXPECT_TRUE(Shown(kScore));
    EXPECT_EQ(Text(Control().uiTipTop->mDesc), "Fashionable! Open Up!");
    EXPECT_EQ(Text(Control().uiTipTop->mBtnTxt), "Play");
    EXPECT_FALSE(Progress().GetGameModeData("Fashionable")->isLock);
    Back();   // the notice does not close on the back key
    EXPECT_TRUE(Shown(kTop));
    // Its own closing, 2 s after it has opened (0.25 s), comes while its button's chain runs; the chain
    // goes on to the menu.
    game->Advance(2.15);
    // At 2.15 s of the 2.25 s the notice is still up, with about 0.1 s left before it closes by
    // itself. The tap below therefore starts the button's chain just ahead of that closing.
    ASSERT_TRUE(Shown(kTop));
    Tap("Canvas/UITipTop/Panel/GoTo");
    Settle(3);
    EXPECT_FALSE(Shown(kTop));
    EXPECT_FALSE(Shown(kScore));
    EXPECT_FALSE(Shown("Canvas/UIGame"));
    ASSERT_TRUE(Shown("Canvas/UIMenu"));
    // The menu's previous dialog is the home screen, as if it had been opened from there, and not
    // the result or board that the chain has closed.
    EXPECT_EQ(Control().uimenu->uiLastDialog.get(), &*Control().uihome);
    // Rows count from 0, so row 5 is the sixth mode.
    EXPECT_FALSE(Screens()["menu"]["rows"][5]["locked"]);
    EXPECT_EQ(Screens()["menu"]["stars"], "150");
}

TEST_F(ScreenWinFlowTest, TheRatingPromptAsksOnTheThirdAndSixthWinAndNeverAfterARating) {
    BootToHome();
    Ads().rewardBoard = true;
    // The prompt is due on every third win, so wins 3, 6 and 9 raise it while no rating has been
    // given.
    Ads().ratePop = 3;
    OpenLevel(1, 1);
    std::vector<int> asked;
    for (int win = 1; win <= 6; ++win) {
        Win();
        if (Shown(kRate)) {
            asked.push_back(win);
            // The stars come up unselected each time, also on the second asking.
            EXPECT_EQ(game->Find("Canvas/UITipRate/Panel/Star1")->GetComponent<engine::Toggle>()->isOn(), false);
            // The close button, pressed again while it closes, and the back key lead on once.
            Tap("Canvas/UITipRate/Panel/Close");
            Tap("Canvas/UITipRate/Panel/Close");
            Back();
            // Cleared after all three presses, so the count below covers only what follows them:
            // one line means that they led on to the result once.
            log.Clear();
            ASSERT_TRUE(WaitFor([&] { return Shown(kScore); }));
            Settle();
            EXPECT_EQ(log.Count("finishlevelnum"), 1u);
        }
        ASSERT_TRUE(Shown(kScore));
        Tap("Canvas/UITipScore/Panel/Retry");
        Settle();
    }
    EXPECT_EQ(asked, (std::vector<int>{3, 6}));

    // Three stars rate without the store; a second star while it closes does nothing.
    for (int win = 7; win <= 9; ++win) {
        // Win 9 leaves the loop without a retry, so its prompt is still open for the star taps
        // below.
        Win();
        if (win < 9) {
            ASSERT_FALSE(Shown(kRate));
            Tap("Canvas/UITipScore/Panel/Retry");
            Settle();
        }
    }
    ASSERT_TRUE(Shown(kRate));
    // Emptied first, so the check for no opened page covers this rating alone.
    engine::SystemUrl::ClearRecorded();
    const int hints = User().Hints;
    Tap("Canvas/UITipRate/Panel/Star3");
    Tap("Canvas/UITipRate/Panel/Star5");
    Settle();
    ASSERT_TRUE(Shown(kGift));
    EXPECT_EQ(Text(Control().uiTipGetGift->mTipsDesc), "Congratulations!\nThanks for your appraise!");
    // One rating is logged although two stars were tapped: the third star counted and the fifth
    // came too late.
    EXPECT_EQ(log.Count("RateController Rate star = "), 1u);
    EXPECT_TRUE(engine::SystemUrl::Recorded().empty());
    Tap("Canvas/UITipGetGift/Panel/OK");
    ASSERT_TRUE(WaitFor([&] { return Shown(kScore); }));
    // The rating itself is worth 2 hints. Level 1 has no tenth-level gift to add to them.
    EXPECT_EQ(User().Hints, hints + 2);
    EXPECT_TRUE(game->Dump()["stores"]["RateCtrlSaveDate"]["isRated"]);

    // Rated: never asked again, and nothing is counted.
    for (int win = 10; win <= 12; ++win) {
        Tap("Canvas/UITipScore/Panel/Retry");
        Settle();
        Win();
        EXPECT_FALSE(Shown(kRate)) << win;
    }
    // Nine wins were counted up to the rating; wins 10 to 12 leave the number alone.
    EXPECT_EQ(game->Dump()["stores"]["RateCtrlSaveDate"]["askedRateTime"], 9);
}

TEST_F(ScreenWinFlowTest, FourStarsOpenTheStorePage) {
    BootToHome();
    Ads().rewardBoard = true;
    // An interval of 1 makes the very first win raise the prompt.
    Ads().ratePop = 1;
    OpenLevel(1, 1);
    Win();
    ASSERT_TRUE(Shown(kRate));
    engine::SystemUrl::ClearRecorded();
    Tap("Canvas/UITipRate/Panel/Star4");
    Settle();
    EXPECT_EQ(engine::SystemUrl::Recorded(), std::vector<std::string>{"market://details?id=org.tilestack.mahjong"});
}

TEST_F(ScreenWinFlowTest, AVideoOrShareRewardGivesFiveAndASecondOneWhileTheFirstIsOpenLosesNeither) {
    BootToHome();
    Ads().videos = true;
    Tap("Canvas/UIHome/Content/Video");
    Settle();
    ASSERT_TRUE(Shown("Canvas/UITipVideoOpen"));
    const int hints = User().Hints;
    // Sent straight on the event bus in place of a video that was watched to its end. The checks
    // below step no frame first, so the swap of dialogs must happen within the send.
    engine::EventBus::Send(AdSdk::MESSAGE_REWARDED_VIDEO_COMPLETE);
    EXPECT_FALSE(Shown("Canvas/UITipVideoOpen"));
    ASSERT_TRUE(Shown("Canvas/UITipGetGiftAds"));
    EXPECT_EQ(Text(Control().uiTipGetGiftAds->mTipsNum), "+5");
    EXPECT_EQ(User().Hints, hints + 5);   // credited as it opens: a close of the game then loses nothing
    // Short enough that the second reward arrives while the first dialog is still open.
    Settle(0.1);
    engine::EventBus::Send(AdSdk::MESSAGE_REWARDED_VIDEO_COMPLETE);   // a share succeeding meanwhile
    Settle();
    Tap("Canvas/UITipGetGiftAds/Panel/OK");
    Settle();
    EXPECT_FALSE(Shown("Canvas/UITipGetGiftAds"));
    // Two rewards of 5 each, although a single OK closed the dialog.
    EXPECT_EQ(User().Hints, hints + 10);
}

TEST_F(ScreenWinFlowTest, AWonDailyGivesItsGiftReturnsToTheDailyScreenAndThenShowsSolved) {
    BootToHome();
    Tap("Canvas/UIHome/Content/Daily");
    Settle();
    Tap("Canvas/UIDaily/Content/Easy");
    Settle();
    ASSERT_TRUE(Shown("Canvas/UIGame"));
    const int hints = User().Hints;
    Win();
    ASSERT_TRUE(Shown(kGift));
    EXPECT_EQ(Text(Control().uiTipGetGift->mTipsNum), "+3");
    Tap("Canvas/UITipGetGift/Panel/OK");
    // Longer than the usual settle, since the gift closes and the board then gives way to the
    // daily screen.
    Settle(2);
    EXPECT_EQ(User().Hints, hints + 3);
    ASSERT_TRUE(Shown("Canvas/UIDaily"));
    EXPECT_EQ(Screens()["daily"]["easy"], "1/1");
    // The saved task must agree with the screen, because it is what marks the challenge as won.
    EXPECT_EQ(User().dailyEasyTask->levelState, Define::LevelState::isFinish);
    Tap("Canvas/UIDaily/Content/Easy");
    Settle();
    EXPECT_TRUE(Shown("Canvas/UITipSolved"));
    EXPECT_FALSE(Shown("Canvas/UIGame"));
}

TEST_F(ScreenWinFlowTest, OptionsOverTheBoardReskinItOnCloseOnlyWhenTheThemeChanged) {
    BootToHome();
    OpenLevel(1, 1);
    ASSERT_TRUE(WaitFor([&] { return Game().IsBoardSettled(); }));
    struct Case {
        // Themes tapped in order; the last one is the choice in force when the dialogs close.
        std::vector<int> taps;
        bool reskinned;
    };
    // The order matters: the first case goes to theme 2 and back to 1, which ends as no change, so
    // the second still starts from theme 1 and its move to 3 is a real one.
    for (const Case& c : {Case{{2, 1}, false}, Case{{3}, true}}) {
        Tap("Canvas/UIGame/TopBar/Option");
        Settle();
        ASSERT_TRUE(Shown("Canvas/UIOption"));
        Tap("Canvas/UIOption/Panel/Theme");
        Settle();
        for (int theme : c.taps) Tap("Canvas/UITipTheme/Panel/Theme" + std::to_string(theme));
        Tap("Canvas/UITipTheme/Panel/Done");
        Settle();
        Tap("Canvas/UIOption/Panel/Close");
        // One frame rather than a settle, so the new faces and background must be there right
        // after the close.
        Step();
        const int theme = c.taps.back();
        // In a window the faces change at once, the board staying at rest (ThemeChangeTest).
        EXPECT_EQ(Game().uiMjList.front()->mTheme, c.reskinned ? theme : 1);
        EXPECT_TRUE(Game().IsBoardSettled());
        EXPECT_EQ(Game().mBg->sprite, engine::SpriteCache::Get("Background/bg_" + std::to_string(c.reskinned ? theme : 1)));
    }
}

TEST_F(ScreenWinFlowTest, WinningAnAlreadyWonDailyAgainShowsTheSolvedTextAndCreditsNothing) {
    BootToHome();
    Tap("Canvas/UIHome/Content/Daily");
    Settle();
    Tap("Canvas/UIDaily/Content/Easy");
    Settle();
    Win();
    Tap("Canvas/UITipGetGift/Panel/OK");
    Settle(2);
    // Read after the first gift has been credited, so that only the second win could change it.
    const int hints = User().Hints;
    // The screens do not offer a won challenge again; the automation plays it anyway.
    ASSERT_EQ(BoardAutomation::Play(Define::GameMode::daily, 1, User().dailyEasyTask->id), "");
    Settle();
    Win();
    // The same gift dialog opens for the repeated win; only its text tells that nothing was given.
    ASSERT_TRUE(Shown(kGift));
    EXPECT_EQ(Text(Control().uiTipGetGift->mTipsDesc), "You have already solved it.\nCome back tomorrow!");
    Tap("Canvas/UITipGetGift/Panel/OK");
    Settle(2);
    EXPECT_EQ(User().Hints, hints);   // not the 3 of the gift before
}
