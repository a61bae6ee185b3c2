#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/PromoTestSupport.h"
#include "ads/AdRewardBoard.h"
#include "ads/AssetDownloader.h"
#include "ads/UIMore.h"
#include "base/GameSaveData.h"
#include "controller/UIControl.h"
#include "base/Utils.h"
#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/SystemUrl.h"
#include "engine/render/SpriteCache.h"
#include "platform/Analytics.h"
#include "platform/InstalledApps.h"
#include "screens/UIHome.h"
#include "screens/UITipGetGift.h"
#include "screens/UITipQuit.h"
#include "screens/UITipTop.h"
#include "support/GameHarness.h"
#include "support/HttpTestServer.h"

namespace {
using promo_test::App;
using Json = nlohmann::json;

const std::vector<App> kApps = {{"com.a", {"pa.jpg"}}, {"com.b", {"pb.jpg"}}, {"com.c", {"pc.jpg"}}};

class UIMoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The raw pointer is taken before ownership moves to Analytics. It stays usable until
        // TearDown clears the current instance.
        auto recording = std::make_unique<platform::RecordingAnalytics>();
        analytics = recording.get();
        platform::Analytics::SetCurrent(std::move(recording));
        StartPromotion();
    }
    // Both replacements are global, so they are removed here to keep them out of the tests that
    // follow.
    void TearDown() override {
        platform::InstalledApps::SetCurrent(nullptr);
        platform::Analytics::SetCurrent(nullptr);
    }
    void StartPromotion() {
        AdRewardBoard* board = AdRewardBoard::Instance();
        promo_test::StartCatalogue(server);
        ASSERT_TRUE(promo_test::RunUntil(harness.env(), [board] { return board->inited && AssetDownloader::Instance()->IsIdle(); }));
        // Looked up on each start, because a relaunch builds a new scene and the old pointer would
        // dangle.
        more = UIControl::gUIControl->uiMore.get();
        ASSERT_NE(more, nullptr);
    }
    // The server keeps running across the relaunch and saved preferences survive it, so this acts
    // as the same player starting the game again.
    void Relaunch() {
        harness.Relaunch();
        StartPromotion();
    }
    void Installed(std::vector<std::string> names) {
        platform::InstalledApps::SetCurrent(std::make_unique<platform::ListedInstalledApps>(std::move(names)));
    }
    void Open() {
        UIControl::gUIControl->ShowMore(true, nullptr, nullptr);
        harness.Advance(1);
    }
    void Close() {
        more->CloseWindow();
        harness.Advance(1);
    }
    // Entries can be empty, so only live rows are returned. The pointers are good only until a row
    // is removed, so fetch them again after collecting or reopening.
    std::vector<UIMoreListItem*> Rows() const {
        std::vector<UIMoreListItem*> rows;
        for (auto& row : more->moreItemList)
            if (row) rows.push_back(row.get());
        return rows;
    }
    // Reads the saved JSON and not the board in memory, so it also proves that the change was
    // saved. An app without a record gives 0.
    int StoredState(const std::string& appId) const {
        for (const Json& record : Json::parse(GameSaveData::Instance()->GetData(AdRewardBoard::kSaveKey)))
            if (record["appId"] == appId) return record["state"];
        return 0;
    }
    std::vector<platform::RecordingAnalytics::Call> Events(const std::string& key) const {
        std::vector<platform::RecordingAnalytics::Call> out;
        for (const auto& call : analytics->Of("onEvent"))
            if (call.key == key) out.push_back(call);
        return out;
    }

    // Declared before the harness: members are destroyed in reverse order, so the server outlives
    // the game that requests from it. The catalogue has three apps and no icons.
    HttpTestServer server{promo_test::Routes(promo_test::Catalogue({}, kApps), {}, {"pa.jpg", "pb.jpg", "pc.jpg"})};
    GameHarness harness;
    engine::LogCapture log;
    platform::RecordingAnalytics* analytics = nullptr;
    UIMore* more = nullptr;
};

TEST_F(UIMoreTest, RowsShowTheUncollectedRecordsWithTheSceneRate) {
    // The list holds its prepared entries before it is first opened; opening it leaves three live
    // rows for the three records.
    EXPECT_EQ(more->moreItemList.size(), static_cast<size_t>(UIMore::kCreatedRows));
    // Set before opening, since a row's reward text is worked out when the list opens. A later
    // change needs a close and a reopen to show, as below.
    more->rewardRate = 2;
    Open();
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->mTitle->text, "Title com.a");
    EXPECT_EQ(rows[2]->mDesc->text, "About com.c");
    EXPECT_EQ(rows[1]->mRewardDownload->text, "+6");   // a catalogue reward of 3, doubled
    EXPECT_EQ(rows[1]->GetPriority(), 3);
    EXPECT_TRUE(rows[1]->mBtnDownload->activeSelf());
    EXPECT_FALSE(rows[1]->mBtnCollect->activeSelf());
    EXPECT_EQ(rows[1]->gameObject()->Path(), "Canvas/UIMore/Content/Pager/Strip/Page1/Item1");

    more->rewardRate = 0;   // counts as 1
    Close();
    Open();
    EXPECT_EQ(Rows()[1]->mRewardColect->text, "+3");
}

