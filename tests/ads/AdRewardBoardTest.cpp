/*
 * Runs the reward board against catalogues served by a local HTTP server and checks both its saved
 * JSON and the list it offers. A test sets the installed apps, launches the board, lets frames run
 * until catalogue and downloads are through, and then reads the result. Restarting the environment
 * between launches keeps the saved preferences, which is how the tests see what survives from one
 * run to the next. A saved state moves from 1 (offered) through 2 (installed) to 3 (collected),
 * and the tests hold that it does not go back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/PromoTestSupport.h"
#include "ads/AdRewardBoard.h"
#include "ads/AssetDownloader.h"
#include "ads/SelfAd.h"
#include "base/GameSaveData.h"
#include "base/Utils.h"
#include "engine/Application.h"
#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/SystemUrl.h"
#include "platform/InstalledApps.h"
#include "support/HttpTestServer.h"
#include "support/TestEnvironment.h"

namespace {
using promo_test::App;
using promo_test::Catalogue;
using promo_test::Routes;
using Json = nlohmann::json;

class AdRewardBoardTest : public ::testing::Test {
protected:
    // The list of installed apps is set for the whole process, so it is taken out again here;
    // otherwise the next test would start with this one's apps.
    void TearDown() override { platform::InstalledApps::SetCurrent(nullptr); }

    // Replacing the provider is followed by GetAllPackages, so that Utils works with the new
    // names. A board that already exists takes them up at its next RefreshAllState.
    void Installed(std::vector<std::string> names) {
        platform::InstalledApps::SetCurrent(std::make_unique<platform::ListedInstalledApps>(std::move(names)));
        Utils::GetAllPackages();
    }
    // One launch: the board as the game starts it, then the catalogue from `server`, merged.
    AdRewardBoard* Launch(const HttpTestServer& server) {
        Utils::GetAllPackages();
        AdRewardBoard* board = AdRewardBoard::Instance();
        promo_test::StartCatalogue(server);
        // Waiting for the downloader as well as for the merge means that icons have reached their
        // records before a test reads them. This is an EXPECT because an ASSERT cannot be used in
        // a function that returns a value.
        EXPECT_TRUE(promo_test::RunUntil(env, [board] { return board->inited && AssetDownloader::Instance()->IsIdle(); }));
        return board;
    }
    // Keeps the board's own order, so comparisons with it also check how the records are sorted.
    std::vector<std::string> ListedIds(AdRewardBoard* board) const {
        std::vector<std::string> ids;
        for (const auto& record : board->GetAdRewardList()) ids.push_back(record->appId);
        return ids;
    }
    // Parsing throws when nothing valid is saved, so call this only once the board has written its
    // data.
    Json Stored() const { return Json::parse(GameSaveData::Instance()->GetData(AdRewardBoard::kSaveKey)); }
    // Writes past the board, so it has to come before the board is created; a running board would
    // not be looking for the change.
    void Store(const std::string& text) { engine::PreferenceStore::Shared().SetString(AdRewardBoard::kSaveKey, text); }

    TestEnvironment env;
    engine::LogCapture log;
};

// Follows three apps over two launches: what a first merge stores, and what a later catalogue may
// still change.
TEST_F(AdRewardBoardTest, RecordsFollowTheCatalogueAcrossLaunches) {
    Installed({"com.b"});
    HttpTestServer first(Routes(Catalogue({"ia.png,1,com.a"}, {{"com.a", {"pa.jpg"}}, {"com.b", {"pb.jpg"}}, {"com.c", {"pc.jpg"}, 1, 7,
                                                                                                           "https://store.example/c"}}),
                                {"ia.png"}, {"pa.jpg", "pb.jpg", "pc.jpg"}));
    AdRewardBoard* board = Launch(first);
    EXPECT_TRUE(log.Contains("InitAds allAds: 3"));
    EXPECT_EQ(ListedIds(board), (std::vector<std::string>{"com.a", "com.b", "com.c"}));
    Json stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    // Both sides go through the JSON library, which sorts the keys, so the order in this literal
    // does not matter. The market address already has a query, so the campaign parameters are
    // joined to it with an ampersand.
    EXPECT_EQ(stored[0].dump(),
              Json::parse(std::string(R"({"appId":"com.a","state":1,"version":"1.0","title":"Title com.a","desc":"About com.a",)") +
                          R"("url":"market://details?id=com.a&utm_source=)" + engine::Application::kIdentifier +
                          R"(&utm_campaign=more","icon":")" + AssetDownloader::CacheFilePath(first.Url("/remote_config/icon/ia.png")) +
                          R"(","reward":3})")
                  .dump());
    EXPECT_EQ(stored[1]["state"], 2);   // installed already
    // This address has no query of its own, so the parameters begin with a question mark.
    EXPECT_EQ(stored[2]["url"], std::string("https://store.example/c?utm_source=") + engine::Application::kIdentifier + "&utm_campaign=more");

    // The next launch: com.d is new, com.c has left the catalogue, com.b was uninstalled meanwhile.
    env.Restart();
    Installed({});
    HttpTestServer second(Routes(Catalogue({}, {{"com.a", {"pa.jpg"}, 1, 50}, {"com.b", {"pb.jpg"}}, {"com.d", {"pd.jpg"}}}), {},
                                 {"pa.jpg", "pb.jpg", "pd.jpg"}));
    board = Launch(second);
    // The new app goes in front, and com.c stays listed although the second catalogue no longer
    // names it.
    EXPECT_EQ(ListedIds(board), (std::vector<std::string>{"com.d", "com.a", "com.b", "com.c"}));
    stored = Stored();
    EXPECT_EQ(stored[1]["reward"], 3);    // a known app keeps what it was stored with
    EXPECT_EQ(stored[1]["icon"], "");     // ... but its icon follows the catalogue
    EXPECT_EQ(stored[2]["state"], 2);     // never back
}

// Takes com.a from 1 to 2 by installing it and from 2 to 3 by collecting it, then checks that a
// restart and a second merge leave it at 3.
TEST_F(AdRewardBoardTest, CollectedRewardsStayCollectedAndInstallsAreNoticed) {
    HttpTestServer server(Routes(Catalogue({}, {{"com.a", {"pa.jpg"}}, {"com.b", {"pb.jpg"}}}), {}, {"pa.jpg", "pb.jpg"}));
    AdRewardBoard* board = Launch(server);
    Installed({"com.a"});
    board->RefreshAllState();
    EXPECT_EQ(Stored()[0]["state"], 2);
    board->SetRewardGot("com.a");
    board->SetRewardGot("com.unknown");   // saves, changes nothing
    EXPECT_EQ(ListedIds(board), (std::vector<std::string>{"com.b"}));
    board->OpenMarket("com.b", board->GetAdRewardList()[0]->url);
    EXPECT_EQ(engine::SystemUrl::Recorded().back(), board->GetAdRewardList()[0]->url);

    env.Restart();
    board = Launch(server);
    EXPECT_EQ(ListedIds(board), (std::vector<std::string>{"com.b"}));
    EXPECT_EQ(Stored()[0]["state"], 3);
}

// The record is stored before the board exists, so creating the board has to load it and recheck
// it: com.a is installed and goes from 1 to 2. The list still stays empty, because the board is
// not inited.
TEST_F(AdRewardBoardTest, TheListIsEmptyUntilBoardAndCatalogueAreReady) {
    Store(R"([{"appId":"com.a","state":1,"version":"1.0","title":"","desc":"","url":"market://x","icon":"","reward":3}])");
    Installed({"com.a"});
    AdRewardBoard* board = AdRewardBoard::Instance();
    EXPECT_EQ(Stored()[0]["state"], 2);   // rechecked when the board is created
    EXPECT_TRUE(board->GetAdRewardList().empty());
    HttpTestServer server(Routes(Catalogue({}, {}, "True"), {}, {}));
    promo_test::StartCatalogue(server);
    ASSERT_TRUE(promo_test::RunUntil(env, [] { return SelfAd::Existing()->state == SelfAd::State::Ready; }));
    // The catalogue is Ready but names no app. The extra frames give a merge time to run, so that
    // the checks below do not pass merely by looking too early.
    env.StepFrames(5);
    EXPECT_FALSE(board->inited);
    EXPECT_TRUE(board->GetAdRewardList().empty());
}

// Loads a readable board with doubtful entries first, then one that is not valid JSON.
TEST_F(AdRewardBoardTest, AStoredBoardIsRepairedOrRebuiltWithoutLosingARewardedState) {
    const std::string cacheIcon = AssetDownloader::CacheFilePath("http://127.0.0.1/remote_config/icon/x.png");
    // Four entries for two apps: com.a appears with the states 2, 3 and 1, of which 3 must win,
    // and com.b has a state outside the known ones. The first icon path lies outside the download
    // cache and is dropped with a log line.
    Store(Json::array({
                          {{"appId", "com.a"}, {"state", 2}, {"icon", "/etc/passwd"}, {"url", "market://a"}, {"reward", 3}},
                          {{"appId", "com.b"}, {"state", 7}, {"icon", cacheIcon}, {"url", "market://b"}, {"reward", 3}},
                          {{"appId", "com.a"}, {"state", 3}, {"icon", ""}, {"url", "market://a"}, {"reward", 3}},
                          {{"appId", "com.a"}, {"state", 1}, {"icon", ""}, {"url", "market://a"}, {"reward", 3}},
                      })
              .dump());
    HttpTestServer server(Routes(Catalogue({}, {{"com.a", {"pa.jpg"}}, {"com.b", {"pb.jpg"}}}), {}, {"pa.jpg", "pb.jpg"}));
    AdRewardBoard* board = Launch(server);
    Json stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]["appId"], "com.a");
    EXPECT_EQ(stored[0]["state"], 3);   // the furthest of its copies: collected once, for good
    EXPECT_EQ(stored[1]["state"], 7);   // kept, never listed
    EXPECT_TRUE(ListedIds(board).empty());
    EXPECT_TRUE(log.Contains("AdRewardBoard ignores the icon /etc/passwd of com.a"));
    EXPECT_FALSE(GameSaveData::Instance()->BackupKeyOf(AdRewardBoard::kSaveKey).empty());

    env.Restart();
    // The text breaks off in the middle of an object, so parsing fails. The board then starts
    // again from the catalogue, and the unreadable text is kept unchanged under the backup key.
    Store("[{\"appId\": 5");
    board = Launch(server);
    EXPECT_TRUE(log.Contains("AdRewardBoard load data exp: "));
    const std::string backup = GameSaveData::Instance()->BackupKeyOf(AdRewardBoard::kSaveKey);
    EXPECT_EQ(GameSaveData::Instance()->GetData(backup), "[{\"appId\": 5");
    EXPECT_EQ(ListedIds(board), (std::vector<std::string>{"com.a", "com.b"}));
}

TEST_F(AdRewardBoardTest, AnIconArrivingAfterTheMergeReachesItsRecord) {
    HttpTestServer server(Routes(Catalogue({"ia.png,1,com.a"}, {{"com.a", {"pa.jpg"}}}), {"ia.png"}, {"pa.jpg"}));
    AdRewardBoard* board = AdRewardBoard::Instance();
    // Launch is not used here, since it waits until the downloader is idle and would skip the
    // moment between merge and icon.
    SelfAd* selfAd = promo_test::StartCatalogue(server);
    // The merge starts right after the catalogue is read, long before the icon's download is through.
    ASSERT_TRUE(promo_test::RunUntil(env, [selfAd] { return selfAd->state == SelfAd::State::Ready; }));
    ASSERT_TRUE(promo_test::RunUntil(env, [board] { return board->inited; }));
    // Makes sure the case is the intended one: had the icon already arrived, the empty icon below
    // would prove nothing.
    ASSERT_FALSE(selfAd->selfAdIconList[0].isLoaded);
    EXPECT_EQ(Stored()[0]["icon"], "");
    ASSERT_TRUE(promo_test::RunUntil(env, [] { return AssetDownloader::Instance()->IsIdle(); }));
    EXPECT_EQ(Stored()[0]["icon"], selfAd->selfAdIconList[0].iconUrl);
}

}  // namespace
