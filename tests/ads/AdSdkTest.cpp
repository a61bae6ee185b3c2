// The ad manager's own decisions, with adapters whose load states a test sets: the weighted choice, the
// video cap and its reward, one full-screen ad at a time, leaving the game.
#include <gtest/gtest.h>

#include "ads/AdSdk.h"
#include "engine/Application.h"
#include "engine/core/EventBus.h"
#include "engine/core/Log.h"
#include "platform/Device.h"
#include "support/TestEnvironment.h"

namespace {
using Kind = AdSdk::WeightKind;

// An ad network without a network. The test sets the three load flags itself, and ShowVideo only
// keeps the callback, so the test decides when a video ends and how often it reports that.
struct FakeAd : AdBase {
    std::string code;
    bool banner = false, interstitial = false, video = false;
    int interstitialsShown = 0;
    std::function<void()> lastCallback;
    explicit FakeAd(std::string c) : code(std::move(c)) {}
    std::string ToString() const override { return code; }
    bool IsBannerLoaded() override { return banner; }
    bool IsInterstitalLoaded() override { return interstitial; }
    bool IsVideoLoaded() override { return video; }
    void ShowInterstitial() override { ++interstitialsShown; }
    void ShowVideo(std::function<void()> callback) override { lastCallback = std::move(callback); }
};

struct AdSdkTest : ::testing::Test {
    TestEnvironment env;
    AdSdk* ads = nullptr;
    void SetUp() override {
        platform::DeviceOptions options;
        options.name = "android-sim";
        ASSERT_TRUE(platform::Device::Install(options));
        ads = AdSdk::Instance();
        ads->Init(nullptr);
        // The manager creates its configuration in Init, and only on a phone; the tests below
        // write straight into it.
        ASSERT_TRUE(ads->adConfg);
    }
    void TearDown() override { platform::Device::Install({}); }
    // Adds an ad that is loaded for all three kinds with the same weight. The manager's list owns
    // it, so the returned pointer is good only until that list is cleared.
    FakeAd* Add(const std::string& code, int weight) {
        auto ad = std::make_unique<FakeAd>(code);
        ad->priorityBanner = ad->priorityInterstitial = ad->priorityVideo = weight;
        ad->banner = ad->interstitial = ad->video = true;
        FakeAd* raw = ad.get();
        ads->adList.push_back(std::move(ad));
        return raw;
    }
    // Puts a fixed number in place of the random draw, so a choice can be checked exactly. No
    // choice reads as "none".
    std::string Pick(Kind kind, long long r) {
        AdBase* ad = ads->ChooseByWeight(kind, [r](long long) { return r; });
        return ad ? ad->ToString() : "none";
    }
};

// The draw lies between 0 and the total less one, and the first ad whose running total is above it
// wins. With weights 3 and 1 the totals are 3 and 4, so 0, 1 and 2 give "a" and 3 gives "b".
TEST_F(AdSdkTest, WeightedChoiceFollowsTheRunningTotals) {
    Add("a", 3);
    Add("b", 1);
    long long seenTotal = 0;
    // The comma stores the total offered to the draw and then returns 0 as the number drawn.
    ads->ChooseByWeight(Kind::Banner, [&](long long total) { return seenTotal = total, 0; });
    EXPECT_EQ(seenTotal, 4);
    const std::vector<std::string> expected = {"a", "a", "a", "b"};
    for (int r = 0; r < 4; ++r) EXPECT_EQ(Pick(Kind::Banner, r), expected[r]) << r;
}

TEST_F(AdSdkTest, WeightsOfZeroOrBelowAreNeverChosenAndTotalsDoNotOverflow) {
    engine::LogCapture log;
    Add("zero", 0);
    Add("neg", -5);
    EXPECT_EQ(Pick(Kind::Interstitial, 0), "none");   // only weightless ads are loaded
    EXPECT_TRUE(log.Contains("neg_f is -5, counted as 0"));
    Add("b", 2);
    // "zero" and "neg" come first in the list but leave the running total at 0, so even a draw of
    // 0 passes them by and reaches "b".
    for (int r = 0; r < 2; ++r) EXPECT_EQ(Pick(Kind::Video, r), "b");
    EXPECT_EQ(Pick(Kind::Interstitial, 1), "b");
    EXPECT_TRUE(log.Contains("AdSdk ad = zero, IsVideoLoaded = True, priority = 0, total = 0"));
    EXPECT_TRUE(log.Contains("AdSdk ad = b, IsInterstitalLoaded = True, InterstitalPriority = 2, total = 2"));

    // Two weights of 2147483647 add up to 4294967294, which does not fit in 32 bits. The first ad
    // takes the draws up to 2147483646, and 4294967293 is the last possible draw, so the sum has
    // to be kept in a wider type.
    ads->adList.clear();
    Add("big1", 2147483647);
    Add("big2", 2147483647);
    EXPECT_EQ(Pick(Kind::Banner, 2147483646LL), "big1");
    EXPECT_EQ(Pick(Kind::Banner, 4294967293LL), "big2");
}

// The weight 5 of an ad that is not loaded is left out of the sum. The log shows the total still
// at 0 after "a", so the draw of 0 falls to "b".
TEST_F(AdSdkTest, AnUnloadedAdIsLoggedButNotChosen) {
    engine::LogCapture log;
    FakeAd* a = Add("a", 5);
    a->banner = false;
    Add("b", 1);
    EXPECT_EQ(Pick(Kind::Banner, 0), "b");
    EXPECT_TRUE(log.Contains("AdSdk ad = a, IsBannerLoaded = False, priority = 5, total = 0"));
}

// A video is allowed as long as the count of started ones is not above the cap. With a cap of 0
// the first still passes, as 0 is not above 0; it makes the count 1 and the next is refused. The
// count goes up at the start, since the callback is never run here.
TEST_F(AdSdkTest, VideoCapCountsEveryStartAndTheNoticeNeedsAReadyVideo) {
    ads->adConfg->showRewardedVideo = true;
    ads->adConfg->showVideoTimes = 0;
    EXPECT_FALSE(ads->canWatchVideo());   // nothing loaded
    FakeAd* ad = Add("v", 1);
    EXPECT_TRUE(ads->canWatchVideo());
    ads->ShowRewardedVideo(nullptr);
    EXPECT_TRUE(ad->lastCallback);
    EXPECT_EQ(ads->PopVideoTimes, 1);
    EXPECT_FALSE(ads->canWatchVideo());
    ad->lastCallback = nullptr;
    // ShowRewardedVideo checks the cap itself and does not rely on the caller having asked
    // canWatchVideo first. The callback was cleared above so that a new start would show.
    ads->ShowRewardedVideo(nullptr);   // over the cap: nothing starts
    EXPECT_FALSE(ad->lastCallback);

    // A cap of 5 takes the count of 1 out of play, so the refusal below can only come from the
    // switch.
    ads->adConfg->showVideoTimes = 5;
    ads->adConfg->showRewardedVideo = false;
    EXPECT_FALSE(ads->canWatchVideo());   // videos off
}

// The callback given to the network works once, however often it is run. A caller that passes its
// own function gets the completion alone; with a null one it goes out as an event, which is why
// events stays at 1 through the second video.
TEST_F(AdSdkTest, ACompletionPaysOnceAndGoesToTheCallerOrTheEventBus) {
    ads->adConfg->showRewardedVideo = true;
    ads->adConfg->showVideoTimes = 5;
    FakeAd* ad = Add("v", 1);
    int events = 0, calls = 0;
    auto listening = engine::EventBus::AddListener(AdSdk::MESSAGE_REWARDED_VIDEO_COMPLETE, [&](const std::any&) { ++events; });
    ads->ShowRewardedVideo(nullptr);
    ad->lastCallback();
    ad->lastCallback();   // a network reporting the end twice
    EXPECT_EQ(events, 1);
    ads->ShowRewardedVideo([&] { ++calls; });
    ad->lastCallback();
    ad->lastCallback();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(events, 1);
}

// The interstitial waits three seconds before it shows and holds the single place from the moment
// it is asked for. The second interstitial and the video both arrive during that wait, are dropped
// rather than queued, and give the two log lines. After 3.1 seconds exactly one has been shown and
// the place is free.
TEST_F(AdSdkTest, OneFullScreenAdAtATime) {
    ads->adConfg->showRewardedVideo = true;
    ads->adConfg->showVideoTimes = 5;
    ads->adConfg->delay = 3;
    FakeAd* ad = Add("a", 1);
    engine::LogCapture log;
    ads->ShowInterstitial();
    EXPECT_TRUE(ads->IsFullScreenBusy());
    ads->ShowInterstitial();
    ads->ShowRewardedVideo(nullptr);
    EXPECT_FALSE(ad->lastCallback);
    EXPECT_EQ(log.Count("dropped: a full-screen ad is pending or on screen"), 2u);
    env.AdvanceSeconds(3.1);
    EXPECT_EQ(ad->interstitialsShown, 1);
    EXPECT_FALSE(ads->IsFullScreenBusy());
}

// Adapters already in the list are kept and only get the new parent; a repeated Init must not
// build them a second time.
TEST_F(AdSdkTest, ASecondInitOnlyReparents) {
    engine::LogCapture log;
    Add("a", 1);
    engine::GameObject* root = engine::GameObject::Create("OtherRoot");
    ads->Init(root);
    EXPECT_TRUE(log.Contains("Already init adsdk!"));
    EXPECT_EQ(ads->adList.front()->goParent.get(), root);
    EXPECT_EQ(ads->adList.size(), 1u);
}

TEST_F(AdSdkTest, LeavingMovesThePhoneToTheBackgroundWithoutQuitting) {
    // The counter may already have moved earlier in the program, so only the difference is
    // compared.
    const int before = engine::Application::movedToBackgroundCount();
    ads->SentToBack();
    EXPECT_EQ(engine::Application::movedToBackgroundCount(), before + 1);
    EXPECT_FALSE(engine::Application::isQuitting());
}

// Without a phone Init leaves adConfg null, so each of the show calls must return before using it
// and must not leave the full-screen place taken. Leaving the game has no background to go to here
// and ends the program.
TEST(AdSdkDesktop, LeavingEndsTheProgramAndNothingIsCreated) {
    TestEnvironment env;
    AdSdk* ads = AdSdk::Instance();
    ads->Init(nullptr);
    EXPECT_FALSE(ads->adConfg);
    EXPECT_EQ(ads->state(), AdSdk::State::NotStarted);
    ads->ShowInterstitial();
    ads->ShowRewardedVideo(nullptr);
    ads->ShowSmartInterstitial(3);
    EXPECT_FALSE(ads->IsFullScreenBusy());
    const int before = engine::Application::movedToBackgroundCount();
    ads->SentToBack();
    EXPECT_TRUE(engine::Application::isQuitting());
    EXPECT_EQ(engine::Application::movedToBackgroundCount(), before);
}

}  // namespace