TEST_F(UIMoreTest, ThreeOpeningsThenOneDownloadOpenTheStoreOnce) {
    // If each opening added another click handler, the one tap below would open the store and
    // report the event several times.
    for (int i = 0; i < 3; ++i) {
        Open();
        Close();
    }
    Open();
    harness.Tap("Canvas/UIMore/Content/Pager/Strip/Page1/Item0/Button");
    ASSERT_EQ(engine::SystemUrl::Recorded().size(), 1u);
    // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
    // rest of the tracking text free.
    EXPECT_EQ(engine::SystemUrl::Recorded()[0].rfind("market://details?id=com.a&utm_source=", 0), 0u);
    EXPECT_EQ(Events("UmengMorePlayNowEvent"), (std::vector<platform::RecordingAnalytics::Call>{{"onEvent", "UmengMorePlayNowEvent", "com.a"}}));
    // Going to the store is not proof of an install, so the record stays at 1 and cannot be
    // collected yet.
    EXPECT_EQ(StoredState("com.a"), 1);
}

TEST_F(UIMoreTest, AnAppInstalledWhileTheListIsOpenIsCollectedOnceForGood) {
    Open();
    harness.Tap("Canvas/UIMore/Content/Pager/Strip/Page1/Item1/Button");   // to the store ...
    // Changing the installed apps does nothing by itself; the list looks for them when the game
    // resumes.
    Installed({"com.b"});
    harness.Pause();                                                   // ... and back
    harness.Resume();
    EXPECT_TRUE(log.Contains("UIMore OnResume"));
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[1]->mBtnCollect->activeSelf());
    EXPECT_FALSE(rows[0]->mBtnCollect->activeSelf());
    EXPECT_EQ(StoredState("com.b"), 2);

    // A tracked reference, unlike the raw pointers in rows, turns empty when the object is
    // destroyed, which lets the check below see that the row is gone.
    auto row = engine::Ref<engine::GameObject>::FromRaw(rows[1]->gameObject());
    harness.Tap("Canvas/UIMore/Content/Pager/Strip/Page1/Item1/Button");
    EXPECT_TRUE(UIControl::gUIControl->uiTipGetGiftAds->IsShow());
    EXPECT_EQ(UIControl::gUIControl->uiTipGetGiftAds->tipsNum, 5);   // whatever the row showed (+3)
    EXPECT_EQ(harness.Dump()["dialogs"].back(), "Canvas/UITipGetGiftAds");   // drawn above the list
    EXPECT_EQ(StoredState("com.b"), 3);
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_FALSE(row);   // the row is gone
    EXPECT_EQ(Events("UmengMoreGetGiftEvent"), (std::vector<platform::RecordingAnalytics::Call>{{"onEvent", "UmengMoreGetGiftEvent", "com.b"}}));

    Close();
    Open();
    EXPECT_EQ(Rows().size(), 2u);
    // The catalogue still lists com.b after the relaunch, and the saved state of 3 is what keeps
    // it from being offered again.
    Relaunch();
    Open();
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[1]->mRewardsave->appId, "com.c");
    EXPECT_EQ(StoredState("com.b"), 3);
}

TEST_F(UIMoreTest, ARowKeepsItsRecordWhenAMergeInsertsBeforeIt) {
    Open();
    UIMoreListItem* row = Rows()[0];
    ASSERT_EQ(row->mRewardsave->appId, "com.a");
    AdRewardBoard* board = AdRewardBoard::Instance();
    SelfAdUnitData unit;   // a new app the catalogue now lists
    unit.id = "com.new";
    unit.url = "market://details?id=com.new";
    // Added directly to the catalogue's list, then merged by running the board's coroutine again
    // while the list is open.
    SelfAd::Existing()->selfAdUnitList.push_back(unit);
    board->StartCoroutine(board->AsyncInitAds());
    // The new record goes in at the front and moves com.a from index 0 to 1. A row that remembered
    // an index would now open com.new.
    ASSERT_TRUE(promo_test::RunUntil(harness.env(), [board] { return board->adRewardSave->front()->appId == "com.new"; }));
    harness.Step(10);
    EXPECT_EQ(row->mRewardsave->appId, "com.a");
    harness.Tap("Canvas/UIMore/Content/Pager/Strip/Page1/Item0/Button");
    ASSERT_EQ(engine::SystemUrl::Recorded().size(), 1u);
    EXPECT_EQ(engine::SystemUrl::Recorded()[0].rfind("market://details?id=com.a&", 0), 0u);
}

