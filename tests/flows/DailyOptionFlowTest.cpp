// The daily challenges, the options with the theme chooser, and the small notices.
#include <functional>

#include "board/UIGame.h"
#include "data/DataSetting.h"
#include "engine/audio/Audio.h"
#include "engine/render/SpriteCache.h"
#include "flows/ScreenFlow.h"
#include "screens/UIDaily.h"
#include "screens/UIHome.h"
#include "screens/UILevel.h"
#include "screens/UIMenu.h"
#include "screens/UIOption.h"
#include "screens/UIQuitWindow.h"
#include "screens/UITipLock.h"
#include "screens/UITipNoDiamond.h"
#include "screens/UITipQuit.h"
#include "screens/UITipShareUnlock.h"
#include "screens/UITipSolved.h"
#include "screens/UITipTheme.h"
#include "screens/UITipUnlock.h"
#include "services/FBSdk.h"
#include "services/Speaker.h"

namespace {
constexpr const char* kDaily = "Canvas/UIDaily";
constexpr const char* kOption = "Canvas/UIOption";

// An ASSERT inside these helpers ends only the helper, not the test that called it. Both start
// from the home screen and settle before they look, so that the opening has finished.
struct DailyOptionFlowTest : ScreenFlow {
    void OpenDaily() {
        Tap("Canvas/UIHome/Content/Daily");
        Settle();
        ASSERT_TRUE(Shown(kDaily));
    }
    void OpenOptions() {
        Tap("Canvas/UIHome/Content/Options");
        Settle();
        ASSERT_TRUE(Shown(kOption));
    }
};
}  // namespace

// Both thresholds are inclusive. At 59 stars both taps are refused, at 60 Hard is refused and
// Normal starts, and at 120 Hard starts at once.
TEST_F(DailyOptionFlowTest, TheHarderChallengesOpenAtSixtyAndAHundredAndTwentyStars) {
    struct Case {
        int stars;
        bool normalOpen, hardOpen;
    };
    for (const Case& c : {Case{59, false, false}, Case{60, true, false}, Case{120, true, true}}) {
        SCOPED_TRACE(c.stars);
        // Every case boots again, since the one before may have ended on the board or the daily
        // screen.
        BootToHome();
        SetStars(c.stars);
        OpenDaily();
        auto daily = Screens()["daily"];
        EXPECT_EQ(daily["normalLocked"], !c.normalOpen);
        EXPECT_EQ(daily["hardLocked"], !c.hardOpen);
        EXPECT_EQ(daily["easy"], "0/1");
        // Cleared here so that the count below covers the tap on Hard alone: a locked challenge
        // must not even make the click sound.
        engine::Audio::ClearRecorded();
        Tap("Canvas/UIDaily/Content/Hard");
        Settle();
        if (!c.hardOpen) {
            EXPECT_TRUE(Shown(kDaily));
            EXPECT_EQ(engine::Audio::PlayCount("se_btnclick"), 0);
            // Normal is tried only after Hard was refused. With Hard open, the first tap has
            // already left the daily screen and there would be no button to tap.
            Tap("Canvas/UIDaily/Content/Normal");
            Settle();
        }
        if (!c.normalOpen) {
            EXPECT_TRUE(Shown(kDaily));
            EXPECT_FALSE(Shown("Canvas/UIGame"));
            continue;
        }
        ASSERT_TRUE(Shown("Canvas/UIGame"));
        EXPECT_FALSE(Shown(kDaily));
        // The board remembers the daily screen as the dialog it was opened from, which is where
        // closing it leads back to.
        EXPECT_EQ(Control().uigame->uiLastDialog.get(), &*Control().uiDaily);
        // Hard was tapped first, so whether it is open also tells which challenge is now running:
        // mode 3 if so, otherwise mode 2.
        const bool hard = c.hardOpen;
        EXPECT_EQ(Control().mPresentMode->gameModeName, hard ? "DailyHard" : "DailyNormal");
        EXPECT_EQ(Control().mPresentMode->id, hard ? 3 : 2);
        EXPECT_EQ(Control().mPresentLevelId, 1);
        // The task record itself, so that the board's win marks the profile's task.
        EXPECT_EQ(Control().mDailyLevel, hard ? &*User().dailyHardTask : &*User().dailyNormalTask);
    }
}

