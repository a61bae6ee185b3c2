// The ad manager on the simulated phone, from start-up to ads on screen, through the whole game with a
// remote configuration file and a real filter server.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "ads/AdSdk.h"
#include "controller/UIControl.h"
#include "board/UIGame.h"
#include "data/DataStatistics.h"
#include "screens/UITipVideoAddHints.h"
#include "screens/UITipVideoUnavailable.h"
#include "base/GameSaveData.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Scene.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/WebRequest.h"
#include "platform/DeviceAnalytics.h"
#include "platform/SimAdNetwork.h"
#include "platform/SimulatedDevice.h"
#include "platform/WallClock.h"
#include "screens/RateController.h"
#include "services/Speaker.h"
#include "support/GameHarness.h"
#include "support/HttpTestServer.h"

namespace {
// Real seconds, measured by steady_clock, not game time: the check's reply comes over real HTTP,
// so a number of frames cannot bound the wait. When it runs out RunUntil returns false, and the
// ASSERT_TRUE around the call fails the test instead of letting it hang.
constexpr double kRealLimitSeconds = 60;
// Seen active, this dialog is the tests' proof that a video paid its reward.
const char* kGiftDialog = "Canvas/UITipGetGiftAds";

// Returns a fresh map on each call, so a test may change its copy and a loop can start over from
// it. There is no "ip_filter" here: ServeCheck or the test itself adds it. With admob_f=1 beside
// vg5_f=0, interstitials come from admob, while vg5 brings the videos.
std::map<std::string, std::string> DefaultParams() {
    return {
        {"ad_provider", "vg=1;admob=1"},
        {"ad_opts", "banner_on=1;full_on=1;rewardedvideo_on=1"},
        {"full_opts_extra", "times=3;video_cap=0;video_menu=10;delay=0"},
        {"banner_opts", "admob_b=1"},
        {"full_opts", "admob_f=1;vg5_f=0"},
        {"video_opts", "vg5_v=1"},
        {"admob_ids", "admob_b=ban;admob_f=int"},
        {"vg5_ids", "vg5_f=vint;vg5_v=vvid;app_key=key"},
    };
}

// A test edits params, Boot writes them to configFile as JSON and builds the game on that file, so
// a change to params counts only from the next Boot. The game is declared last and therefore
// destroyed before the server it may still be talking to.
struct AdFlow : ::testing::Test {
    std::unique_ptr<HttpTestServer> server;
    std::map<std::string, std::string> params = DefaultParams();
    // The process id keeps test processes running side by side apart. Within one process the path
    // stays the same, and each Boot overwrites the file.
    std::filesystem::path configFile = std::filesystem::temp_directory_path() /
                                       ("tilestack-adflow-" + std::to_string(::getpid()) + ".json");
    std::unique_ptr<GameHarness> game;

    // Runs before the members are destroyed, so the game goes while its server still exists, and
    // the configuration file is removed only after its reader is gone.
    void TearDown() override {
        game.reset();
        std::filesystem::remove(configFile);
    }

    // Serves `answer` (or the reply given) as the filter check and points "ip_filter" at it.
    void ServeCheck(HttpTestServer::Reply reply) {
        server = std::make_unique<HttpTestServer>(std::map<std::string, HttpTestServer::Reply>{{"/check", reply}});
        // The address is taken from the server just made, so this must come after it exists and
        // before Boot writes params to the file.
        params["ip_filter"] = "exe=1;check=" + server->Url("/check");
    }

    // Starts a new game world but does not wait for the configuration, the check or the adapters.
    // Callers follow with RunUntil or Advance before they look at ads.
    void Boot(double adDelay = 1) {
        game.reset();   // one game world at a time
        // An empty map becomes the object {} and not null, so a test that clears params still
        // delivers a valid file, only without keys.
        nlohmann::json doc(params);
        // The stream is a temporary, closed at the end of this statement. The text is therefore on
        // disk before the harness below is built with the file's path.
        std::ofstream(configFile) << doc.dump();
        platform::DeviceOptions options;
        options.name = "android-sim";
        options.remoteConfig = configFile.string();
        options.simAdDelay = adDelay;
        game = std::make_unique<GameHarness>(options);
        // From noon, the minutes the tests add stay within one day: 9, 10 and 11 more end at
        // 12:30.
        platform::WallClock::SetTimeOfDay(12, 0, 0);
    }

