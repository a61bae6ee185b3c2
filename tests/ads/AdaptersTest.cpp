// The ad network adapters against the simulated networks: what they request, the retry rule, and the
// events and rewards of their full-screen ads.
#include <gtest/gtest.h>

#include <map>

#include "ads/AdAdmob.h"
#include "ads/AdConfig.h"
#include "ads/AdEngineAds.h"
#include "ads/AdFacebook.h"
#include "ads/AdVungle.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "platform/Device.h"
#include "platform/SimAdNetwork.h"
#include "platform/SimulatedDevice.h"
#include "support/TestEnvironment.h"

namespace {
using platform::AdKind;
using platform::SimAdNetwork;
using Event = AdBase::AdEvent;

// Every parameter starts out switched on with a weight and an identifier, and a test changes only
// what it is about. It must do so before Make, because the adapter reads them during Init. The
// network answers after half a second, hence the waits of 0.6 seconds.
struct AdaptersTest : ::testing::Test {
    TestEnvironment env;
    std::map<std::string, std::string> params = {
        {"ad_provider", "admob=1"},
        {"ad_opts", "banner_on=1;full_on=1;rewardedvideo_on=1"},
        {"banner_opts", "admob_b=1"},
        {"full_opts", "admob_f=1;fb_f=1;vg5_f=1;gva2_f=1"},
        {"video_opts", "vg5_v=1;gva2_v=1"},
        {"admob_ids", "admob_b=ban;admob_f=int"},
        {"fb_ids", "fb_f=fbint"},
        {"vg5_ids", "vg5_f=vint;vg5_v=vvid;app_key=key"},
        {"gva2_ids", "gva2_f=gint;gva2_v=gvid"},
    };
    // Adapters receive the configuration as a plain pointer, so the fixture owns it and keeps it
    // for as long as a test runs its adapter.
    std::unique_ptr<AdConfig> conf;
    std::vector<Event> events;

    void SetUp() override {
        platform::DeviceOptions options;
        options.name = "android-sim";
        options.simAdDelay = 0.5;
        ASSERT_TRUE(platform::Device::Install(options));
    }
    void TearDown() override { platform::Device::Install({}); }

    SimAdNetwork& network() { return SimAdNetwork::Instance(); }
    // The answer is empty when the command worked and holds a text when it did not; the tests
    // compare with "" for that reason.
    std::string Sim(const std::string& command) { return platform::SimulatedDevice::Active()->Command(command); }

