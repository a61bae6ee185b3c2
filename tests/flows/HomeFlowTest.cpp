// The home screen and the login reward, from the first launch on.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/Application.h"
#include "engine/audio/Audio.h"
#include "engine/core/EventBus.h"
#include "engine/io/SystemUrl.h"
#include "flows/ScreenFlow.h"
#include "ads/SelfAd.h"
#include "engine/io/Resources.h"
#include "screens/UIDaily.h"
#include "screens/UIGiftIcon.h"
#include "screens/UIHome.h"
#include "screens/UIMenu.h"
#include "screens/UITipDailyLogin.h"

namespace {
// Drives the home screen and the login reward in-process, one simulated frame at a time, and reads
// the outcome from the screens, the user's profile, the log and the recorded ads, links and
// sounds. Most tests boot a fresh game, tap or press back, let frames run and check what is shown
// and credited. The profile carries the state that matters: its last login day decides whether a
// day is new, its streak decides the gift. Checks placed directly after a tap, with no frames
// between, pin what must happen within the call itself.
constexpr const char* kReward = "Canvas/UITipDailyLogin";

struct HomeFlowTest : ScreenFlow {
    // Looked up through Control() at each call, so a test that boots more than once holds no
    // reference from an earlier boot. The game must have been booted before the first call.
    UITipDailyLogin& Reward() { return *Control().uiTipDailyLogin.get(); }
    UIHome& Home() { return *Control().uihome.get(); }
    // Runs frames until `done` holds (at most `seconds`); false if it never did.
    bool RunUntil(const std::function<bool()>& done, double seconds = 3) {
        // At 60 frames a second the default of 3 seconds allows 180 steps. The condition is tested
        // before each step, so a state that already holds costs no frame and a short-lived one,
        // such as the reward still opening, is caught on the frame it appears.
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (done()) return true;
            Step();
        }
        // The last step may be the one that brings the state about, so it gets a test of its own.
        return done();
    }
    // The reward is on screen and still opening.
    bool RewardOpening() { return Shown(kReward) && !Reward().hasOpened(); }
    // A profile whose streak stands at `days`, last seen on `lastLoginDay`, a day of the month.
    // Hints is left at its default of 5, which the expected totals build on.
    static DataGameUserSave StreakOf(int days, int lastLoginDay) {
        DataGameUserSave user;
        user.loginTime = user.shareTime = lastLoginDay;
        user.continuousLoginTimes = days;
        user.finishDailyTimes = days;
        return user;
    }
};
}  // namespace

