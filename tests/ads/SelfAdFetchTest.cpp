/*
 * Runs the promotion catalogue against a local HTTP server, from the JSON request through the
 * filling of the icon and app lists to the download of each picture into the cache. A test starts
 * the catalogue, steps frames until reading and downloads are over, then inspects the lists, the
 * icon events, the log and the server's hit counts. The catalogue, the downloader and the reward
 * board are shared instances, so a second launch within one test goes through env.Restart(). Tests
 * that look at events after it must call Listen again.
 */
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/PromoTestSupport.h"
#include "ads/AdRewardBoard.h"
#include "ads/AssetDownloader.h"
#include "ads/SelfAd.h"
#include "engine/core/EventBus.h"
#include "engine/core/Log.h"
#include "support/HttpTestServer.h"
#include "support/TestEnvironment.h"

namespace {
using promo_test::App;
using promo_test::Catalogue;
using promo_test::Routes;

class SelfAdFetchTest : public ::testing::Test {
protected:
    void SetUp() override { Listen(); }
    // Kept apart from SetUp so that it can be repeated after a restart: it empties the list and
    // replaces the old subscription. The payload must be a SelfAdIconData by value, since any_cast
    // throws for another type.
    void Listen() {
        events.clear();
        subscription = engine::EventBus::AddListener(SelfAdIconData::AD_ICON_DOWNLOAD_COMPLETED, [this](const std::any& a) {
            events.push_back(std::any_cast<SelfAdIconData>(a).icon);
        });
    }
    // Starts the catalogue and runs until it is read and every download has finished.
    SelfAd* Fetch(const HttpTestServer& server) {
        SelfAd* selfAd = promo_test::StartCatalogue(server);
        // Both conditions are needed: the lists can be complete while pictures are still on their
        // way.
        EXPECT_TRUE(promo_test::RunUntil(env, [selfAd] {
            return selfAd->state != SelfAd::State::Filling && AssetDownloader::Instance()->IsIdle();
        }));
        return selfAd;
    }
    TestEnvironment env;
    engine::LogCapture log;
    engine::Subscription subscription;
    std::vector<std::string> events;
};

TEST_F(SelfAdFetchTest, TheCatalogueFillsItsListsAndMakesEveryPictureLocal) {
    // An entry is a name with an optional priority and app id. "a.png" alone gets priority 1 and
    // an empty id, while "b.png,5,com.x.y" gives 5 and com.x.y. Pictures follow the same pattern,
    // so "p2.jpg,3" has priority 3.
    const std::string catalogue = Catalogue({"a.png", "b.png,5,com.x.y"}, {{"com.x.y", {"p1.jpg", "p2.jpg,3"}, 2}});
    HttpTestServer server(Routes(catalogue, {"a.png", "b.png"}, {"p1.jpg", "p2.jpg"}));
    SelfAd* selfAd = Fetch(server);

    EXPECT_EQ(selfAd->state, SelfAd::State::Ready);
    EXPECT_TRUE(selfAd->inited);
    EXPECT_TRUE(selfAd->IsShowAd());
    ASSERT_EQ(selfAd->selfAdIconList.size(), 2u);
    const SelfAdIconData& a = selfAd->selfAdIconList[0];
    const SelfAdIconData& b = selfAd->selfAdIconList[1];
    EXPECT_EQ(a.priority, 1);
    EXPECT_EQ(a.id, "");
    EXPECT_EQ(b.priority, 5);
    EXPECT_EQ(b.id, "com.x.y");
    EXPECT_TRUE(a.isLoaded && b.isLoaded);
    // Once loaded, the address field holds the local cache path, which is derived from the server
    // address, and no longer the address itself.
    EXPECT_EQ(a.iconUrl, AssetDownloader::CacheFilePath(server.Url("/remote_config/icon/a.png")));
    ASSERT_EQ(selfAd->selfAdUnitList.size(), 1u);
    const SelfAdUnitData& app = selfAd->selfAdUnitList[0];
    ASSERT_EQ(app.assetsPortrait.size(), 2u);
    EXPECT_EQ(app.assetsPortrait[1].priority, 3);
    EXPECT_TRUE(app.assetsPortrait[0].isLoaded && app.assetsPortrait[1].isLoaded);
    EXPECT_EQ(app.assetsPortrait[0].assetUrl, AssetDownloader::CacheFilePath(server.Url("/remote_config/pic/p1.jpg")));

    // One event for each icon, in list order. The two app pictures are downloaded as well but
    // raise none.
    EXPECT_EQ(events, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_TRUE(log.Contains("SelfAd Init, this.mConfUrl: " + server.Url("/remote_config/conf/")));
    EXPECT_TRUE(log.Contains("SelfAd Init, this.mPicUrl: " + server.Url("/remote_config/pic/")));
    // The logged body is cut to kLoggedBodyChars characters and marked with dots, so a long
    // catalogue does not flood the log.
    EXPECT_TRUE(log.Contains("AdSdk selfad DownloadContent content: " + catalogue.substr(0, SelfAd::kLoggedBodyChars) + "..."));
    EXPECT_TRUE(log.Contains("FetchPicture _picture = " + server.Url("/remote_config/icon/a.png") + ", localSavePath = " + a.iconUrl));
    EXPECT_TRUE(AdRewardBoard::Existing() != nullptr);   // the board is started with the catalogue
}

TEST_F(SelfAdFetchTest, ShowMustBeExactlyTrue) {
    // "True" with a capital is not accepted as true. The lists are still read and the state
    // becomes Ready, but inited stays false and nothing is promoted.
    HttpTestServer server(Routes(Catalogue({"a.png"}, {{"com.x", {"p.jpg"}}}, "True"), {"a.png"}, {"p.jpg"}));
    SelfAd* selfAd = Fetch(server);
    EXPECT_EQ(selfAd->state, SelfAd::State::Ready);
    EXPECT_FALSE(selfAd->inited);
    EXPECT_FALSE(selfAd->IsShowAd());
    AdRewardBoard* board = AdRewardBoard::Existing();
    // Extra frames give a wrongly started board time to initialise. Having no board at all is as
    // good as having one that never did.
    env.StepFrames(10);
    EXPECT_TRUE(board == nullptr || !board->inited);
}

TEST_F(SelfAdFetchTest, ABadEntryEndsTheCatalogueThereWithNothingPromotedAndNoRewardBoard) {
    struct Case {
        const char* name;
        // Edits a valid document in place, so that the one change is the only reason for the
        // catalogue to end early.
        std::function<void(nlohmann::json&)> damage;
        std::vector<std::string> icons;   // read before the bad entry
        std::vector<std::string> apps;
    };
    // Icons are read before apps and reading stops at the first bad entry. A bad second icon
    // therefore leaves only a.png and no apps, while a bad third app leaves both icons and com.a
    // and com.b. A bad picture priority drops its whole app, not just that picture: damage in
    // com.b leaves com.a alone.
    const std::vector<Case> cases = {
        {"icon priority not an integer", [](nlohmann::json& d) { d["icon"][1] = "bad.png,x"; }, {"a.png"}, {}},
        {"no icon list", [](nlohmann::json& d) { d.erase("icon"); }, {}, {}},
        {"no app list", [](nlohmann::json& d) { d.erase("app"); }, {"a.png", "c.png"}, {}},
        {"app priority a text", [](nlohmann::json& d) { d["app"][1]["priority"] = "high"; }, {"a.png", "c.png"}, {"com.a"}},
        {"app without portrait_pic", [](nlohmann::json& d) { d["app"][2].erase("portrait_pic"); }, {"a.png", "c.png"}, {"com.a", "com.b"}},
        {"picture priority not an integer", [](nlohmann::json& d) { d["app"][1]["portrait_pic"][0] = "pb.jpg,x"; }, {"a.png", "c.png"},
         {"com.a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.Restart();   // a fresh run for each catalogue
        Listen();
        log.Clear();
        nlohmann::json document = nlohmann::json::parse(
            Catalogue({"a.png", "c.png"}, {{"com.a", {"pa.jpg"}}, {"com.b", {"pb.jpg"}}, {"com.c", {"pc.jpg"}}}));
        c.damage(document);
        // Every picture is served, so a short list can only come from the damaged entry and not
        // from a failed download.
        HttpTestServer server(Routes(document.dump(), {"a.png", "c.png"}, {"pa.jpg", "pb.jpg", "pc.jpg"}));
        SelfAd* selfAd = promo_test::StartCatalogue(server);
        // Fetching is excluded as well as Filling, so the wait cannot end before the document has
        // been read. The end state is left open because a damaged catalogue need not reach Ready.
        ASSERT_TRUE(promo_test::RunUntil(env, [selfAd] {
            return selfAd->state != SelfAd::State::Fetching && selfAd->state != SelfAd::State::Filling &&
                   AssetDownloader::Instance()->IsIdle();
        }));
        env.StepFrames(10);

        EXPECT_FALSE(selfAd->inited);
        EXPECT_FALSE(selfAd->IsShowAd());
        std::vector<std::string> icons, apps;
        for (const SelfAdIconData& icon : selfAd->selfAdIconList) icons.push_back(icon.icon);
        for (const SelfAdUnitData& app : selfAd->selfAdUnitList) apps.push_back(app.id);
        EXPECT_EQ(icons, c.icons);
        EXPECT_EQ(apps, c.apps);
        EXPECT_TRUE(log.Contains("SelfAd catalogue ends at"));
        AdRewardBoard* board = AdRewardBoard::Existing();
        EXPECT_TRUE(board == nullptr || !board->inited);
    }
}

TEST_F(SelfAdFetchTest, ACachedIconLoadsAtOnceAndASecondLaunchRequestsNoPicture) {
    const std::string catalogue = Catalogue({"a.png", "b.png,2,com.x"}, {{"com.x", {"p1.jpg"}}});
    HttpTestServer server(Routes(catalogue, {"a.png", "b.png"}, {"p1.jpg"}));
    Fetch(server);
    ASSERT_EQ(events.size(), 2u);
    // Counts after the first launch serve as the baseline; the second launch must add nothing to
    // them.
    const int iconHits = server.Hits("/remote_config/icon/a.png") + server.Hits("/remote_config/icon/b.png");
    const int pictureHits = server.Hits("/remote_config/pic/p1.jpg");

    env.Restart();
    Listen();
    SelfAd* selfAd = promo_test::StartCatalogue(server);
    // Stops while the lists are still being filled, because by Ready an icon loaded late would
    // look the same as one loaded at once.
    ASSERT_TRUE(promo_test::RunUntil(env, [selfAd] { return selfAd->state == SelfAd::State::Filling; }));
    // The first icon is in the list, loaded, in the frame that read it.
    ASSERT_FALSE(selfAd->selfAdIconList.empty());
    EXPECT_TRUE(selfAd->selfAdIconList[0].isLoaded);
    ASSERT_TRUE(promo_test::RunUntil(env, [selfAd] { return selfAd->state == SelfAd::State::Ready; }));
    EXPECT_TRUE(selfAd->IsShowAd());
    // An icon found in the cache is marked loaded without a download event, so listeners must
    // check isLoaded and not wait for the event.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(server.Hits("/remote_config/icon/a.png") + server.Hits("/remote_config/icon/b.png"), iconHits);
    EXPECT_EQ(server.Hits("/remote_config/pic/p1.jpg"), pictureHits);
    // The catalogue itself is requested again on each launch, once here for each of the two; only
    // pictures are reused.
    EXPECT_EQ(server.Hits("/remote_config/conf/"), 2);
}

TEST_F(SelfAdFetchTest, NetworkFaultsLeaveTheCatalogueOffOrThatAppUnchosen) {
    {
        HttpTestServer server({});   // the catalogue answers 404
        SelfAd* selfAd = Fetch(server);
        EXPECT_EQ(SelfAd::DumpSection()["catalogue"], "off");
        EXPECT_FALSE(selfAd->inited);
        EXPECT_TRUE(selfAd->selfAdUnitList.empty());
        // The first attempt plus the configured retries, after which the catalogue is switched
        // off.
        EXPECT_EQ(server.Hits("/remote_config/conf/"), 1 + AssetDownloader::kCatalogue.retry);
    }
    env.Restart();
    // The last argument makes pa.jpg fail. Its app has the higher priority, 5 against 1, so
    // choosing com.b shows that a missing picture outweighs priority.
    HttpTestServer server(
        Routes(Catalogue({"a.png"}, {{"com.a", {"pa.jpg"}, 5}, {"com.b", {"pb.jpg"}, 1}}), {"a.png"}, {"pa.jpg", "pb.jpg"}, {"pa.jpg"}));
    SelfAd* selfAd = Fetch(server);
    EXPECT_FALSE(selfAd->selfAdUnitList[0].IsLoaded());
    // The app is still in the list, but a lookup by id refuses it while its picture is not loaded.
    EXPECT_EQ(selfAd->GetAdUnitByBundleId("com.a", selfAd->selfAdUnitList), nullptr);
    // Repeated so that an occasional choice of the failed app would show up.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(selfAd->GetAvaiableAd("interstitial", false)->assetName, "pb.jpg");
}

TEST_F(SelfAdFetchTest, OnlyHttpAddressesAreFetchedAndThereIsNoBuiltInServer) {
    SelfAd* selfAd = SelfAd::Instance();
    selfAd->Init("", "", "");
    // Checked without stepping a frame: Init itself refuses, before any request is queued.
    EXPECT_EQ(selfAd->state, SelfAd::State::Off);
    EXPECT_TRUE(log.Contains("SelfAd catalogue off"));
    EXPECT_TRUE(AssetDownloader::Instance()->IsIdle());

    env.Restart();
    HttpTestServer server(Routes(Catalogue({"a.png"}, {}), {"a.png"}, {}));
    selfAd = SelfAd::Instance();
    // The icon and picture addresses are valid here, so the catalogue address alone is enough to
    // turn everything off.
    selfAd->Init("file:///etc/passwd", server.Url("/remote_config/icon/"), server.Url("/remote_config/pic/"));
    EXPECT_EQ(selfAd->state, SelfAd::State::Off);

    env.Restart();
    SelfAd::SetAssetServer(server.Url("/"));
    selfAd = Fetch(server);   // the given addresses are the built-in ones here
    // The server setting is static and would carry over into later tests, so it is put back as
    // soon as the fetch is done.
    SelfAd::SetAssetServer("");
    EXPECT_EQ(SelfAd::conf_url(), "");
    EXPECT_EQ(selfAd->state, SelfAd::State::Ready);
    // The catalogue has already been initialised in this run, so the call is only logged and the
    // Ready state stays as it was.
    selfAd->Init("", "", "");
    EXPECT_TRUE(log.Contains("SelfAd Init again ignored"));
}

}  // namespace