TEST_F(DailyOptionFlowTest, AWonChallengeShowsTheSolvedNoticeAndTheBackKeyLeavesRegardless) {
    BootToHome();
    // The task is marked as won directly, without playing it, and before the screen opens, so that
    // the opening already shows 1/1 and the check mark.
    User().dailyEasyTask->levelState = Define::LevelState::isFinish;
    OpenDaily();
    EXPECT_EQ(Screens()["daily"]["easy"], "1/1");
    EXPECT_EQ(Screens()["daily"]["checked"][0], true);
    EXPECT_EQ(Screens()["daily"]["checked"][1], false);
    Tap("Canvas/UIDaily/Content/Easy");
    Settle();
    EXPECT_TRUE(Shown("Canvas/UITipSolved"));
    EXPECT_FALSE(Shown("Canvas/UIGame"));
    EXPECT_TRUE(Shown(kDaily));
    // The daily screen closes on the back key even with the notice above it.
    Back();
    Settle();
    EXPECT_FALSE(Shown("Canvas/UITipSolved"));
    EXPECT_FALSE(Shown(kDaily));
    EXPECT_TRUE(Shown("Canvas/UIHome"));
}

TEST_F(DailyOptionFlowTest, DailyBeforeTheFirstDayIsProcessedShowsNoTaskAndStartsNoGame) {
    // Boot is used here instead of BootToHome because the tap has to come before the home screen
    // has finished opening and processed the day.
    Boot();
    Tap("Canvas/UIHome/Content/Daily");   // while the home screen still opens: no day processed yet
    Settle();
    ASSERT_TRUE(Shown(kDaily));
    // With no day processed the task is an empty optional. The screen must still show 0/1, and a
    // tap on Easy must log a message and stay, not read the missing task.
    EXPECT_FALSE(User().dailyEasyTask.has_value());
    EXPECT_EQ(Screens()["daily"]["easy"], "0/1");
    Tap("Canvas/UIDaily/Content/Easy");
    Settle();
    EXPECT_FALSE(Shown("Canvas/UIGame"));
    EXPECT_TRUE(Shown(kDaily));
    EXPECT_TRUE(log.Contains("UIDaily: there is no easy daily task yet"));
    Back();   // home again: now the day is processed
    Settle();
    EXPECT_TRUE(Shown("Canvas/UITipDailyLogin"));
    // Coming back to the home screen processes the day after all, which brings up the daily login
    // notice and creates the easy task.
    EXPECT_EQ(User().dailyEasyTask->id, 1);
}

TEST_F(DailyOptionFlowTest, TheTogglesAreSetUpOnceAndSwitchSoundAndMusicAtOnce) {
    BootToHome();
    OpenOptions();
    // Each toggle logs one line when it is set up. The count must still be 1 after the second
    // opening, since setting up again would attach the handlers twice and run them twice for each
    // tap.
    EXPECT_EQ(log.Count("ToggleSound is True"), 1u);
    EXPECT_EQ(log.Count("ToggleMusic is True"), 1u);
    Back();
    Settle();
    OpenOptions();
    EXPECT_EQ(log.Count("ToggleSound is True"), 1u);

    Speaker* speaker = Speaker::Instance();
    ASSERT_TRUE(speaker->mMusic->isPlaying());
    // There is no Settle between a tap and its check: the music and the saved record must change
    // during the tap itself, not when the options close.
    Tap("Canvas/UIOption/Panel/ToggleMusic");
    EXPECT_FALSE(speaker->mMusic->isPlaying());
    EXPECT_FALSE(game->Dump()["stores"]["DataSettingSave"]["music"]);
    EXPECT_TRUE(log.Contains("ToggleMusic is False"));
    Tap("Canvas/UIOption/Panel/ToggleMusic");
    EXPECT_TRUE(speaker->mMusic->isPlaying());
    Tap("Canvas/UIOption/Panel/ToggleSound");
    EXPECT_FALSE(game->Dump()["stores"]["DataSettingSave"]["sound"]);
    // The recording is cleared after sound was switched off, so the count of 0 belongs to the tap
    // on Close alone.
    engine::Audio::ClearRecorded();
    Tap("Canvas/UIOption/Panel/Close");
    EXPECT_EQ(engine::Audio::PlayCount("se_btnclick"), 0);   // sound is off now
}