// The order is the point here: the credit is in the profile while the reward is still opening, so
// cutting the animation short can't lose it. The later checks for the same 7 hints prove that
// neither the end of the opening, nor OK, nor a relaunch adds to it.
TEST_F(HomeFlowTest, FirstLaunchCreditsDayOneWithTheDayBeforeTheRewardOpensAndMakesTasksOne) {
    Boot();
    ASSERT_TRUE(RunUntil([&] { return RewardOpening(); }));
    EXPECT_FALSE(Home().mCanClick);
    EXPECT_EQ(User().Hints, 7);   // credited with the day, before the opening
    // While it opens, Play, Daily and Options are ignored.
    Tap("Canvas/UIHome/Content/Play");
    // The button lies on a home screen that is still visible, so mCanClick being false is what has
    // to stop the tap, not a hidden target.
    Tap("Canvas/UIHome/Content/Daily");
    Tap("Canvas/UIHome/Content/Options");
    EXPECT_TRUE(Shown("Canvas/UIHome"));
    EXPECT_FALSE(Shown("Canvas/UIMenu") || Shown("Canvas/UIDaily") || Shown("Canvas/UIOption"));

    ASSERT_TRUE(RunUntil([&] { return Reward().hasOpened(); }));
    EXPECT_TRUE(Home().mCanClick);
    EXPECT_EQ(User().Hints, 7);
    EXPECT_EQ(User().continuousLoginTimes, 1);
    EXPECT_EQ(User().loginTime, 23);
    for (const auto& task : {User().dailyEasyTask, User().dailyNormalTask, User().dailyHardTask}) {
        ASSERT_TRUE(task);
        EXPECT_EQ(task->id, 1);
        EXPECT_EQ(task->levelState, Define::LevelState::unLock);
    }
    auto login = Screens()["login"];
    EXPECT_EQ(login["gift"], "+ 2");
    EXPECT_EQ(login["marks"][0], false);
    EXPECT_EQ(Ads().switchMenuVideoRequests, 0);   // no menu video on a new day
    // Today's mark lights 3.5 seconds after the opening; 3.6 leaves a margin of a few frames.
    Settle(3.6);
    EXPECT_EQ(Screens()["login"]["marks"][0], true);
    Tap("Canvas/UITipDailyLogin/Panel/OK");
    Settle();
    EXPECT_FALSE(Shown(kReward));
    EXPECT_EQ(User().Hints, 7);

    // Showing the home screen again that day shows nothing and asks for the menu video instead.
    Tap("Canvas/UIHome/Content/Play");
    Settle();
    ASSERT_TRUE(Shown("Canvas/UIMenu"));
    // Compared as a difference, since the way to the menu may have asked for videos of its own.
    const int videos = Ads().switchMenuVideoRequests;
    Back();
    Settle();
    EXPECT_TRUE(Shown("Canvas/UIHome"));
    EXPECT_FALSE(Shown(kReward));
    EXPECT_EQ(Ads().switchMenuVideoRequests, videos + 1);
    EXPECT_EQ(User().Hints, 7);

    // A relaunch the same day does not reward again either.
    game->Relaunch();
    // The relaunch reads the stored profile back; if the login day had not been saved, the reward
    // would open again and the hints would go past 7.
    Settle();
    EXPECT_FALSE(Shown(kReward));
    EXPECT_EQ(User().Hints, 7);
}

TEST_F(HomeFlowTest, ANewDayAfterMidnightIsProcessedOnTheNextReturnHome) {
    BootToHome();
    Tap("Canvas/UIHome/Content/Play");
    Settle();
    // The date changes while the menu is up and the home screen is closed, so the new day has to
    // be noticed on the return, not at a launch.
    game->env().SetDate({2026, 12, 24});
    Settle();
    EXPECT_FALSE(Shown(kReward));   // not before the home screen shows
    Back();
    ASSERT_TRUE(RunUntil([&] { return Shown(kReward) && Reward().hasOpened(); }));
    EXPECT_EQ(Reward().mDate, 2);
    // Day one left 7 hints and day two gives 5, so 12 in all.
    EXPECT_EQ(User().Hints, 7 + 5);
    EXPECT_EQ(User().dailyEasyTask->id, 2);
    EXPECT_EQ(User().dailyHardTask->levelState, Define::LevelState::unLock);
}

TEST_F(HomeFlowTest, DayFourCreditsThirtyWithTheEarlierMarksLitAndTodaysAfterThreeAndAHalfSeconds) {
    // Last login on the 22nd with a streak of 3, started on the 23rd: the next day in a row, so
    // the streak grows to 4 and the gift is that of day four.
    Boot({2026, 12, 23}, [] { StoreUser(StreakOf(3, 22)); });
    ASSERT_TRUE(RunUntil([&] { return Shown(kReward) && Reward().hasOpened(); }));
    EXPECT_EQ(User().Hints, 5 + 30);
    auto login = Screens()["login"];
    EXPECT_EQ(login["date"], 4);
    EXPECT_EQ(login["gift"], "+ 30");
    // Days one to three are lit from the start. Index 3 is today's mark, still dark until its time
    // comes.
    EXPECT_EQ(login["marks"], nlohmann::ordered_json::parse("[true,true,true,false,false,false,false]"));
    Settle(3.4);
    EXPECT_EQ(Screens()["login"]["marks"][3], false);
    // 3.4 seconds was too early and 3.4 + 0.2 = 3.6 is past the mark's 3.5, so the two checks
    // close in on the moment from both sides.
    Settle(0.2);
    EXPECT_EQ(Screens()["login"]["marks"][3], true);
    EXPECT_EQ(User().Hints, 35);
}

