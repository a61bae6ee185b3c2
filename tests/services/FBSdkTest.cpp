// Link sharing: the three outcomes on the phone's share sheet, the day's share, the link taken from the
// configuration, one result per share, and the desktop that cannot share.
#include <gtest/gtest.h>

#include "ads/AdSdk.h"
#include "data/DataGameUser.h"
#include "engine/core/EventBus.h"
#include "engine/core/Log.h"
#include "platform/Analytics.h"
#include "platform/ShareClient.h"
#include "platform/SimOnlineConfig.h"
#include "platform/SimShareClient.h"
#include "services/DeviceGame.h"
#include "services/FBSdk.h"
#include "support/TestEnvironment.h"

namespace {
const char* kGift = "Canvas/UITipGetGiftAds";
const char* kSheet = "Device/ShareSheet";
const std::string kDefault = AdSdk::kDefaultShareUrl;

using Values = std::vector<std::string>;

// The steps build on one another in a single recording: Events reads the whole analytics file each
// time, so each expected list repeats the earlier shares and adds the newest. A step put in
// between changes all the lists after it.
TEST(Sharing, CancelErrorAndSuccessOnTheSheetAndOneSharePerDay) {
    DeviceGame device;
    device.params["fb_share"] = "url=https://share.example/first;url=https://share.example/second";
    device.Boot();
    GameHarness& game = *device.game;
    FBSdk* fb = FBSdk::Instance();
    DataGameUser* user = DataGameUser::Instance();
    ASSERT_TRUE(fb->IsInitialized());
    EXPECT_TRUE(fb->IsShareOffered());
    engine::LogCapture log;

    // Cancelled: "Enter" then "Cancel", nothing granted.
    fb->Share();
    ASSERT_TRUE(game.IsActive(kSheet));
    EXPECT_EQ(DeviceGame::Device().share()->openUrl(), "https://share.example/second");
    game.Tap(std::string(kSheet) + "/Panel/Cancel");
    EXPECT_EQ(device.Events("FaceBookShare"), (Values{"Enter", "Cancel"}));
    EXPECT_FALSE(game.IsActive(kGift));
    EXPECT_FALSE(fb->TodayShareSuccess());
    // A cancelled share leaves the day's share unused, which the next Share call relies on to open
    // the sheet again.
    EXPECT_TRUE(user->CanShare());

    // An error: only "Enter"; the client's text logged cut and escaped.
    fb->Share();
    // The control character sits in its own literal because a hex escape would swallow a directly
    // following 'e' as another digit. The 300 letters push TAIL past the point where the log cuts
    // the text.
    const std::string error = "boom\x01" + std::string(300, 'e') + "TAIL";
    EXPECT_EQ(DeviceGame::Device().Command("share error " + error), "");
    EXPECT_EQ(device.Events("FaceBookShare"), (Values{"Enter", "Cancel", "Enter"}));
    EXPECT_TRUE(log.Contains("ShareOnError msg = ShareLink error!"));
    EXPECT_TRUE(log.Contains("boom\\x01eee"));
    EXPECT_FALSE(log.Contains("TAIL"));
    EXPECT_FALSE(game.IsActive(kGift));
    EXPECT_TRUE(user->CanShare());

    // A second tap while the sheet is open does nothing; then a success pays once.
    fb->Share();
    fb->Share();
    EXPECT_TRUE(log.Contains("a share is already open"));
    // Three requests are the cancelled one, the failed one and the one now open; the second tap
    // never reached the client and, as the list below shows, recorded no "Enter" either.
    EXPECT_EQ(DeviceGame::Device().share()->requests(), 3);
    game.Tap(std::string(kSheet) + "/Panel/Share");
    EXPECT_EQ(device.Events("FaceBookShare"), (Values{"Enter", "Cancel", "Enter", "Enter", "Success"}));
    EXPECT_TRUE(game.IsActive(kGift));
    EXPECT_TRUE(fb->TodayShareSuccess());
    EXPECT_FALSE(user->CanShare());
    EXPECT_FALSE(fb->IsShareOffered());
    // The saved count grows with successes, not with attempts: of three shares opened so far one
    // succeeded.
    EXPECT_EQ(game.Dump()["stores"]["DataGameUserSave"]["shareTimes"], 1);

    // Shared today: a further share starts nothing until the next day, in this run or the next, while
    // the run's success flag starts afresh.
    fb->Share();
    EXPECT_FALSE(game.IsActive(kSheet));
    EXPECT_EQ(device.Events("FaceBookShare").size(), 5u);
    game.Relaunch();
    // The instance is fetched again because the old pointer belongs to the run before the
    // relaunch.
    fb = FBSdk::Instance();
    EXPECT_FALSE(fb->TodayShareSuccess());
    EXPECT_FALSE(fb->IsShareOffered());
    fb->Share();
    EXPECT_FALSE(game.IsActive(kSheet));
    // Moving the date is enough to offer sharing again, with no relaunch in between.
    game.env().SetDate({2026, 12, 24});
    EXPECT_TRUE(fb->IsShareOffered());
    fb->Share();
    ASSERT_TRUE(game.IsActive(kSheet));
    EXPECT_EQ(DeviceGame::Device().Command("share ok"), "");
    EXPECT_TRUE(fb->TodayShareSuccess());
    EXPECT_EQ(game.Dump()["stores"]["DataGameUserSave"]["shareTimes"], 2);
    fb->FinishTodayShareTask();
    EXPECT_FALSE(fb->TodayShareSuccess());
}

// One boot serves all rows: each sets fb_share on the live configuration, so the link has to be
// read when Share is called and not once at start.
TEST(Sharing, TheLinkIsTheLastConfiguredWebOrStoreAddressElseTheStorePage) {
    DeviceGame device;
    device.Boot();
    struct Case {
        std::string fbShare;
        std::string shared;
        bool logged;
    };
    // The prefix has 22 characters, so this link is 2070 long and refused, while the last row cuts
    // it to 2048 and is accepted. The length limit therefore lies from 2048 up to 2069.
    const std::string longLink = "https://share.example/" + std::string(2048, 'a');
    // The third column tells a refused link from an absent one: both end at the store page, but
    // only a refusal is logged. The upper-case row shows that the scheme is compared with its
    // case.
    const std::vector<Case> cases = {
        {"url=https://a.example/1;url=http://b.example/2", "http://b.example/2", false},
        {"url=market://details/other", "market://details/other", false},
        {"", kDefault, false},
        {"url=file:///etc/passwd", kDefault, true},
        {"url=javascript:alert(1)", kDefault, true},
        {"url=HTTPS://upper.example", kDefault, true},
        {"url=" + longLink, kDefault, true},
        {"url=" + longLink.substr(0, 2048), longLink.substr(0, 2048), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fbShare.substr(0, 60));
        engine::LogCapture log;
        DeviceGame::Device().config()->Set("fb_share", c.fbShare);
        FBSdk::Instance()->Share();
        EXPECT_EQ(DeviceGame::Device().share()->openUrl(), c.shared);
        EXPECT_EQ(log.Contains("sharing " + kDefault + " instead"), c.logged);
        // Cancelling closes the sheet without using up the day's share. Without it the next row's
        // Share would be turned away as already open.
        EXPECT_EQ(DeviceGame::Device().Command("share cancel"), "");
    }
}

// A client that keeps every callback, so that a test can answer late, twice or out of turn.
struct FakeClient : platform::ShareClient {
    // Callbacks stand in the order of the shares, so asked[0] belongs to the first share and
    // asked[1] to the second.
    std::vector<Callback> asked;
    bool IsInitialized() const override { return true; }
    void Init() override {}
    void ShareLink(const std::string&, const std::string&, const std::string&, const std::optional<std::string>&,
                   Callback done) override {
        // The callback is kept and not called here, so a share stays open until the test answers
        // it.
        asked.push_back(std::move(done));
    }
};

TEST(Sharing, EachShareTakesItsResultOnce) {
    TestEnvironment env;
    auto client = std::make_unique<FakeClient>();
    // The raw pointers are taken before ownership moves to SetCurrent, and serve until the current
    // client and analytics are replaced at the end of the test.
    FakeClient* fake = client.get();
    platform::ShareClient::SetCurrent(std::move(client));
    auto analytics = std::make_unique<platform::RecordingAnalytics>();
    auto* recorded = analytics.get();
    platform::Analytics::SetCurrent(std::move(analytics));
    int gifts = 0;
    auto listening = engine::EventBus::AddListener(AdSdk::MESSAGE_REWARDED_VIDEO_COMPLETE, [&](const std::any&) { ++gifts; });
    engine::LogCapture log;
    auto shareEvents = [&] {
        Values out;
        for (const auto& c : recorded->Of("onEvent"))
            if (c.key == "FaceBookShare") out.push_back(c.value);
        return out;
    };

    FBSdk* fb = FBSdk::Instance();
    fb->Share();
    ASSERT_EQ(fake->asked.size(), 1u);
    // The second field of the result says whether the share was cancelled: false is recorded as
    // "Success", true as "Cancel".
    fake->asked[0]({"", false});
    fake->asked[0]({"", false});   // the client reports it twice
    EXPECT_EQ(gifts, 1);
    EXPECT_EQ(shareEvents(), (Values{"Enter", "Success"}));
    EXPECT_TRUE(log.Contains("has had its result already"));

    // The first share used up its day, so without a new date this Share would not reach the client
    // and asked would stay at one.
    env.SetDate({2026, 12, 24});
    fb->Share();
    ASSERT_EQ(fake->asked.size(), 2u);
    // A result counts for the share it was asked for, not for whichever is open now. If this late
    // answer were taken, the second share would close here and its own answer would come too late.
    fake->asked[0]({"", true});   // the first share's callback again, while the second is open
    EXPECT_TRUE(fb->IsSharing());
    fake->asked[1]({"", true});
    EXPECT_FALSE(fb->IsSharing());
    EXPECT_EQ(gifts, 1);
    EXPECT_EQ(shareEvents(), (Values{"Enter", "Success", "Enter", "Cancel"}));

    // Both are process-wide, so they are cleared before another test can meet these fakes.
    platform::ShareClient::SetCurrent(nullptr);
    platform::Analytics::SetCurrent(nullptr);
}

// Without a share client the call ends through the error path at once or within two frames, so the
// sharing state is released and the day's share is kept.
TEST(Sharing, TheDesktopCannotShareAndNothingFails) {
    engine::LogCapture log;
    GameHarness game;
    FBSdk* fb = FBSdk::Instance();
    EXPECT_FALSE(fb->IsInitialized());
    EXPECT_FALSE(fb->IsShareOffered());   // the share buttons stay hidden
    fb->Share();
    game.Step(2);
    EXPECT_TRUE(log.Contains("ShareOnError msg = ShareLink error!"));
    EXPECT_FALSE(fb->IsSharing());
    EXPECT_FALSE(game.IsActive(kGift));
    EXPECT_TRUE(DataGameUser::Instance()->CanShare());
    EXPECT_FALSE(std::filesystem::exists(game.env().dataDir() / "device"));
}
}  // namespace