TEST_F(DailyOptionFlowTest, AStoredSwitchOffRunsItsHandlerOnceWhenTheOptionsFirstOpen) {
    // The callback stores a settings record with sound off, so the options open on a value that
    // differs from the default.
    BootToHome({2026, 12, 23}, [] { GameSaveData::Instance()->Save(DataSetting::SaveName, DataSettingSave{false, true}); });
    OpenOptions();
    // The listener comes first, so setting the stored value runs it, then the set-up line follows.
    EXPECT_EQ(log.Count("ToggleSound is False"), 2u);
    // The handler ran while the screen was being set up, and it must not have flipped the stored
    // value: sound is still off on screen and in the store.
    EXPECT_EQ(Screens()["option"]["sound"], false);
    EXPECT_FALSE(game->Dump()["stores"]["DataSettingSave"]["sound"]);
}

TEST_F(DailyOptionFlowTest, TheThemeChooserSavesEveryTapAndThePreviewFollows) {
    BootToHome();
    OpenOptions();
    Tap("Canvas/UIOption/Panel/Theme");
    Settle();
    ASSERT_TRUE(Shown("Canvas/UITipTheme"));
    // One flag for each theme, of which only the chosen one is true. After Theme2 the mark has
    // moved to the second place and left the first.
    EXPECT_EQ(Screens()["theme"]["selected"], nlohmann::ordered_json::parse("[true,false,false]"));
    Tap("Canvas/UITipTheme/Panel/Theme2");
    EXPECT_EQ(User().Theme, 2);
    EXPECT_EQ(game->Dump()["stores"]["DataGameUserSave"]["Theme"], 2);
    EXPECT_EQ(Screens()["theme"]["selected"], nlohmann::ordered_json::parse("[false,true,false]"));
    // The preview belongs to the options screen underneath, which has to follow while the chooser
    // is still open.
    EXPECT_EQ(Control().uioption->mTheme->sprite, engine::SpriteCache::Get("UI/theme_preview_2"));
    // The tap alone sets the theme, and Done only closes the chooser. That is why theme 3 is still
    // there when the options open again below.
    Tap("Canvas/UITipTheme/Panel/Theme3");
    EXPECT_EQ(User().Theme, 3);
    Tap("Canvas/UITipTheme/Panel/Done");
    Settle();
    EXPECT_FALSE(Shown("Canvas/UITipTheme"));
    EXPECT_TRUE(Shown(kOption));
    // One back key reaches both when both are open: neither checks what is above it.
    Tap("Canvas/UIOption/Panel/Theme");
    Settle();
    Back();
    Settle();
    EXPECT_FALSE(Shown("Canvas/UITipTheme"));
    EXPECT_FALSE(Shown(kOption));
    EXPECT_TRUE(Shown("Canvas/UIHome"));
    OpenOptions();
    // The options take note of the theme afresh at each opening, so this is now 3 and not the 1 of
    // the first time.
    EXPECT_EQ(Screens()["option"]["themeAtOpening"], 3);
}

// The desktop has no share client: no share button anywhere, and a share asked for anyway pays nothing.
// (The phone's share sheet and its once-a-day rule are the services' flows.)
TEST_F(DailyOptionFlowTest, TheDesktopOffersNoShareAndAShareWithoutAClientGivesNothing) {
    BootToHome();
    OpenOptions();
    EXPECT_EQ(Screens()["option"]["share"], false);
    Back();
    Settle();
    Control().ShowTipNoDiamond(true, nullptr, nullptr);
    Settle();
    EXPECT_FALSE(Shown("Canvas/UITipNoDiamond/Panel/Share"));
    Back();
    Settle();
    Control().ShowTipShareUnlock(true, nullptr, nullptr);
    Settle();
    EXPECT_FALSE(Shown("Canvas/UITipShareUnlock/Panel/Share"));
    Back();
    Settle();
    // Calls the service directly, as no button leads there. The failure must be logged, and the
    // gift notice must stay away because nothing was shared.
    FBSdk::Instance()->Share();
    Settle();
    EXPECT_TRUE(log.Contains("ShareOnError msg = ShareLink error!"));
    EXPECT_FALSE(Shown("Canvas/UITipGetGiftAds"));
}