    // Runs frames until `done`, giving outside answers real time to arrive.
    bool RunUntil(const std::function<bool()>& done) {
        const auto start = std::chrono::steady_clock::now();
        // The condition is tested before the first step, so one that already holds costs no frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(kRealLimitSeconds)) return false;
            game->Step(1);
            // Frames run faster than real time, so without this pause a great many would go by
            // while the server is still answering. With no request pending there is no sleep, and
            // the loop runs at full speed.
            if (engine::WebRequest::PendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Asked for anew at each use, so no pointer is kept across a Boot or a Relaunch.
    AdSdk& ads() { return *AdSdk::Instance(); }
    platform::SimAdNetwork& network() { return platform::SimAdNetwork::Instance(); }
    // The result is the command's error text. Tests compare it with "" to make sure the command
    // was accepted before relying on its effect.
    std::string Sim(const std::string& command) { return platform::SimulatedDevice::Active()->Command(command); }
    // Filters the recorded onEvent calls by key and keeps their order, so index 0 is the first
    // event of that key.
    std::vector<platform::RecordingAnalytics::Call> Events(const std::string& key) {
        std::vector<platform::RecordingAnalytics::Call> out;
        for (const auto& c : platform::SimulatedDevice::Active()->analytics()->Of("onEvent"))
            if (c.key == key) out.push_back(c);
        return out;
    }
    // Boots with a check answering 0 and waits until every ad kind the defaults load is in.
    void BootRunning() {
        ServeCheck(HttpTestServer::Reply::With(200, "0"));
        Boot();
        // The size is tested before adList[1] is touched, because the adapters are created one
        // after the other and the list is shorter in the first frames. Index 1 is admob, as
        // ad_provider names vg first. A failed ASSERT leaves only this function, which has to
        // return void for it.
        ASSERT_TRUE(RunUntil([&] { return ads().state() == AdSdk::State::Running && ads().IsVideoReady() &&
                                          ads().adList.size() == 2 && ads().adList[1]->IsInterstitalLoaded(); }));
        game->Step(2);
    }
    bool GiftOpen() { return game->IsActive(kGiftDialog); }
};

// Plays a level of the first mode on a board of one pair and matches it.
void WinLevel(GameHarness& game, int level) {
    game.Play(Define::GameMode::normal, 1, level);
    // Two loose tiles given as layer, row and column, both with face 3, so that the two taps below
    // complete a pair and empty the board.
    game.SetBoard({{0, 4, 2}, {0, 4, 8}}, {3, 3});
    game.TapTile(0, 4, 2);
    game.TapTile(0, 4, 8);
    // The win arrives some frames after the second tap. The bound of 200 frames turns a win that
    // never comes into a failed assertion, not an endless loop.
    for (int i = 0; i < 200 && !game.game().mWin; ++i) game.Step();
    ASSERT_TRUE(game.game().mWin);
}

TEST_F(AdFlow, StartUpCallsTheServicesInOrderThenChecksAndCreatesAdaptersApart) {
    ServeCheck(HttpTestServer::Reply::With(200, "0"));
    // Created before Boot, so that lines logged during start-up are captured as well.
    engine::LogCapture log;
    Boot();
    const std::vector<std::string> first = {"analytics.init", "analytics.setDebugMode", "config.getInstance",
                                            "config.updateOnlineConfig", "config.setDebugMode"};
    const auto& calls = platform::SimulatedDevice::Active()->serviceCalls();
    ASSERT_GE(calls.size(), first.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 5), first);
    EXPECT_EQ(calls[5], "analytics.onResume");   // the main scene's start

    ASSERT_TRUE(RunUntil([&] { return ads().adList.size() == 1; }));
    const double firstAt = engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return ads().adList.size() == 2; }));
    // Game time moves in frames of 1/60 s, so 0.1 s is six frames. The tolerance is one frame plus
    // a little for rounding, which accepts a gap of five to seven frames.
    EXPECT_NEAR(engine::Time::time() - firstAt, 0.1, 1.0 / 60 + 1e-6);
    EXPECT_EQ(ads().adList[0]->ToString(), "vg5");
    EXPECT_EQ(ads().adList[1]->ToString(), "admob");
    const auto lines = log.Lines();
    auto at = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) - lines.begin(); };
    // The log uses the provider's name as written in ad_provider, "vg", while the adapter calls
    // itself "vg5" above.
    EXPECT_LT(at("AdSdk InitAds ad = vg"), at("AdSdk InitAds ad = admob"));

    const std::string query = server->LastQuery("/check");
    const std::string prefix = "req=org.tilestack.mahjong&t=";
    // rfind with position 0 can match only at the start, so this means "begins with". It has to be
    // an ASSERT, because stoll below throws when no number follows the cut.
    ASSERT_EQ(query.rfind(prefix, 0), 0u) << query;
    // The t parameter is the Unix time in seconds at which the request was made. Some time passes
    // before this comparison, hence the leeway of 5.
    EXPECT_NEAR(std::stoll(query.substr(prefix.size())), engine::Clock::UnixTime(), 5);
    ASSERT_EQ(Events("GetCheckUrl").size(), 1u);
    EXPECT_EQ(Events("GetCheckUrl")[0].value, "0");
    // The analytics calls are also written to a file in the data folder, one JSON object per line,
    // and the first must be the init call.
    std::ifstream recorded(game->env().dataDir() / platform::SimulatedDevice::kAnalyticsFile);
    std::string line;
    ASSERT_TRUE(std::getline(recorded, line));
    EXPECT_EQ(nlohmann::json::parse(line)["method"], "init");
}

