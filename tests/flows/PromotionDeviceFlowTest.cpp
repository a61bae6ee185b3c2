// The promotion on the simulated phone: the "own" source from the remote configuration starts the
// catalogue at the addresses of "own2_opts", served with its pictures by a local server.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "support/PromoTestSupport.h"
#include "ads/AdRewardBoard.h"
#include "ads/AdSdk.h"
#include "ads/AssetDownloader.h"
#include "ads/SelfAd.h"
#include "ads/SelfAdInterstitial.h"
#include "ads/SelfAdQuitDialog.h"
#include "ads/UIMore.h"
#include "controller/UIControl.h"
#include "engine/Application.h"
#include "engine/core/Log.h"
#include "engine/io/SystemUrl.h"
#include "platform/SimAdNetwork.h"
#include "platform/SimulatedDevice.h"
#include "platform/WallClock.h"
#include "support/GameHarness.h"
#include "support/HttpTestServer.h"

namespace {
using promo_test::App;

// Nothing boots on its own: a test calls Boot or BootReady first, and until then `server` and
// `game` are null. The log capture is there before either, so the lines of the boot itself can be
// checked.
struct PromotionDeviceFlow : ::testing::Test {
    // The process id in the name keeps test processes that run side by side off each other's
    // configuration.
    std::filesystem::path configFile = std::filesystem::temp_directory_path() /
                                       ("tilestack-promoflow-" + std::to_string(::getpid()) + ".json");
    std::unique_ptr<HttpTestServer> server;
    std::unique_ptr<GameHarness> game;
    engine::LogCapture log;

