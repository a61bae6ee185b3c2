// The parameter grammar, the configuration record and the readers of the remote configuration.
#include <gtest/gtest.h>

#include <map>

#include "ads/AdConfig.h"
#include "ads/AdSdk.h"
#include "engine/core/Log.h"
#include "platform/Device.h"
#include "platform/SimOnlineConfig.h"
#include "platform/SimulatedDevice.h"
#include "support/TestEnvironment.h"

namespace {
using Params = AdConfig::Params;

// Text is cut at each ";", and a piece counts as a pair only when cutting it at "=" gives exactly
// two parts. So "c" (one part), "d=e=f" and "x==y" (three parts) are dropped without an error,
// while a lone "=" is two empty parts and is kept as a pair.
TEST(AdConfigParser, SplitsPairsToTheLetter) {
    struct Case {
        std::string text;
        Params pairs;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"a=1;;b=2;c;d=e=f", {{"a", "1"}, {"b", "2"}}},
        {"admob=1;fb=0;vg=1", {{"admob", "1"}, {"fb", "0"}, {"vg", "1"}}},
        {" banner_on = 1 ", {{" banner_on ", " 1 "}}},          // nothing trimmed
        {"k=1;k=2", {{"k", "1"}, {"k", "2"}}},                   // duplicates kept, in order
        {"=;a=;=b", {{"", ""}, {"a", ""}, {"", "b"}}},
        {";;;", {}},
        {"A=1;a=2", {{"A", "1"}, {"a", "2"}}},                    // case kept
        {"x==y", {}},
        {"url=http://h/p?q", {{"url", "http://h/p?q"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(AdConfig::ParserParams(c.text), c.pairs) << c.text;
}

// Stands in for the source of the remote parameters. A name that is not in the map reads as an
// empty string, the same as a parameter that has not arrived. The reader handed to AdConfig
// captures this object by pointer, so a Record must stay where it is and outlive the AdConfig made
// from it; in return, later changes to params are seen by the next Init.
struct Record {
    std::map<std::string, std::string> params;
    AdConfig Make() {
        return AdConfig([this](const std::string& name) {
            auto it = params.find(name);
            return it == params.end() ? std::string() : it->second;
        });
    }
};

TEST(AdConfigRecord, ProvidersAndSwitchesFollowTheirRules) {
    Record r;
    AdConfig conf = r.Make();
    // With no provider text Init leaves isInit false and can simply be called again, as happens
    // below once the parameters are there.
    conf.Init();
    EXPECT_FALSE(conf.isInit);   // nothing arrived yet

    r.params["ad_provider"] = "admob=1;fb=0;vg=1";
    r.params["ad_opts"] = " banner_on=1;full_on=true;rewardedvideo_on=1";
    conf.Init();
    EXPECT_TRUE(conf.isInit);
    EXPECT_EQ(conf.providers, (std::vector<std::string>{"admob", "vg"}));
    EXPECT_FALSE(conf.showBanner);        // key with a leading blank
    EXPECT_FALSE(conf.showInterstitial);  // "true" is not "1"
    EXPECT_TRUE(conf.showRewardedVideo);

    // isInit says that a provider text has arrived, not that it switches a provider on: "admob=0"
    // gives an initialised record with an empty provider list.
    Record only;
    only.params["ad_provider"] = "admob=0";
    AdConfig empty = only.Make();
    empty.Init();
    EXPECT_TRUE(empty.isInit);
    EXPECT_TRUE(empty.providers.empty());
}

// A missing key and an unreadable value are different cases. A missing key gives 0, while a key
// whose value is not an integer gives that key's own fallback: 3 for times, 100 for video_cap, 10
// for video_menu and 0 for delay. The number 99999999999 is too big for an int and so counts as
// unreadable, giving 3; a delay of 100000 is readable and is cut to 300.
TEST(AdConfigRecord, PacingNumbersTakeTheirFallbacksAndTheDelayIsCapped) {
    struct Case {
        std::string extra;
        int interval, videoCap, videoMenu, delay;
    };
    const std::vector<Case> cases = {
        {"", 0, 0, 0, 0},
        {"video_cap=2", 0, 2, 0, 0},   // "times" absent: no interstitials after wins
        {"times=x;video_cap=x;video_menu=x;delay=x", 3, 100, 10, 0},
        {"times=4;video_cap=1;video_menu=5;delay=7", 4, 1, 5, 7},
        {"delay=100000", 0, 0, 0, 300},
        {"times=99999999999", 3, 0, 0, 0},   // not a 32-bit integer
    };
    for (const Case& c : cases) {
        Record r;
        // The record only counts as initialised once a provider text is present, so every case
        // supplies one and varies nothing but the extra options.
        r.params["ad_provider"] = "admob=1";
        r.params["full_opts_extra"] = c.extra;
        AdConfig conf = r.Make();
        conf.Init();
        EXPECT_EQ(conf.showInterval, c.interval) << c.extra;
        EXPECT_EQ(conf.showVideoTimes, c.videoCap) << c.extra;
        EXPECT_EQ(conf.menuVideoInterval, c.videoMenu) << c.extra;
        EXPECT_EQ(conf.delay, c.delay) << c.extra;
    }
}

TEST(AdConfigRecord, ParsesAreLoggedAndTheProviderListNeverChangesOnceArrived) {
    engine::LogCapture log;
    Record r;
    r.params["ad_provider"] = "admob=1";
    AdConfig conf = r.Make();
    conf.Init();
    r.params["ad_provider"] = "fb=1";
    // The second Init reads "fb=1" and must not replace or extend the list taken from "admob=1".
    // Code that has already built its adapters from the list can rely on it staying the same.
    conf.Init();
    EXPECT_EQ(conf.providers, (std::vector<std::string>{"admob"}));
    EXPECT_TRUE(log.Contains("ParseProvider providerStr = admob=1"));
    // ad_opts was never set here, so these two checks also show that the lines are logged for
    // empty texts.
    EXPECT_TRUE(log.Contains("ParseAdOpts adOptStr = "));
    EXPECT_TRUE(log.Contains("ParseAdOpts adOptExtraStr = "));
}

// The readers through the ad manager on the simulated phone, whose parameters a test sets.
struct ReadersTest : ::testing::Test {
    TestEnvironment env;
    AdSdk* ads = nullptr;
    platform::SimOnlineConfig* config = nullptr;
    void SetUp() override {
        platform::DeviceOptions options;
        options.name = "android-sim";
        ASSERT_TRUE(platform::Device::Install(options));
        config = platform::SimulatedDevice::Active()->config();
        ads = AdSdk::Instance();
        // The readers need Init to have run on the phone installed above; without a phone they
        // give their defaults, as the last test of this file shows.
        ads->Init(nullptr);
    }
    // Goes back to the default device options, so that the simulated phone does not carry over
    // into the next test.
    void TearDown() override { platform::Device::Install({}); }
};

// When a key is repeated, the first pair decides for app_opts and ip_filter, but the last one does
// for fb_share. So "exe=1;exe=0" filters, while "url=first;url=second" shares the second address.
// The force_redirect value is compared as a number, which is why "01" counts as on. The address
// filter is on by default and is switched off here only by a leading "exe=0".
TEST_F(ReadersTest, EachReaderTakesTheFirstOrLastPairOrItsDefault) {
    struct Case {
        std::string param, text;
        std::function<std::string(AdSdk&)> read;
        std::string expected;
    };
    // Turns a flag into text, so that readers of numbers, flags and addresses fit into one table.
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    const std::vector<Case> cases = {
        {"app_opts", "", [](AdSdk& a) { return std::to_string(a.GetRatePopTimes()); }, "0"},
        {"app_opts", "rate_pop=3;rate_pop=5", [](AdSdk& a) { return std::to_string(a.GetRatePopTimes()); }, "3"},
        {"app_opts", "rate_pop=x", [](AdSdk& a) { return std::to_string(a.GetRatePopTimes()); }, "0"},
        {"app_opts", "force_redirect=1", [b](AdSdk& a) { return b(a.IsForceRedirect()); }, "true"},
        {"app_opts", "force_redirect=01", [b](AdSdk& a) { return b(a.IsForceRedirect()); }, "true"},
        {"app_opts", "force_redirect=0;force_redirect=1", [b](AdSdk& a) { return b(a.IsForceRedirect()); }, "false"},
        {"app_opts", "", [b](AdSdk& a) { return b(a.IsForceRedirect()); }, "false"},
        {"app_opts", "redirect_url=a;redirect_url=b", [](AdSdk& a) { return a.GetRedirectUrl(); }, "a"},
        {"ip_filter", "", [b](AdSdk& a) { return b(a.IsFilterIp()); }, "true"},
        {"ip_filter", "check=x", [b](AdSdk& a) { return b(a.IsFilterIp()); }, "true"},
        {"ip_filter", "exe=0", [b](AdSdk& a) { return b(a.IsFilterIp()); }, "false"},
        {"ip_filter", "exe=1;exe=0", [b](AdSdk& a) { return b(a.IsFilterIp()); }, "true"},
        {"ip_filter", "check=u1;check=u2", [](AdSdk& a) { return a.GetCheckUrl(); }, "u1"},
        {"fb_share", "url=first;url=second", [](AdSdk& a) { return a.GetFbShareUrl(); }, "second"},
        {"fb_share", "", [](AdSdk& a) { return a.GetFbShareUrl(); }, "market://details?id=org.tilestack.mahjong"},
    };
    for (const Case& c : cases) {
        // Set replaces the whole text of the parameter, so a case does not see the pairs an
        // earlier case left under the same name.
        config->Set(c.param, c.text);
        EXPECT_EQ(c.read(*ads), c.expected) << c.param << " = " << c.text;
    }
}

// The readers must not keep an old answer: the value goes from 0 to 4 and back to 0 with no second
// Init. Command answers with an empty string when it succeeds, hence the comparisons with "".
TEST_F(ReadersTest, AChangeInTheBackgroundIsSeenByTheNextRead) {
    EXPECT_EQ(ads->GetRatePopTimes(), 0);
    ASSERT_EQ(platform::SimulatedDevice::Active()->Command("config set app_opts rate_pop=4"), "");
    EXPECT_EQ(ads->GetRatePopTimes(), 4);
    ASSERT_EQ(platform::SimulatedDevice::Active()->Command("config clear app_opts"), "");
    EXPECT_EQ(ads->GetRatePopTimes(), 0);
    config->Set("banner_opts", "admob_b=2");
    EXPECT_EQ(ads->GetRemoteConfig("banner_opts"), (Params{{"admob_b", "2"}}));
}

// The pairs work from left to right: exe turns a flag on or off, and a timespan is honoured only
// while the flag is on. In the case with 9, 3 and 4, the 9 comes before "exe=1" and the 4 after
// "exe=0", so only 3 is left. One bad entry throws away the whole list, logs it and leaves the
// default of 24, 72 and 120. Bad means not a number, empty between commas, 0, or 596524 and above;
// a list of 33 hours is refused too.
TEST_F(ReadersTest, NotificationScheduleHonoursOnlyValidTimespansAfterExe) {
    struct Case {
        std::string text;
        std::vector<int> hours;
        bool logged;
    };
    const std::vector<Case> cases = {
        {"", {24, 72, 120}, false},
        {"timespan=1,2", {24, 72, 120}, false},        // no "exe" before it
        {"exe=0;timespan=1,2", {24, 72, 120}, false},
        {"exe=1;timespan=1,2", {1, 2}, false},
        {"timespan=9;exe=1;timespan=3;exe=0;timespan=4", {3}, false},
        {"exe=1;timespan=5;timespan=6", {6}, false},     // a later honoured one replaces it
        {"exe=1;timespan=", {}, false},                 // an empty value is an empty schedule
        {"exe=1;timespan=1,x", {24, 72, 120}, true},
        {"exe=1;timespan=0", {24, 72, 120}, true},
        {"exe=1;timespan=596524", {24, 72, 120}, true},
        {"exe=1;timespan=596523", {596523}, false},
        {"exe=1;timespan=1,,2", {24, 72, 120}, true},
        {"exe=1;timespan=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33",
         {24, 72, 120}, true},
    };
    for (const Case& c : cases) {
        // A capture for each case keeps a complaint logged by an earlier case from being counted
        // for this one.
        engine::LogCapture log;
        config->Set("notification", c.text);
        EXPECT_EQ(ads->GetNotificationContent(), c.hours) << c.text;
        EXPECT_EQ(log.Contains("notification timespan"), c.logged) << c.text;
    }
}

// No phone is installed, so there is no remote configuration to ask. Each reader must still
// answer, and where the phone tests read an empty parameter the answers agree: 0 for the rate
// count, true for the address filter, the three default hours for the schedule.
TEST(ReadersOffThePhone, GiveTheirDefaultsWithoutAnyService) {
    TestEnvironment env;
    AdSdk* ads = AdSdk::Instance();
    ads->Init(nullptr);
    EXPECT_FALSE(ads->IsAdConfInited());
    EXPECT_FALSE(ads->IsShowProvider("admob"));
    EXPECT_EQ(ads->GetRatePopTimes(), 0);
    EXPECT_FALSE(ads->IsForceRedirect());
    EXPECT_EQ(ads->GetRedirectUrl(), "");
    EXPECT_TRUE(ads->GetVideoSwitch());
    EXPECT_FALSE(ads->GetAdAfterRated());
    EXPECT_TRUE(ads->IsFilterIp());
    EXPECT_EQ(ads->GetCheckUrl(), "");
    EXPECT_EQ(ads->GetFbShareUrl(), AdSdk::kDefaultShareUrl);
    EXPECT_EQ(ads->GetNotificationContent(), (std::vector<int>{24, 72, 120}));
    EXPECT_TRUE(ads->GetRemoteConfig("app_opts").empty());
    EXPECT_FALSE(ads->canWatchVideo());
}

}  // namespace