TEST_F(DailyOptionFlowTest, ThePlainNoticesCloseOnTheBackKeyAndTheHomeScreenStays) {
    BootToHome();
    using Show = std::function<void(UIControl&)>;
    struct Case {
        const char* path;
        Show show;
    };
    // Each notice has its own Show method, so a small lambda gives them all one form. A new notice
    // that closes on the back key can be covered by adding a line here.
    const Case cases[] = {
        {"Canvas/UITipSolved", [](UIControl& c) { c.ShowTipSolved(true, nullptr, nullptr); }},
        {"Canvas/UITipLock", [](UIControl& c) { c.ShowTipLock(true, nullptr, nullptr); }},
        {"Canvas/UITipUnlock", [](UIControl& c) { c.ShowTipUnlock(true, nullptr, nullptr); }},
        {"Canvas/UITipNoDiamond", [](UIControl& c) { c.ShowTipNoDiamond(true, nullptr, nullptr); }},
        {"Canvas/UITipShareUnlock", [](UIControl& c) { c.ShowTipShareUnlock(true, nullptr, nullptr); }},
        {"Canvas/UITipQuit", [](UIControl& c) { c.ShowTipQuit(true, nullptr, nullptr); }},
        {"Canvas/UITipTheme", [](UIControl& c) { c.ShowTipTheme(true, nullptr, nullptr); }},
        {"Canvas/UIOption", [](UIControl& c) { c.ShowOption(true, nullptr, nullptr); }},
        {"Canvas/UITipVideoUnavailable", [](UIControl& c) { c.ShowTipVideoUnavailable(true, nullptr, nullptr); }},
    };
    // All cases run in one boot, so each must leave the home screen as it found it for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        c.show(Control());
        Settle();
        ASSERT_TRUE(Shown(c.path));
        Back();
        Settle();
        EXPECT_FALSE(Shown(c.path));
        EXPECT_TRUE(Shown("Canvas/UIHome"));
        // The press that closes the notice must not also count as a request to quit on the home
        // screen below.
        EXPECT_FALSE(Shown("Canvas/UIQuitWindow"));
    }
}

TEST_F(DailyOptionFlowTest, TheNoticesNoFlowOpensSayWhatTheyShould) {
    BootToHome();
    SetStars(12);
    Control().ShowTipLock(true, nullptr, nullptr);
    Settle();
    // With 12 stars the text asks for 18 more, so Rotate Mode opens at 30.
    EXPECT_EQ(Control().uiTipLock->mDesc->text, "You need 18 stars more to unlock Rotate Mode!");
    Back();
    Settle();

    // The unlock notice shows the price with the lock closed, and OK re-opens what it was shown from.
    UITipUnlock& unlock = *Control().uiTipUnlock;
    // The mode is set before the notice is shown, so that its price, 150, is there when the notice
    // opens. The menu passed to Show is the dialog that OK must bring back.
    unlock.SetGameMode(Progress().GetGameModeData("Fashionable"));
    Control().ShowTipUnlock(true, &*Control().uimenu, nullptr);
    Settle();
    EXPECT_EQ(unlock.mPrice->text, "150");
    EXPECT_TRUE(unlock.mLockBox->activeSelf());
    EXPECT_FALSE(unlock.mUnlockBox->activeSelf());
    Tap("Canvas/UITipUnlock/Panel/Unlock");   // does nothing
    EXPECT_TRUE(Shown("Canvas/UITipUnlock"));
    Tap("Canvas/UITipUnlock/Panel/OK");
    Settle();
    EXPECT_FALSE(Shown("Canvas/UITipUnlock"));
    EXPECT_TRUE(Shown("Canvas/UIMenu"));
    // The menu that OK brought back is closed without a flow of its own, so that it does not stay
    // open during the next part.
    Control().uimenu->Close(false, false, nullptr);

    // Leaving a level closes the board back to the screen it came from.
    Control().uigame->Show(false, &*Control().uilevel, nullptr);
    Control().ShowTipQuit(true, nullptr, nullptr);
    Settle();
    Tap("Canvas/UITipQuit/Panel/Leave");
    Settle();
    EXPECT_FALSE(Shown("Canvas/UIGame"));
    EXPECT_TRUE(Shown("Canvas/UILevel"));
}
