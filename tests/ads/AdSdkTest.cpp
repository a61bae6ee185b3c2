// The ad manager off the phone: defaults, the exit flow, analytics; link sharing without a client.
#include <gtest/gtest.h>

#include "ads/AdSdk.h"
#include "controller/UIControl.h"
#include "engine/Application.h"
#include "engine/core/Log.h"
#include "screens/UIQuitWindow.h"
#include "screens/UITipGetGift.h"
#include "services/FBSdk.h"
#include "support/GameHarness.h"

using Call = platform::RecordingAnalytics::Call;

// The harness has already set the manager up on the game's canvas, so this reads the values a game
// gets when no ad service answers.
TEST(AdSdkTest, OffThePhoneNothingShowsAndTheReadersGiveTheirDefaults) {
    GameHarness game;
    AdSdk* ads = AdSdk::Instance();
    EXPECT_TRUE(ads->isInited);
    EXPECT_EQ(ads->canvasGo.get(), game.control().canvas.get());
    EXPECT_FALSE(ads->canWatchVideo());
    EXPECT_FALSE(ads->IsShowRewardBoard());
    EXPECT_EQ(ads->GetRatePopTimes(), 0);
    EXPECT_FALSE(ads->IsForceRedirect());
    EXPECT_EQ(ads->GetRedirectUrl(), "");
    EXPECT_TRUE(ads->GetVideoSwitch());
    EXPECT_FALSE(ads->GetAdAfterRated());
    // The callback stands for the reward; if it ever ran, the test would fail.
    ads->ShowRewardedVideo([] { FAIL() << "no video off the phone"; });
    ads->ShowSmartInterstitial(3);
    ads->ShowSwitchMenuVideo();
    engine::LogCapture log;
    // A second Init must return before it touches anything: the null passed here would otherwise
    // replace the canvas checked below.
    ads->Init(nullptr);
    EXPECT_TRUE(log.Contains("Already init adsdk!"));
    EXPECT_EQ(ads->canvasGo.get(), game.control().canvas.get());
}

TEST(AdSdkTest, AnalyticsGoToThePlatformService) {
    GameHarness game;
    // Drops whatever the game reported while starting, so the exact comparison below sees only
    // this test's calls.
    game.analytics().calls.clear();
    AdSdk* ads = AdSdk::Instance();
    engine::LogCapture log;
    ads->UmengOnEvent("HitTip", "7");
    ads->UmengOnEvent("Plain");
    ads->UmengStartLevel("61");
    ads->UmengFinishLevel("61");
    ads->UmengFailLevel("62");
    EXPECT_EQ(game.analytics().calls,
              (std::vector<Call>{{"onEvent", "HitTip", "7"}, {"onEvent", "Plain", ""}, {"startLevel", "", "61"},
                                 {"finishLevel", "", "61"}, {"failLevel", "", "62"}}));
    EXPECT_TRUE(log.Contains("UmengStartLevel umengid: 61"));
}

// Covers both ways out: the window asks first when there is one, and without it the request ends
// the run.
TEST(AdSdkTest, QuitOpensTheQuitWindowOrLeaves) {
    GameHarness game;
    AdSdk* ads = AdSdk::Instance();
    ads->ShowQuit();
    EXPECT_TRUE(game.control().uiQuitWindow->IsShow());
    EXPECT_FALSE(engine::Application::isQuitting());
    // Without a quit window the game goes: recorded headless, and the run ends.
    engine::GameObject::Destroy(game.control().uiQuitWindow->gameObject());
    // A frame passes after the destruction, before quitting is asked for again.
    game.Step();
    // The count is compared with its value just before the call, so earlier moves to the
    // background do not matter.
    const int moved = engine::Application::movedToBackgroundCount();
    ads->ShowQuit();
    EXPECT_EQ(engine::Application::movedToBackgroundCount(), moved + 1);
    EXPECT_TRUE(engine::Application::isQuitting());
}

// Without a client the share ends in the error within the call itself, so no frames are run before
// the checks.
TEST(FBSdkTest, AShareWithoutAClientReportsItsStartAndGrantsNothing) {
    GameHarness game;
    FBSdk* fb = FBSdk::Instance();
    EXPECT_FALSE(fb->IsInitialized());   // the desktop has no share client
    game.analytics().calls.clear();
    engine::LogCapture log;
    fb->Share();
    // The exact list also shows that the error sends no event of its own.
    EXPECT_EQ(game.analytics().calls, (std::vector<Call>{{"onEvent", "FaceBookShare", "Enter"}}));
    EXPECT_TRUE(log.Contains("ShareOnError msg = ShareLink error!"));
    EXPECT_FALSE(fb->TodayShareSuccess());
    EXPECT_FALSE(game.control().uiTipGetGiftAds->IsShow());
    // A success grants the video's gift; finishing the day's task clears the flag.
    fb->ShareOnSuccess("ok");
    EXPECT_TRUE(fb->TodayShareSuccess());
    EXPECT_TRUE(game.control().uiTipGetGiftAds->IsShow());
    fb->FinishTodayShareTask();
    EXPECT_FALSE(fb->TodayShareSuccess());
}