TEST_F(AdFlow, NoConfigurationMeansWaitingForGood) {
    params.clear();
    Boot();
    game->Advance(5);
    EXPECT_EQ(ads().state(), AdSdk::State::Waiting);
    EXPECT_FALSE(ads().IsAdConfInited());
    // The file did arrive, so the Waiting state above comes from its missing keys and not from a
    // slow delivery.
    EXPECT_EQ(game->Dump()["device"]["configuration"]["arrived"], true);
}

// One reply of the filter server and what the game must make of it.
struct CheckCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores only.
    std::string name;
    HttpTestServer::Reply reply;
    // True expects both adapters of the defaults, false expects none at all.
    bool adapters;
    std::string event;   // the value of "GetCheckUrl"; empty: no event
    std::string logged = {};   // a line the check must log
};

// Takes an ordinary 200 reply and changes only its delivery, so the body is the same as in the
// plain case and the transfer alone differs.
HttpTestServer::Reply Chunked(std::string body) {
    HttpTestServer::Reply reply = HttpTestServer::Reply::With(200, std::move(body));
    reply.delivery = HttpTestServer::Delivery::Chunked;
    return reply;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CheckCase. Without it, messages would show the struct as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the one AdFlow already has.
class FilterCheck : public AdFlow, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(FilterCheck, OnlyAnAnswerOfZeroCreatesAdapters) {
    engine::LogCapture log;
    ServeCheck(GetParam().reply);
    Boot();
    // A check ends in one of two ways: an answer was read and reported as an event, or a line was
    // logged. Waiting for the event alone would make each failed transfer run into the 60 second
    // limit.
    ASSERT_TRUE(RunUntil([&] { return !Events("GetCheckUrl").empty() || log.Contains("AdSdk filter check"); }));
    // The second adapter follows the first by 0.1 s, so one second is enough for both, and for an
    // unwanted one to show up.
    game->Advance(1);
    EXPECT_EQ(ads().adList.size(), GetParam().adapters ? 2u : 0u);
    const auto events = Events("GetCheckUrl");
    // No event differs from the event "-1": the first means that no usable reply came, the second
    // that a reply came but was not a number the check knows.
    if (GetParam().event.empty()) {
        EXPECT_TRUE(events.empty());
        EXPECT_TRUE(log.Contains("no ads this run"));
    } else {
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].value, GetParam().event);
    }
    if (!GetParam().logged.empty()) {
        EXPECT_TRUE(log.Contains(GetParam().logged));
    }
    EXPECT_EQ(engine::SceneManager::Active().name(), "MainScene");   // play goes on
}