    void TearDown() override {
        // The game goes first, while its server still answers and its configuration file still
        // exists; the server follows with the fixture.
        game.reset();
        std::filesystem::remove(configFile);
    }
    // Starts the server, writes the configuration and builds the game on it, then returns without
    // waiting for a download. `providers` becomes "ad_provider", the one setting that differs
    // between the tests.
    void Boot(const std::string& providers = "own=1;admob=1") {
        // One icon, g.png, and two apps, com.a and com.b, with a picture each: the two entries
        // that the board and the list are checked for.
        auto routes = promo_test::Routes(promo_test::Catalogue({"g.png"}, {{"com.a", {"pa.jpg"}}, {"com.b", {"pb.jpg"}}}), {"g.png"},
                                         {"pa.jpg", "pb.jpg"});
        // The address check named in "ip_filter" is answered here too, so it needs no outside
        // server.
        routes["/check"] = {200, "0", {}, false};
        server = std::make_unique<HttpTestServer>(routes);
        // The addresses below come from the running server, so it has to be up before they are put
        // together.
        nlohmann::json params = {
            {"ad_provider", providers},
            {"ad_opts", "banner_on=1;full_on=1;rewardedvideo_on=1"},
            {"full_opts_extra", "times=3;video_cap=0;video_menu=10;delay=0"},
            {"banner_opts", "admob_b=1"},
            {"full_opts", "own2_f=1"},
            {"admob_ids", "admob_b=ban"},
            {"ip_filter", "exe=1;check=" + server->Url("/check")},
            {"own2_opts", "conf=" + server->Url("/remote_config/conf/") + ";icon_url=" + server->Url("/remote_config/icon/") +
                              ";pic_url=" + server->Url("/remote_config/pic/")},
        };
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before the game is built.
        std::ofstream(configFile) << params.dump();
        platform::DeviceOptions options;
        options.name = "android-sim";
        options.remoteConfig = configFile.string();
        game = std::make_unique<GameHarness>(options);
        platform::WallClock::SetTimeOfDay(12, 0, 0);
    }
    bool RunUntil(const std::function<bool()>& done) { return promo_test::RunUntil(game->env(), done); }
    AdSdk& ads() { return *AdSdk::Instance(); }
    // Boots and waits until the board is ready, every picture is in and the banner is up.
    void BootReady() {
        Boot();
        // A failed ASSERT returns from the function it stands in, which is why this helper returns
        // void.
        ASSERT_TRUE(RunUntil([&] {
            return ads().IsShowRewardBoard() && ads().IsShowSelfAd() && AssetDownloader::Instance()->IsIdle() &&
                   platform::SimAdNetwork::Instance().BannerShown() == "admob";
        }));
        game->Advance(1);
        // The tests go on from the home screen, with its gift icon and its Back key, so a dialog
        // over it is closed first.
        if (game->IsActive("Canvas/UITipDailyLogin")) {   // the first day's login reward
            game->Tap("Canvas/UITipDailyLogin/Panel/OK");
            game->Advance(1);
        }
    }
    // The network whose banner is up, or "" while none is.
    std::string Banner() { return platform::SimAdNetwork::Instance().BannerShown(); }
};

TEST_F(PromotionDeviceFlow, TheOwnSourceStartsTheCatalogueAndTheBoard) {
    BootReady();
    // The same address in both lines shows that the "conf" part of "own2_opts" came through the
    // wrapper to the catalogue unchanged.
    EXPECT_TRUE(log.Contains("AdSdk selfad wrapper Init confUrl: " + server->Url("/remote_config/conf/")));
    EXPECT_TRUE(log.Contains("SelfAd Init, this.mConfUrl: " + server->Url("/remote_config/conf/")));
    EXPECT_EQ(AdRewardBoard::Existing()->GetAdRewardList().size(), 2u);
    EXPECT_EQ(game->Dump()["promo"]["catalogue"], "ready");
}

TEST_F(PromotionDeviceFlow, WithoutTheOwnSourceNothingIsFetched) {
    // "own2_opts" still holds working addresses here; only the provider is left out, so the
    // provider alone decides.
    Boot("admob=1");
    // Zero requests would prove nothing before the SDK runs, hence this wait and the extra time
    // after it.
    ASSERT_TRUE(RunUntil([&] { return ads().state() == AdSdk::State::Running; }));
    game->Advance(3);
    EXPECT_EQ(server->Hits("/remote_config/conf/"), 0);
    EXPECT_FALSE(ads().IsShowRewardBoard());
    EXPECT_FALSE(ads().IsShowSelfAd());
}

TEST_F(PromotionDeviceFlow, TheGiftIconsPromotionOpensTheStoreAndClosingBringsTheBannerBack) {
    BootReady();
    ASSERT_TRUE(RunUntil([&] { return game->IsActive("Canvas/UIHome/Content/GiftIcon/Gift"); }));
    // The window is built by the first tap, not with the canvas.
    EXPECT_EQ(game->Find("Canvas/UIAdsWindow"), nullptr);
    game->Tap("Canvas/UIHome/Content/GiftIcon/Gift");
    EXPECT_TRUE(log.Contains("uiInterstitial == null create one!"));
    ASSERT_TRUE(RunUntil([&] { return game->IsActive("Canvas/UIAdsWindow/Panel/Close"); }));
    EXPECT_EQ(Banner(), "");
    auto* dialog = game->Find("Canvas/UIAdsWindow")->GetComponent<SelfAdInterstitial>();
    EXPECT_NE(dialog->uiAdImage->sprite, nullptr);
    game->Tap("Canvas/UIAdsWindow/Panel/AdImage");
    ASSERT_EQ(engine::SystemUrl::Recorded().size(), 1u);
    // Decoded, the value reads utm_source=<identifier>&utm_campaign=. Its own "=" and "&" are
    // escaped so that the store link carries it as one referrer parameter.
    EXPECT_NE(engine::SystemUrl::Recorded()[0].find("&referrer=utm_source%3D" + std::string(engine::Application::kIdentifier) +
                                                    "%26utm_campaign%3D"),
              std::string::npos);
    EXPECT_NE(engine::SystemUrl::Recorded()[0].find("%2Cg.png"), std::string::npos);   // the icon is the source
    game->Tap("Canvas/UIAdsWindow/Panel/Close");
    // The dialog is read again after closing, so closing may hide it but not destroy it.
    ASSERT_TRUE(RunUntil([&] { return !dialog->IsShowing(); }));
    game->Step(2);
    EXPECT_EQ(Banner(), "admob");
}

TEST_F(PromotionDeviceFlow, BackOnHomeWhileThePictureLoadsClosesThePromotionAndBringsTheBannerBack) {
    BootReady();
    // Taken before the first Back, so that neither of the two may send the game to the background.
    const int moved = engine::Application::movedToBackgroundCount();
    game->Back();
    auto* quit = UIControl::gUIControl->uiAdQuit.get();
    ASSERT_TRUE(quit->IsShow());
    // The dialog already counts as shown while its visible part still waits for the picture.
    EXPECT_FALSE(quit->uiChild->activeSelf());
    game->Back();
    ASSERT_TRUE(RunUntil([&] { return !quit->IsShow(); }));
    EXPECT_TRUE(log.Contains("AdSdk ShowQuit callback"));
    game->Step(2);
    EXPECT_EQ(Banner(), "admob");
    EXPECT_EQ(engine::Application::movedToBackgroundCount(), moved);
    EXPECT_FALSE(game->IsActive("Canvas/UIQuitWindow"));
}

TEST_F(PromotionDeviceFlow, TheResultTrophyOpensTheList) {
    BootReady();
    UIControl::gUIControl->ShowTipScore(false, nullptr, nullptr);
    game->Step(2);
    ASSERT_TRUE(game->IsActive("Canvas/UITipScore"));
    engine::GameObject* button = nullptr;
    // `true` takes in inactive buttons as well, so a hidden trophy fails the activity check below
    // instead of looking like a missing one.
    for (engine::Button* b : game->Find("Canvas/UITipScore")->GetComponentsInChildren<engine::Button>(true))
        if (b->gameObject()->name == "Trophy") button = b->gameObject();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->activeInHierarchy());
    game->Tap(button->Path());
    game->Advance(1);
    EXPECT_TRUE(UIControl::gUIControl->uiMore->IsShow());
    EXPECT_EQ(UIControl::gUIControl->uiMore->moreItemList.size(), 2u);
}