TEST_F(UIMoreTest, ARowReusedForARecordWithoutIconShowsTheTemplatePicture) {
    AdRewardBoard* board = AdRewardBoard::Instance();
    // This catalogue has no icons, so an app picture already in the cache serves as one.
    const std::string path = AssetDownloader::CacheFilePath(server.Url("/remote_config/pic/pa.jpg"));   // a cached picture
    (*board->adRewardSave)[0]->icon = path;
    Open();
    engine::Image* icon = Rows()[0]->mImg.get();
    // Loaded pictures are named after their file address, which tells them from the template
    // sprite.
    ASSERT_TRUE(promo_test::RunUntil(harness.env(), [icon] { return icon->sprite && icon->sprite->name().find("file:///") == 0; }));
    Close();
    // Collecting com.a moves com.b, which has no icon, into the first row. Unless the row resets
    // its image, it would still show the picture of com.a.
    board->SetRewardGot("com.a");
    Open();
    ASSERT_EQ(Rows()[0]->mRewardsave->appId, "com.b");
    EXPECT_EQ(Rows()[0]->mImg->sprite, engine::SpriteCache::Get("UI/icon_gift"));
}

TEST_F(UIMoreTest, RowsMatchTheUncollectedRecordsPastThirty) {
    Json stored = Json::array();
    for (int i = 0; i < 40; ++i)
        stored.push_back({{"appId", "com.old" + std::to_string(i)}, {"state", i < 2 ? 3 : 1}, {"url", "market://x"}, {"reward", 1}});
    // Saved before the relaunch, because the board reads its records when it starts.
    engine::PreferenceStore::Shared().SetString(AdRewardBoard::kSaveKey, stored.dump());
    Relaunch();
    Open();
    EXPECT_EQ(Rows().size(), 41u);   // the three catalogue apps at the front, 38 uncollected old ones
    // New apps are put before the saved records, and com.c, last in the catalogue, ends up first.
    // The last row is index 40, from 3 + 38 - 1.
    EXPECT_EQ(Rows()[0]->mRewardsave->appId, "com.c");
    EXPECT_EQ(Rows()[40]->mRewardsave->appId, "com.old39");
    // The saved records have no title, so the row shows an empty text and not one left from
    // another app.
    EXPECT_EQ(Rows()[40]->mTitle->text, "");
    Close();
    engine::PreferenceStore::Shared().SetString(AdRewardBoard::kSaveKey, "[]");
    // The six records left are the catalogue apps and old0 to old2. With old0 and old1 collected,
    // 6 - 2 gives 4 rows, so the surplus rows of the earlier opening must disappear.
    AdRewardBoard::Instance()->adRewardSave->resize(6);   // three catalogue apps, two collected, one more
    Open();
    EXPECT_EQ(Rows().size(), 4u);
}

TEST_F(UIMoreTest, TheListCoversTheOtherDialogsAndBringsThemBackButTheNewModeNotice) {
    UIControl* control = UIControl::gUIControl.get();
    // Two dialogs are opened over the home screen so that the list has three to hide. Closing it
    // must bring back exactly those that should return.
    control->ShowTipQuit(false, nullptr, nullptr);
    control->ShowTipTop(false, nullptr, nullptr);
    harness.Step();
    ASSERT_TRUE(control->uihome->IsShow());
    Open();
    EXPECT_FALSE(control->uihome->IsShow());
    EXPECT_FALSE(control->uitipquit->IsShow());
    EXPECT_FALSE(control->uiTipTop->IsShow());
    EXPECT_EQ(harness.Dump()["dialogs"], Json::array({"Canvas/UIMore"}));
    Close();
    EXPECT_FALSE(more->IsShow());
    EXPECT_TRUE(control->uihome->IsShow());
    EXPECT_TRUE(control->uitipquit->IsShow());
    EXPECT_FALSE(control->uiTipTop->IsShow());
}

TEST_F(UIMoreTest, TheDumpShowsTheCatalogueBoardAndCache) {
    Json promo = harness.Dump()["promo"];
    EXPECT_EQ(promo["catalogue"], "ready");
    EXPECT_EQ(promo["inited"], true);
    EXPECT_EQ(promo["boardInited"], true);
    ASSERT_EQ(promo["apps"].size(), 3u);
    EXPECT_EQ(promo["apps"][0]["isLoaded"], true);
    EXPECT_EQ(promo["board"][2]["appId"], "com.c");
    // StartPromotion waited for an idle downloader, so nothing is pending and the three pictures
    // are all in the cache.
    EXPECT_EQ(promo["downloads"], Json::array());
    EXPECT_EQ(promo["cached"].size(), 3u);
}

}  // namespace