// A 200 reply is reported as it is read: "0" and "0" with a newline give "0", "1" gives "1", a
// word or an empty body gives "-1". An error status gives no event even though its body is "0",
// and neither does a transfer that breaks off, stalls or grows too long, such as 5000 bytes
// against the limit of 4096.
INSTANTIATE_TEST_SUITE_P(
    Answers, FilterCheck,
    ::testing::Values(CheckCase{"Zero", HttpTestServer::Reply::With(200, "0"), true, "0"},
                      CheckCase{"ZeroWithNewline", HttpTestServer::Reply::With(200, "0\n"), true, "0"},
                      CheckCase{"One", HttpTestServer::Reply::With(200, "1"), false, "1"},
                      CheckCase{"Word", HttpTestServer::Reply::With(200, "no"), false, "-1"},
                      CheckCase{"Empty", HttpTestServer::Reply::With(200, ""), false, "-1"},
                      CheckCase{"NotFound", HttpTestServer::Reply::With(404, "0"), false, "",
                                "Request finished Successfully, but the server sent an error. Status Code: 404-Not Found"},
                      CheckCase{"ServerError", HttpTestServer::Reply::With(500, "0"), false, "",
                                "Request finished Successfully, but the server sent an error. Status Code: 500-Internal"},
                      CheckCase{"Truncated", HttpTestServer::Reply::Truncated("0000"), false, ""},
                      CheckCase{"Huge", HttpTestServer::Reply::With(200, std::string(5000, '0')), false, ""},
                      // No length announced: only the request's own limit ends the transfer.
                      CheckCase{"HugeChunked", Chunked(std::string(5000, '0')), false, "", "Response larger than 4096 bytes"},
                      CheckCase{"Stall", HttpTestServer::Reply::Stalled("0"), false, ""},
                      CheckCase{"SlowDrip", HttpTestServer::Reply::Dripped("0", 300), false, ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(AdFlow, TheCheckAnswerIsLoggedCutShortWithControlCharactersEscaped) {
    engine::LogCapture log;
    ServeCheck(HttpTestServer::Reply::With(200, "\x01\n" + std::string(300, 'b')));
    Boot();
    ASSERT_TRUE(RunUntil([&] { return !Events("GetCheckUrl").empty(); }));
    EXPECT_EQ(Events("GetCheckUrl")[0].value, "-1");
    // The body has 302 characters and the log keeps the first 200, counted before escaping: two
    // control characters and 198 times b, then the dots. The label's spelling must match the
    // logged line letter for letter.
    const std::string want = "DelayInitAdConf chekcUrl resp: \\x01\\x0a" + std::string(198, 'b') + "...";
    EXPECT_TRUE(log.Contains(want));
    // No other captured line may carry more of the body either.
    EXPECT_FALSE(log.Contains(std::string(199, 'b')));
}

TEST_F(AdFlow, ACheckAddressThatIsNotHttpOrIsRefusedGivesNoAds) {
    // A scheme other than http, a local port where connections are normally refused, and an
    // address of more than 3000 characters. No test server is needed for these.
    for (std::string check : {std::string("file:///etc/hostname"), std::string("http://127.0.0.1:1/check"),
                              "http://127.0.0.1/" + std::string(3000, 'a')}) {
        // A new capture for each address, since the line of an earlier round would otherwise end
        // the wait at once.
        engine::LogCapture log;
        params["ip_filter"] = "exe=1;check=" + check;
        Boot();
        ASSERT_TRUE(RunUntil([&] { return log.Contains("AdSdk filter check"); })) << check.substr(0, 40);
        game->Advance(1);
        EXPECT_TRUE(ads().adList.empty());
        EXPECT_TRUE(Events("GetCheckUrl").empty());
    }
}

TEST_F(AdFlow, TheFilterSwitchedOffOrWithoutAddressGivesNoAdsAndNoCheck) {
    // The first filter is switched off although it has an address; the second is switched on but
    // has none.
    for (std::string filter : {"exe=0;check=http://127.0.0.1:1/check", "exe=1"}) {
        params["ip_filter"] = filter;
        Boot();
        // No event or log line marks this outcome, so the test lets a fixed stretch of game time
        // pass.
        game->Advance(3);
        EXPECT_TRUE(ads().adList.empty()) << filter;
        EXPECT_EQ(engine::WebRequest::PendingCount(), 0u);
        // The configuration was read, so the state has moved past Waiting, but without a check it
        // never gets to Running.
        EXPECT_EQ(ads().state(), AdSdk::State::Checking);
    }
}

TEST_F(AdFlow, TheFirstBannerShowsAnInterstitialHidesItAndClosingBringsItBack) {
    BootRunning();
    EXPECT_EQ(network().BannerShown(), "admob");
    EXPECT_TRUE(game->IsActive("Device/Banner"));
    ads().ShowInterstitial();
    game->Step(2);
    EXPECT_EQ(network().OnScreen(), "admob interstitial");   // vg5's interstitial is loaded but weightless
    EXPECT_EQ(network().BannerShown(), "");
    EXPECT_EQ(Events("ShowInterstitial").at(0).value, "admob");
    engine::LogCapture log;
    ads().ShowRewardedVideo(nullptr);   // one full-screen ad at a time
    // The refused video must not reach the network at all, hence the look at its count as well as
    // at the log.
    EXPECT_EQ(network().VideoCount(), 0);
    EXPECT_TRUE(log.Contains("AdSdk ShowRewardedVideo dropped"));
    game->Tap("Device/Interstitial/Close");
    game->Step(2);
    EXPECT_EQ(network().OnScreen(), "");
    EXPECT_EQ(network().BannerShown(), "admob");
}

TEST_F(AdFlow, InterstitialsFollowEveryThirdGameAndWaitForTheRatingWhenAsked) {
    // extra becomes full_opts_extra and appOpts becomes app_opts. games lists the game counts, out
    // of 1 to 9, at which an interstitial must appear.
    struct Case {
        std::string extra, appOpts;
        bool rated;
        std::vector<int> games;
    };
    // With times=3 the multiples of three show an ad, and times=0 means none, not one after each
    // game. With ad_after_rate=1 nothing shows until the player has rated, and then the same
    // rhythm applies.
    const std::vector<Case> cases = {
        {"times=3;video_cap=0;delay=0", "", false, {3, 6, 9}},
        {"times=0;video_cap=0;delay=0", "", false, {}},
        {"times=3;delay=0", "ad_after_rate=1", false, {}},
        {"times=3;delay=0", "ad_after_rate=1", true, {3, 6, 9}},
    };
    for (const Case& c : cases) {
        // Starting from the defaults keeps one case's options out of the next.
        params = DefaultParams();
        params["full_opts_extra"] = c.extra;
        params["app_opts"] = c.appOpts;
        BootRunning();
        if (c.rated) {
            RateController::Instance()->saveData.isRated = true;
            RateController::Instance()->Save();
        }
        std::vector<int> shown;
        for (int games = 1; games <= 9; ++games) {
            // The network's count only tells totals, so a rise across this one call is what ties
            // an ad to its game number.
            const int before = network().InterstitialCount();
            ads().ShowSmartInterstitial(games);
            game->Advance(0.2);
            if (network().InterstitialCount() > before) {
                shown.push_back(games);
                // An open ad would block the next one, as only one full-screen ad shows at a time.
                // The 1.5 s afterwards outlast the load delay of 1 s that Boot sets.
                ASSERT_EQ(Sim("ad close"), "");
                game->Advance(1.5);   // the next one loads
            }
        }
        EXPECT_EQ(shown, c.games) << c.extra << " " << c.appOpts << " rated " << c.rated;
    }
}

TEST_F(AdFlow, OneVideoPerRunAtCapZeroAndOnlyAFullViewPays) {
    struct Case {
        std::string action;   // how the video ends; empty: it plays to its end
        bool pays;
    };
    for (const Case& c : {Case{"", true}, Case{"skip", false}, Case{"error", false}, Case{"close", false}}) {
        // The cap counts per run, so each ending gets a newly started game.
        BootRunning();
        EXPECT_TRUE(ads().canWatchVideo());
        ads().ShowRewardedVideo(nullptr);
        EXPECT_EQ(network().OnScreen(), "vg5 video");
        EXPECT_FALSE(ads().canWatchVideo());
        // Without an action the video runs its full length, with 0.2 s to spare; otherwise the
        // simulator ends it early.
        if (c.action.empty())
            game->Advance(platform::SimAdNetwork::kVideoSeconds + 0.2);
        else
            ASSERT_EQ(Sim("ad " + c.action), "");
        game->Step(3);
        EXPECT_EQ(GiftOpen(), c.pays) << c.action;
        game->Advance(2);
        // Another video is loaded by now, so the refusal below comes from the cap and not from a
        // lack of videos.
        ASSERT_TRUE(ads().IsVideoReady());
        ads().ShowRewardedVideo(nullptr);
        EXPECT_EQ(network().VideoCount(), 1) << c.action;
    }
}

TEST_F(AdFlow, VideosPlayMutedOnceTheMusicIsOff) {
    BootRunning();
    // The music goes off after the video has loaded, so a setting taken only at load time would
    // fail here.
    Speaker::Instance()->SetGameMusic(false);
    ads().ShowRewardedVideo(nullptr);
    EXPECT_EQ(game->Dump()["device"]["adapters"]["vg5"]["muted"], true);
}

TEST_F(AdFlow, AReturnWithinTheIntervalShowsNothingAfterItAReadyVideoWins) {
    BootRunning();
    game->Pause();
    // The clock moves in minutes while the game is paused. Nine minutes away are too few, ten are
    // enough.
    platform::WallClock::Later(9);
    game->Resume();
    game->Step(2);
    EXPECT_EQ(network().OnScreen(), "");
    game->Pause();
    platform::WallClock::Later(10);
    game->Resume();
    // No frame is stepped before this look: the video is on screen as soon as Resume returns.
    EXPECT_EQ(network().OnScreen(), "vg5 video");
    // The moment is stored as JSON text, so it is parsed before it is compared with the clock.
    const auto stored = nlohmann::json::parse(GameSaveData::Instance()->GetData("lastDT"));
    EXPECT_EQ(stored, platform::WallClock::Now().ToString());
    ASSERT_EQ(Sim("ad finish"), "");
    game->Step(3);
    // Without a ready video the return brings an interstitial.
    ASSERT_EQ(Sim("ad manual"), "");
    game->Pause();
    platform::WallClock::Later(11);
    game->Resume();
    game->Step(2);
    EXPECT_EQ(network().OnScreen(), "admob interstitial");
}

TEST_F(AdFlow, ScreenChangeVideosArePacedByTheStoredMomentAcrossRestarts) {
    BootRunning();
    ads().ShowSwitchMenuVideo();   // nothing stored yet: at once
    EXPECT_EQ(network().OnScreen(), "vg5 video");
    const std::string stored = GameSaveData::Instance()->GetData("lastDT");
    EXPECT_TRUE(engine::LocalDateTime::Parse(nlohmann::json::parse(stored).get<std::string>())) << stored;

    platform::WallClock::Later(5);
    // A new run over the same stored data, which allows a video again and leaves only the stored
    // moment to hold it back.
    game->Relaunch();
    // Without a video ready, the empty screen below would prove nothing.
    ASSERT_TRUE(RunUntil([&] { return ads().IsVideoReady(); }));
    ads().ShowSwitchMenuVideo();
    EXPECT_EQ(network().OnScreen(), "");   // 5 minutes after the last one
    // Now 11 minutes have passed since the stored moment. Had the refused attempt at 5 minutes
    // stored a new one, only 6 would count and no video would show.
    platform::WallClock::Later(6);
    ads().ShowSwitchMenuVideo();
    EXPECT_EQ(network().OnScreen(), "vg5 video");
}

TEST_F(AdFlow, AnUnreadableOrFutureLastMomentCountsAsNow) {
    BootRunning();
    // A JSON string that is no date, JSON that is no string, and a date in the future.
    for (std::string text : {std::string("\"yesterday\""), std::string("12"), std::string("\"2099-01-01 00:00:00\"")}) {
        engine::LogCapture log;
        // Written straight to the store, under the key the ads read.
        engine::PreferenceStore::Shared().SetString("lastDT", text);
        ads().ShowSwitchMenuVideo();
        // Counted as now, the moment lies zero minutes back and no video is due, unlike an empty
        // store, which shows one at once.
        EXPECT_EQ(network().OnScreen(), "") << text;
        EXPECT_TRUE(log.Contains("counted as now")) << text;
    }
}

TEST_F(AdFlow, AnInterstitialFollowsTheWinsOfEveryThirdGame) {
    BootRunning();
    std::vector<int> after;
    for (int level = 1; level <= 9; ++level) {
        game->Play(Define::GameMode::normal, 1, level);
        if (network().OnScreen() == "vg5 video") {
            // The first game screen of the run also brings the paced video; it is watched before the
            // board can be tapped.
            EXPECT_EQ(level, 1);
            ASSERT_EQ(Sim("ad finish"), "");
            game->Step(3);
            game->Tap("Canvas/UITipGetGiftAds/Panel/OK");   // its reward
            game->Advance(1);
        }
        game->SetBoard({{0, 4, 2}, {0, 4, 8}}, {3, 3});
        game->TapTile(0, 4, 2);
        game->TapTile(0, 4, 8);
        for (int i = 0; i < 200 && !game->game().mWin; ++i) game->Step();
        ASSERT_TRUE(game->game().mWin);
        game->Step(3);
        if (!network().OnScreen().empty()) {
            EXPECT_EQ(network().OnScreen(), "admob interstitial");
            // Records the game's own count of games played rather than the loop's level, since the
            // rhythm follows that count.
            after.push_back(DataStatistics::Instance()->playTimes());
            ASSERT_EQ(Sim("ad close"), "");
        }
        game->Advance(1.5);   // the next interstitial loads
    }
    EXPECT_EQ(after, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(Events("ShowInterstitial").size(), 3u);
}

TEST(DesktopAds, ALevelToItsResultMakesNoRequestAndTheVideoOfferSaysUnavailable) {
    // Built without device options, this is the desktop and not the simulated phone of AdFlow.
    GameHarness game;
    WinLevel(game, 1);
    game.Advance(3);
    EXPECT_EQ(engine::WebRequest::PendingCount(), 0u);
    EXPECT_TRUE(AdSdk::Instance()->adList.empty());
    EXPECT_EQ(game.Find("Device"), nullptr);
    UIControl& control = game.control();
    control.ShowTipVideoAddHints(false, nullptr, nullptr);
    game.Step(2);
    // The path comes from the dialog object itself, so the tap follows it wherever it hangs in the
    // scene.
    game.Tap(control.uiTipVideoAddHints->gameObject()->Path() + "/Panel/Watch");
    game.Advance(1);
    EXPECT_TRUE(control.uiTipVideoUnavailable->IsShow());
    EXPECT_TRUE(game.analytics().Of("init").empty());   // no service started
}

TEST(DesktopAds, TheDesktopMakesNoRequestAndShowsNoAd) {
    GameHarness game;
    game.Advance(5);
    AdSdk* ads = AdSdk::Instance();
    // NotStarted, not Waiting: the ad manager does not even begin to wait for a configuration
    // here.
    EXPECT_EQ(ads->state(), AdSdk::State::NotStarted);
    EXPECT_EQ(engine::WebRequest::PendingCount(), 0u);
    EXPECT_TRUE(ads->adList.empty());
    EXPECT_FALSE(ads->canWatchVideo());
    EXPECT_EQ(game.Find("Device"), nullptr);
    // Both calls must pass without effect: no crash, no ad and, as checked below, no reward.
    ads->ShowRewardedVideo(nullptr);
    ads->ShowSwitchMenuVideo();
    game.Step(2);
    EXPECT_EQ(game.Dump()["device"]["phone"], false);
    EXPECT_FALSE(game.IsActive(kGiftDialog));
}

}  // namespace