    template <class T>
    std::unique_ptr<T> Make() {
        // Builds and fills the configuration first, because the adapter takes its weights,
        // identifiers and switches from it in Init. The adapter's events are collected in the
        // fixture, in the order they come.
        conf = std::make_unique<AdConfig>([this](const std::string& name) {
            auto it = params.find(name);
            return it == params.end() ? std::string() : it->second;
        });
        conf->Init();
        auto ad = std::make_unique<T>();
        ad->Init(nullptr, conf.get(), [this](AdBase*, Event e) { events.push_back(e); });
        return ad;
    }
    int Count(Event e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

// Weights and identifiers treat repeats differently. "admob_b=2;admob_b=5" gives 5, and the pair
// for fb is passed over, while the empty second admob_b identifier leaves "ban" in place. A
// request goes out only when the kind is switched on and its weight is above 0.
TEST_F(AdaptersTest, InitReadsWeightsAndIdentifiersAndRequestsOnlyWeightedKindsThatAreOn) {
    params["banner_opts"] = "admob_b=2;admob_b=5;fb_b=9";   // the last matching pair wins
    params["admob_ids"] = "admob_b=ban;admob_b=;app_key=k";   // an empty value never overwrites
    params["full_opts"] = "admob_f=0";
    engine::LogCapture log;
    auto ad = Make<AdAdmob>();
    EXPECT_EQ(ad->priorityBanner, 5);
    EXPECT_EQ(ad->priorityInterstitial, 0);
    EXPECT_EQ(ad->idBanner, "ban");
    EXPECT_EQ(ad->appKey, "k");
    EXPECT_EQ(network().RequestCount("admob", AdKind::Banner), 1);
    EXPECT_EQ(network().RequestCount("admob", AdKind::Interstitial), 0);   // weight 0
    EXPECT_TRUE(log.Contains("AdSdk GetPriority admob priorityBanner = 5, priorityInterstitial = 0, priorityVideo = 0"));
    EXPECT_TRUE(log.Contains("AdSdk Init admob, conf.showBanner: True, conf.showInterstitial: True, conf.showRewardedVideo: True"));

    params["ad_opts"] = "banner_on=0";
    auto off = Make<AdAdmob>();
    // The count runs on across adapters, so 1 is still the request of the first one and the second
    // has added none.
    EXPECT_EQ(network().RequestCount("admob", AdKind::Banner), 1);   // master switch off: nothing more
}

// In manual mode the network answers only on command, and the answer reaches the adapter in the
// next frame, hence a step after each. The first three failures each send a new request and the
// fourth sends none, which gives 3 reloads but 4 failure events.
TEST_F(AdaptersTest, FourFailuresAfterASuccessGiveThreeReloadsAndFourFailureEvents) {
    ASSERT_EQ(Sim("ad manual"), "");
    engine::LogCapture log;
    auto ad = Make<AdAdmob>();
    env.StepFrames(1);
    ASSERT_EQ(Sim("ad load admob banner"), "");
    env.StepFrames(1);
    EXPECT_TRUE(ad->IsBannerLoaded());
    ad->RequestBanner();   // a fresh request after the success
    // Taken after the request made by hand, so that the difference below counts only the adapter's
    // own retries.
    const int before = network().RequestCount("admob", AdKind::Banner);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(Sim("ad fail admob banner no fill"), "") << i;
        env.StepFrames(1);
    }
    EXPECT_EQ(network().RequestCount("admob", AdKind::Banner) - before, 3);
    EXPECT_NE(Sim("ad fail admob banner"), "");   // nothing is waiting any more
    EXPECT_EQ(Count(Event::banner_failed), 4);
    EXPECT_FALSE(ad->IsBannerLoaded());
    EXPECT_TRUE(log.Contains("AdSdk RequestBanner OnAdFailedToLoad error: no fill, bannerFailedTimes: 3, maxRetryTimes: 3"));
    // A success starts the count again.
    ad->RequestBanner();
    ASSERT_EQ(Sim("ad load admob banner"), "");
    env.StepFrames(1);
    EXPECT_EQ(ad->bannerFailedTimes, 0);
}

TEST_F(AdaptersTest, AdmobInterstitialReportsOpenAndCloseAndLoadsTheNextOne) {
    auto ad = Make<AdAdmob>();
    env.AdvanceSeconds(0.6);
    ASSERT_TRUE(ad->IsInterstitalLoaded());
    ad->ShowInterstitial();
    EXPECT_EQ(network().OnScreen(), "admob interstitial");
    env.StepFrames(1);
    EXPECT_EQ(Count(Event::interstitial_opened), 1);
    ASSERT_EQ(Sim("ad close"), "");
    // Opening and closing are reported by the network and reach the adapter a frame later, so the
    // events are counted only after a step.
    env.StepFrames(1);
    EXPECT_EQ(Count(Event::interstitial_closed), 1);
    env.AdvanceSeconds(0.6);
    EXPECT_TRUE(ad->IsInterstitalLoaded());
    // One request came from Init and one followed the close, so the next ad is ready without the
    // caller asking for it.
    EXPECT_EQ(network().RequestCount("admob", AdKind::Interstitial), 2);
}

// The weight and the switch would allow a request, but without an identifier there is nothing to
// ask for. It is logged once and not retried. The wait of a whole second is longer than the
// network's delay, so an ad that had been requested would be there by now.
TEST_F(AdaptersTest, FacebookWithoutAnInterstitialIdRequestsNothingAndNeverLoads) {
    params["fb_ids"] = "";
    engine::LogCapture log;
    auto ad = Make<AdFacebook>();
    env.AdvanceSeconds(1);
    EXPECT_EQ(log.Count("AdSdk Facebook RequestBanner interstitail id = null"), 1u);
    EXPECT_EQ(network().RequestCount("fb", AdKind::Interstitial), 0);
    EXPECT_FALSE(ad->IsInterstitalLoaded());
}

// Showing uses up the loaded ad at once, and after the click a new one is there within the
// network's delay. Unlike the admob adapter, this one sends no opened or closed events, so nothing
// may wait for them.
TEST_F(AdaptersTest, FacebookLoadsAgainOnlyAfterAClick) {
    auto ad = Make<AdFacebook>();
    env.AdvanceSeconds(0.6);
    ASSERT_TRUE(ad->IsInterstitalLoaded());
    ad->ShowInterstitial();
    EXPECT_FALSE(ad->IsInterstitalLoaded());
    ASSERT_EQ(Sim("ad click"), "");
    env.StepFrames(1);
    ASSERT_EQ(Sim("ad close"), "");
    env.AdvanceSeconds(0.6);
    EXPECT_TRUE(ad->IsInterstitalLoaded());
    EXPECT_EQ(Count(Event::interstitial_opened) + Count(Event::interstitial_closed), 0);
}

// Both placements report their end to the same adapter, which holds one callback for the video.
// The callback therefore has to be dropped at every end, paid or not, or a later view would pay
// for an earlier one. Of the three videos here one is skipped, one fails and one runs to its end,
// so paid is 1; the interstitial is not counted as a video.
TEST_F(AdaptersTest, VunglePaysOnlyACompletedViewOfTheVideoPlacement) {
    auto ad = Make<AdVungle>();
    env.AdvanceSeconds(0.6);
    ASSERT_TRUE(ad->IsVideoLoaded());
    ASSERT_TRUE(ad->IsInterstitalLoaded());
    int paid = 0;
    // A skipped video pays nothing and lets go of its callback ...
    ad->ShowVideo([&] { ++paid; });
    ASSERT_EQ(Sim("ad skip"), "");
    env.StepFrames(1);
    EXPECT_FALSE(ad->videoFinishCallback);
    // ... so a completed interstitial afterwards cannot pay it.
    ad->ShowInterstitial();
    ASSERT_EQ(Sim("ad close"), "");
    env.StepFrames(1);
    EXPECT_EQ(paid, 0);
    // Errors pay nothing either; a view to the end pays once.
    env.AdvanceSeconds(0.6);
    ad->ShowVideo([&] { ++paid; });
    ASSERT_EQ(Sim("ad error"), "");
    env.AdvanceSeconds(0.6);
    ad->ShowVideo([&] { ++paid; });
    // Waits past the full length of a video, so that it ends by itself as completed.
    env.AdvanceSeconds(SimAdNetwork::kVideoSeconds + 0.1);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(network().VideoCount(), 3);
}

// The volume of 0.8 differs from the full 1, so the checks can tell a restored volume from one
// merely set to the maximum.
TEST_F(AdaptersTest, EngineAdsSilencesAMutedVideoAndRestoresTheVolumeOnEveryEnd) {
    engine::Audio::SetMasterVolume(0.8f);
    auto ad = Make<AdEngineAds>();
    env.AdvanceSeconds(0.6);
    ASSERT_TRUE(ad->IsVideoLoaded());
    // Muting is asked for before the show and still holds for the second video below, where it is
    // not asked for again.
    ad->SetMute();
    bool paid = false;
    ad->ShowVideo([&] { paid = true; });
    EXPECT_FLOAT_EQ(engine::Audio::MasterVolume(), 0.f);
    ASSERT_EQ(Sim("ad skip"), "");
    env.StepFrames(1);
    EXPECT_FLOAT_EQ(engine::Audio::MasterVolume(), 0.8f);
    EXPECT_FALSE(paid);
    // A video whose end never comes is put right before the next show.
    env.AdvanceSeconds(0.6);
    ad->ShowVideo(nullptr);
    EXPECT_FLOAT_EQ(engine::Audio::MasterVolume(), 0.f);
    platform::SimAdNetwork::Instance().Reset(0.5);   // the network forgets the ad without a word
    // No end was reported, so nothing has restored the volume yet. Destroying the adapter has to
    // do it, or the game would stay silent.
    ad.reset();
    EXPECT_FLOAT_EQ(engine::Audio::MasterVolume(), 0.8f);
    // The master volume belongs to the whole program, so it is set back for the tests that follow.
    engine::Audio::SetMasterVolume(1.f);
}

}  // namespace