TEST_F(HomeFlowTest, ARewardCutShortStillCreditsOnceAndFreesTheHomeButtons) {
    struct Case {
        const char* how;
        std::function<void(HomeFlowTest&)> cut;
    };
    // Each case boots anew. The second could neither see the reward open nor end at 7 hints if it
    // started from the profile the first one left, already credited for that day.
    for (const Case& c : {Case{"back", [](HomeFlowTest& t) { t.Back(); }},
                          Case{"OK", [](HomeFlowTest& t) { t.Tap("Canvas/UITipDailyLogin/Panel/OK"); }}}) {
        SCOPED_TRACE(c.how);
        Boot();
        // The cut has to come while the reward is opening; once opened, this would only test an
        // ordinary close.
        ASSERT_TRUE(RunUntil([&] { return RewardOpening(); }));
        c.cut(*this);
        Settle(2);
        EXPECT_FALSE(Shown(kReward));
        EXPECT_EQ(User().Hints, 7);
        EXPECT_TRUE(Home().mCanClick);
        EXPECT_FALSE(Shown("Canvas/UIQuitWindow"));   // the back key did not reach past the reward
        Tap("Canvas/UIHome/Content/Play");
        Settle();
        EXPECT_TRUE(Shown("Canvas/UIMenu"));
        // Longer than the 3.5 seconds today's mark takes, so a credit still pending from the
        // interrupted reward would show up here.
        Settle(4);
        EXPECT_EQ(User().Hints, 7);
    }
}

TEST_F(HomeFlowTest, PlayAndDailySetTheGameKindAndOpenTheirScreenOnceTheHomeHasClosed) {
    BootToHome();
    Tap("Canvas/UIHome/Content/Daily");
    // No frame has run since the tap: the game kind is set at once, while the screen change waits
    // for the home screen to finish closing.
    EXPECT_EQ(Control().gameMode, Define::GameMode::daily);
    EXPECT_TRUE(log.Contains("Play isRedirect: False"));
    EXPECT_TRUE(Shown("Canvas/UIHome"));   // closing first
    EXPECT_FALSE(Shown("Canvas/UIDaily"));
    Settle();
    EXPECT_FALSE(Shown("Canvas/UIHome"));
    ASSERT_TRUE(Shown("Canvas/UIDaily"));
    // The opened screen keeps the home screen as the dialog it came from; the Back below returns
    // there, or the next tap on Play would find no button.
    EXPECT_EQ(Control().uiDaily->uiLastDialog.get(), &Home());
    Back();
    Settle();
    Tap("Canvas/UIHome/Content/Play");
    Settle();
    EXPECT_EQ(Control().gameMode, Define::GameMode::normal);
    ASSERT_TRUE(Shown("Canvas/UIMenu"));
    EXPECT_EQ(Control().uimenu->uiLastDialog.get(), &Home());
}

