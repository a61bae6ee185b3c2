// Analytics events as the phone records them: the general event helper, the ad manager's events with
// their values, and the brace grammar of event parameters; the desktop records nothing. Level and board
// events in real play are in the flows.
#include <gtest/gtest.h>

#include "ads/AdBase.h"
#include "ads/AdSdk.h"
#include "base/Utils.h"
#include "engine/core/Log.h"
#include "services/DeviceGame.h"

namespace {
struct Line {
    std::string method, key, value;
    bool operator==(const Line&) const = default;
};

std::vector<Line> After(const std::vector<nlohmann::json>& all, std::size_t from) {
    std::vector<Line> out;
    for (std::size_t i = from; i < all.size(); ++i) out.push_back({all[i]["method"], all[i]["key"], all[i]["value"]});
    return out;
}

TEST(AnalyticsEvents, TheGeneralEventHelperReachesTheRecordedFile) {
    DeviceGame device;
    device.Boot();
    const std::size_t before = device.Recorded().size();
    Utils::UmengOnEvnet("SomeEvent", "some value");
    EXPECT_EQ(After(device.Recorded(), before), (std::vector<Line>{{"mobclick.onEvent", "SomeEvent", "some value"}}));
}

// An ad source whose ads are always loaded, to see which source the events name.
struct LoadedAd : AdBase {
    std::string code;
    explicit LoadedAd(std::string c) : code(std::move(c)) { priorityInterstitial = priorityVideo = 1; }
    std::string ToString() const override { return code; }
    bool IsInterstitalLoaded() override { return true; }
    bool IsVideoLoaded() override { return true; }
    void ShowInterstitial() override {}
    void ShowVideo(std::function<void()>) override {}
};

TEST(AnalyticsEvents, FullScreenAdsNameTheirSource) {
    DeviceGame device;
    device.Boot();
    AdSdk* ads = AdSdk::Instance();
    ASSERT_TRUE(ads->adConfg);
    ads->adConfg->showRewardedVideo = true;
    ads->adConfg->showVideoTimes = 5;
    ads->adList.push_back(std::make_unique<LoadedAd>("vg"));
    ads->ShowRewardedVideo(nullptr);
    ads->ShowInterstitial();
    EXPECT_EQ(device.Events("ShowRewardedVideo"), (std::vector<std::string>{"vg"}));
    EXPECT_EQ(device.Events("ShowInterstitial"), (std::vector<std::string>{"vg"}));
}

TEST(AnalyticsEvents, TheDesktopRecordsNothing) {
    GameHarness game;
    AdSdk* ads = AdSdk::Instance();
    ads->UmengStartLevel("1");
    ads->UmengOnEvent("HitTip", "1");
    Utils::UmengOnEvnet("k", "v");
    game.Advance(3);
    EXPECT_FALSE(std::filesystem::exists(game.env().dataDir() / "device"));
}

TEST(UmengParam, BracePairsBecomeAMap) {
    using Map = std::map<std::string, std::string>;
    struct Case {
        std::string text;
        Map expected;
        bool errorLogged = false;
    };
    const std::vector<Case> cases = {
        {"{a=1}{b=2}", {{"a", "1"}, {"b", "2"}}},
        {"{a=1=2}{b}", {}},
        {"a=1;b=2", {}},
        {"", {}, true},
        {"}{a=1}", {{"a", "1"}}},           // a closing brace before the first opening one is skipped
        {"{a=1}{a=2}", {{"a", "2"}}},        // the last of a repeated key wins
        {"x{a=1}y}{b=}z{c=3", {{"a", "1"}, {"b", ""}}},
        {"{a=1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::LogCapture log;
        EXPECT_EQ(Utils::ParseUmengParam(c.text), c.expected);
        EXPECT_EQ(log.Contains("Utils::ParseUmengParam umengStr == null"), c.errorLogged);
    }
    // Many unmatched braces are read in one pass.
    std::string many;
    for (int i = 0; i < 200000; ++i) many += "}{";
    many += "k=v}";
    EXPECT_EQ(Utils::ParseUmengParam(many), (Map{{"k", "v"}}));
    // Opening braces inside a pair belong to its key.
    EXPECT_EQ(Utils::ParseUmengParam(std::string(400000, '{') + "k=v}"), (Map{{std::string(399999, '{') + "k", "v"}}));
}
}  // namespace