TEST_F(PromotionDeviceFlow, BackOnHomeOpensThePromotionQuitDialogAndExitMovesToTheBackground) {
    BootReady();
    game->Back();
    auto* quit = UIControl::gUIControl->uiAdQuit.get();
    EXPECT_TRUE(quit->IsShow());
    EXPECT_EQ(Banner(), "");
    // Exit lies under Child, so it can be tapped only once the picture has brought that up.
    ASSERT_TRUE(RunUntil([&] { return quit->uiChild->activeSelf(); }));
    // The test compares with this count, not with zero, so earlier moves don't matter.
    const int before = engine::Application::movedToBackgroundCount();
    game->Tap("Canvas/SelfAdQuitDialog/Child/Panel/Exit");
    EXPECT_EQ(engine::Application::movedToBackgroundCount(), before + 1);
    ASSERT_TRUE(RunUntil([&] { return !quit->IsShow(); }));
    EXPECT_TRUE(log.Contains("AdSdk ShowQuit callback"));
    game->Step(2);
    EXPECT_EQ(Banner(), "admob");
    EXPECT_FALSE(engine::Application::isQuitting());
}

TEST_F(PromotionDeviceFlow, TheListHoldsTheBannerAndAnInstallFromTheStoreTurnsARowToCollect) {
    BootReady();
    UIControl::gUIControl->ShowMore(true, nullptr, nullptr);
    game->Advance(1);
    EXPECT_EQ(Banner(), "");
    // The open list has to hold back even a direct request for the banner; the two steps give it
    // time to appear if it didn't.
    ads().ShowBanner();   // as a closing interstitial would
    game->Step(2);
    EXPECT_EQ(Banner(), "");
    UIMore* more = UIControl::gUIControl->uiMore.get();
    game->Tap("Canvas/UIMore/Content/Pager/Strip/Page1/Item0/Button");
    EXPECT_EQ(engine::SystemUrl::Recorded().size(), 1u);
    // The player's way through the store: the game pauses, the app is installed meanwhile, and the
    // row is checked after the return.
    game->Pause();
    ASSERT_EQ(platform::SimulatedDevice::Active()->Command("install com.a"), "");
    game->Resume();
    EXPECT_TRUE(more->moreItemList[0]->mBtnCollect->activeSelf());
    // The same button as before: the first tap opened the store, this one opens the gift dialog
    // because com.a is now installed.
    game->Tap("Canvas/UIMore/Content/Pager/Strip/Page1/Item0/Button");
    EXPECT_TRUE(game->IsActive("Canvas/UITipGetGiftAds"));
    more->CloseWindow();
    game->Advance(1);
    EXPECT_EQ(Banner(), "admob");
}

}  // namespace