TEST_F(HomeFlowTest, TheRedirectSwitchOpensOnlyTheDecodedWebOrStoreLink) {
    BootToHome();
    Ads().forceRedirect = true;
    struct Case {
        const char* remote;
        const char* opened;   // null: nothing opens
    };
    // %2B decodes to a plus and a literal plus stays one, not a space. In the second link the
    // malformed %zz and the cut-off %4 pass through unchanged. Other schemes are refused, and so
    // is a web link with a decoded line break in it.
    for (const Case& c : {Case{"https%3A%2F%2Fexample.org%2Fplay%3Fq%3Da%2Bb+c", "https://example.org/play?q=a+b+c"},
                          Case{"market%3A%2F%2Fdetails%3Fid%3Dorg.x%zz%4", "market://details?id=org.x%zz%4"},
                          Case{"javascript%3Aalert(1)", nullptr}, Case{"file%3A%2F%2F%2Fetc%2Fpasswd", nullptr},
                          Case{"https%3A%2F%2Fexample.org%0A--x", nullptr}, Case{"", nullptr}}) {
        SCOPED_TRACE(c.remote);
        Ads().redirectUrl = c.remote;
        // Links and log lines add up over the test, so both are cleared before the tap; otherwise
        // a refused case would still see the link opened by an earlier one.
        engine::SystemUrl::ClearRecorded();
        log.Clear();
        Tap("Canvas/UIHome/Content/Play");
        Settle();
        EXPECT_TRUE(log.Contains("Play isRedirect: True"));
        EXPECT_TRUE(Shown("Canvas/UIHome"));
        EXPECT_FALSE(Shown("Canvas/UIMenu"));
        if (c.opened) {
            EXPECT_EQ(engine::SystemUrl::Recorded(), std::vector<std::string>{c.opened});
        } else {
            EXPECT_TRUE(engine::SystemUrl::Recorded().empty());
            // With no link set nothing may open, but a refusal in the log is expected only for a
            // link that was there.
            if (*c.remote) {
                EXPECT_TRUE(log.Contains("the redirect link was refused"));
            }
        }
    }
    Ads().redirectUrl = "https%3A%2F%2Fexample.org%2Fdaily";
    engine::SystemUrl::ClearRecorded();
    Tap("Canvas/UIHome/Content/Daily");
    // The game kind is set even when the tap leads to a link and not to the daily screen.
    EXPECT_EQ(Control().gameMode, Define::GameMode::daily);
    EXPECT_EQ(engine::SystemUrl::Recorded(), std::vector<std::string>{"https://example.org/daily"});
}

TEST_F(HomeFlowTest, TheVideoButtonAlwaysAnswersAndRequestsOneVideoAtATime) {
    Boot();
    ASSERT_TRUE(RunUntil([&] { return RewardOpening(); }));
    Tap("Canvas/UIHome/Content/Video");   // works while the reward opens
    EXPECT_TRUE(Shown("Canvas/UITipVideoUnavailable"));
    EXPECT_EQ(log.Count("AdSdk.Instance.canWatchVideo: False"), 1u);
    Tap("Canvas/UIHome/Content/Video");
    // Still one line after two taps: while the notice is up, a second tap does not ask again.
    EXPECT_EQ(log.Count("AdSdk.Instance.canWatchVideo: False"), 1u);
    Settle();
    Back();   // closes the notice and the reward; the home screen stays
    Settle();
    ASSERT_FALSE(Shown("Canvas/UITipVideoUnavailable"));

    Ads().videos = true;
    Tap("Canvas/UIHome/Content/Video");
    Tap("Canvas/UIHome/Content/Video");
    // Both taps come with no settling between them, so the second meets a request still under way
    // and must not start another.
    EXPECT_EQ(Ads().rewardedVideoRequests, 1);
    EXPECT_EQ(log.Count("AdSdk.Instance.canWatchVideo: True"), 1u);
    ASSERT_TRUE(Shown("Canvas/UITipVideoOpen"));
    // The finished video closes the notice at once and offers the gift.
    engine::EventBus::Send(AdSdk::MESSAGE_REWARDED_VIDEO_COMPLETE);
    // No frame runs between the event and these checks, so its listeners do all of this within
    // Send.
    EXPECT_FALSE(Shown("Canvas/UITipVideoOpen"));
    EXPECT_TRUE(Shown("Canvas/UITipGetGiftAds"));
}

TEST_F(HomeFlowTest, TheBackKeyOpensTheQuitWindowSilentlyOnlyWhenTheHomeIsAlone) {
    BootToHome();
    Tap("Canvas/UIHome/Content/Options");
    Settle();
    Back();   // closes the options only
    Settle();
    EXPECT_FALSE(Shown("Canvas/UIOption"));
    EXPECT_FALSE(Shown("Canvas/UIQuitWindow"));

    // Drops the sounds of the options dialog, so the counts below belong to the quit window alone.
    engine::Audio::ClearRecorded();
    Back();
    Settle();
    ASSERT_TRUE(Shown("Canvas/UIQuitWindow"));
    EXPECT_EQ(engine::Audio::PlayCount("se_btnclick"), 0);
    Back();   // the window closes like any dialog, with the click
    Settle();
    EXPECT_FALSE(Shown("Canvas/UIQuitWindow"));
    EXPECT_EQ(engine::Audio::PlayCount("se_btnclick"), 1);
    EXPECT_TRUE(Shown("Canvas/UIHome"));

    Back();
    Settle();
    const int moved = engine::Application::movedToBackgroundCount();
    Tap("Canvas/UIQuitWindow/Panel/Quit");
    EXPECT_TRUE(engine::Application::isQuitting());
    // The desktop ends the program; headless, the move is recorded first for the automation.
    EXPECT_EQ(engine::Application::movedToBackgroundCount(), moved + 1);
    EXPECT_TRUE(log.Contains("AdSdk SentToBack"));
}

TEST_F(HomeFlowTest, ARewardShownWithoutItsAnimationShowsTheStreakDayOfTheProfileAndCreditsNothing) {
    BootToHome();
    User().continuousLoginTimes = 4;
    const int hints = User().Hints;
    // Only the streak was changed, not the login day, so the board must read day 4 and its gift
    // from the profile as it stands.
    Control().ShowTipDailyLogin(false, nullptr, nullptr);   // opens within the call
    EXPECT_EQ(Reward().mDate, 4);
    EXPECT_EQ(Screens()["login"]["gift"], "+ 30");
    EXPECT_EQ(User().Hints, hints);   // the home screen credits a day, with the day
}

TEST_F(HomeFlowTest, TheGiftIconWaitsForTheRewardBoardAndAGeneralIconThenPromotesItOnTap) {
    BootToHome();
    UIGiftIcon* icon = game->Find("Canvas/UIHome/Content/GiftIcon")->GetComponent<UIGiftIcon>();
    ASSERT_NE(icon, nullptr);
    // The icon's object is there from the start; its child Gift is what appears or stays hidden.
    const char* shownPath = "Canvas/UIHome/Content/GiftIcon/Gift";
    Step(3);
    EXPECT_FALSE(Shown(shownPath));

    Ads().rewardBoard = true;   // ready, but nothing in the catalogue qualifies yet
    SelfAd::Instance()->selfAdIconList.push_back({"other.png", "/nowhere/other.png", 5, "org.other.app", true});
    Step(3);
    EXPECT_FALSE(Shown(shownPath));
    EXPECT_FALSE(icon->hasShow);

    // A promotion's icon is a PNG or JPEG file of its own (the game's pictures are stored as WebP).
    const std::string picture = (game->env().dataDir() / "promoted.png").string();
    // Drawn by the test itself and saved in its data folder, so the icon loads from a real file
    // without network or game assets.
    SDL_Surface* drawn = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(drawn, nullptr, 0xFF2080C0);
    ASSERT_EQ(IMG_SavePNG(drawn, picture.c_str()), 0);
    SDL_FreeSurface(drawn);
    SelfAd::Instance()->selfAdIconList.push_back({"promoted.png", picture, 1, "", true});
    Step();
    EXPECT_TRUE(Shown(shownPath));
    EXPECT_TRUE(icon->hasShow);
    // The picture is fetched on a worker thread: wait for it in real time, not in frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Stepping lets the game pick up the finished picture, and the short sleep gives the worker
    // time to load it. On a timeout the check after the loop fails.
    while (!icon->uiGift->sprite && std::chrono::steady_clock::now() < deadline) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_NE(icon->uiGift->sprite, nullptr);
    Tap(shownPath);
    EXPECT_EQ(Ads().selfAdsShown, 1);
    EXPECT_TRUE(Shown(shownPath));   // set up again with the next random app
}

// The login day is kept as a day of the month: 23 December and 23 January are both 23, so the
// launch a month later credits nothing and the daily task stays at 1.
TEST_F(HomeFlowTest, TheSameDayOfALaterMonthIsNoNewDay) {
    BootToHome();
    const int hints = User().Hints;
    game->env().SetDate({2027, 1, 23});
    game->Relaunch();
    Settle();
    EXPECT_FALSE(Shown(kReward));
    EXPECT_EQ(User().Hints, hints);
    EXPECT_EQ(User().dailyEasyTask->id, 1);
}
