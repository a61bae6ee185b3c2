/*
 * Runs the game's advertising from start-up to quit. On a phone Init starts a chain of coroutines:
 * ConfigRoutine polls the remote parameters until they arrive, CheckRoutine asks a web address
 * whether ads may run, and AdapterRoutine fills adList with an adapter for each known provider
 * code. Banners, interstitials and videos are then drawn from adList by weight, so until an
 * adapter is there and loaded the show calls return without effect. Adapters report back through
 * OnAdEvent, which hides and restores the banner around interstitials. Off the phone adConfg stays
 * null, which is why so many methods test it first.
 */
#include "ads/AdSdk.h"

#include <algorithm>
#include <random>

#include "ads/AdAdmob.h"
#include "ads/AdEngineAds.h"
#include "ads/AdFacebook.h"
#include "ads/AdIronSrc.h"
#include "ads/AdVungle.h"
#include "ads/AdRewardBoard.h"
#include "ads/AssetDownloader.h"
#include "ads/SelfAd.h"
#include "ads/SelfAdQuitDialog.h"
#include "ads/SelfAdWrapper.h"
#include "base/GameSaveData.h"
#include "base/Utils.h"
#include "board/Navigator.h"
#include "engine/core/EventBus.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/SystemUrl.h"
#include "engine/io/WebRequest.h"
#include "platform/Analytics.h"
#include "platform/Device.h"
#include "platform/OnlineConfig.h"
#include "platform/WallClock.h"
#include "screens/RateController.h"
#include "services/AlarmReceiver.h"

namespace {
constexpr double kConfigPollSeconds = 1;
constexpr double kAdapterSpacingSeconds = 0.1;
constexpr int kCheckRetries = 3;
constexpr double kCheckTimeoutSeconds = 4;
constexpr std::size_t kMaxAddressBytes = 2048;
constexpr std::size_t kMaxCheckAnswerBytes = 4096;
// Must differ from 0, because 0 is the answer that starts the adapters; text that is no number
// then counts as a refusal.
constexpr int kCheckFallback = -1;
constexpr int kMaxTimespanItems = 32;
// 596523 * 3600 is 2147482800, just below the signed limit 2147483647; one hour more would pass
// it.
constexpr int kMaxTimespanHours = 596523;   // hours whose seconds still fit 32 bits
const std::vector<int> kDefaultNotificationHours = {24, 72, 120};

std::string Flag(bool b) { return b ? "True" : "False"; }

bool IsWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// The first pair with the key wins and later duplicates are ignored. The found flag tells a
// missing key from one with an empty value.
std::string First(const AdConfig::Params& params, const std::string& key, bool* found = nullptr) {
    for (const auto& [k, v] : params)
        if (k == key) {
            if (found) *found = true;
            return v;
        }
    if (found) *found = false;
    return {};
}

const char* WeightSuffix(AdSdk::WeightKind kind) {
    switch (kind) {
        case AdSdk::WeightKind::Banner: return "_b";
        case AdSdk::WeightKind::Interstitial: return "_f";
        case AdSdk::WeightKind::Video: return "_v";
    }
    return "";
}
}  // namespace

// --- start-up ---

void AdSdk::Init(engine::GameObject* go) {
    // A repeated call starts no second chain of coroutines; it only hands the adapters made so far
    // to the new parent.
    if (isInited) {
        engine::Log::Info("Already init adsdk!");
        for (auto& ad : adList) ad->ChangeParent(go);
        return;
    }
    isInited = true;
    canvasGo = go ? engine::Ref<engine::GameObject>::FromRaw(go) : engine::Ref<engine::GameObject>();
    if (platform::Device::Current().IsPhone()) {
        platform::Analytics& analytics = platform::Analytics::Current();
        analytics.Init();
        analytics.SetDebugMode(true);
        umengClass = true;
        onlineConf = platform::OnlineConfig::GetInstance();
        if (onlineConf) {
            onlineConf->UpdateOnlineConfig();
            onlineConf->SetDebugMode(true);
        }
        // Has to exist before ConfigRoutine starts, which uses it without a null test.
        adConfg = std::make_unique<AdConfig>([this](const std::string& key) { return GetOnlineParam(key); });
        state_ = State::Waiting;
        StartCoroutine(ConfigRoutine());
    }
    AlarmReceiver::Instance();
}

engine::Routine AdSdk::ConfigRoutine() {
    co_await engine::Seconds(kConfigPollSeconds);
    // There is no limit on the tries: as long as "ad_provider" is empty, isInit stays false and
    // the next poll follows a second later. Both parsers run before the test, so the switches and
    // pacing numbers are in place when the loop ends.
    for (;;) {
        adConfg->ParseProvider();
        adConfg->ParseAdOpts();
        if (adConfg->isInit) break;
        co_await engine::Seconds(kConfigPollSeconds);
    }
    state_ = State::Checking;
    if (AlarmReceiver* alarms = AlarmReceiver::Instance()) alarms->SetNotifications();
    const std::string check = GetCheckUrl();
    // AdapterRoutine is started by CheckRoutine alone, so a run that does not get into that
    // routine creates no adapters.
    if (IsFilterIp() && !check.empty()) {
        if (!IsWebAddress(check)) {
            engine::Log::Warning("AdSdk filter check refused, not an http(s) address: " + engine::Log::Outside(check));
        } else if (check.size() > kMaxAddressBytes) {
            engine::Log::Warning("AdSdk filter check refused, address over " + std::to_string(kMaxAddressBytes) +
                                 " bytes: " + engine::Log::Outside(check));
        } else {
            // The address is built once, so each retry sends the same time value.
            const std::string url = check + "?req=" + engine::Application::kIdentifier +
                                    "&t=" + std::to_string(engine::Clock::UnixTime());
            StartCoroutine(CheckRoutine(url));
        }
    }
    // The check runs as a coroutine of its own, so the app switches are set without waiting for
    // its answer.
    ApplyAppOpts();
}

// The address is taken by value because the coroutine goes on after the caller's local string is
// gone.
engine::Routine AdSdk::CheckRoutine(std::string url) {
    std::string reason;
    // The bound is inclusive: one first attempt and three retries, so four requests at most.
    for (int attempt = 0; attempt <= kCheckRetries; ++attempt) {
        auto request = engine::WebRequest::Get(url);
        request->SetTimeout(kCheckTimeoutSeconds);
        request->SetConnectTimeout(kCheckTimeoutSeconds);
        // The answer is a number: a longer body fails the attempt as soon as it passes the limit.
        request->SetMaxBodyBytes(kMaxCheckAnswerBytes);
        request->Send();
        while (!request->isDone()) co_await engine::NextFrame{};
        // Only a failed request is tried again. Any answer that arrives is final, whatever it
        // says.
        if (request->result() != engine::WebResult::Success) {
            if (request->responseCode() > 0) AssetDownloader::LogErrorStatus(*request);
            reason = request->error().empty() ? "failed" : request->error();
            continue;
        }
        const std::string text = request->text();
        engine::Log::Info("DelayInitAdConf chekcUrl resp: " + engine::Log::Outside(text));
        const int answer = Utils::ParserInt(text, kCheckFallback);
        if (answer == 0) {
            state_ = State::Creating;
            StartCoroutine(AdapterRoutine());
        }
        // Sends the parsed number, not the text, so an unreadable answer is reported as -1.
        UmengOnEvent("GetCheckUrl", std::to_string(answer));
        co_return;
    }
    engine::Log::Warning("AdSdk filter check " + engine::Log::Outside(url) + " failed: " + engine::Log::Outside(reason) + "; no ads this run");
}

engine::Routine AdSdk::AdapterRoutine() {
    // A copy, because the loop pauses between adapters and a new ParseProvider in that time could
    // change the vector under it.
    const std::vector<std::string> providers = adConfg->providers;
    for (const std::string& code : providers) {
        engine::Log::Info("AdSdk InitAds ad = " + code);
        std::unique_ptr<AdBase> ad;
        if (code == "own") {
            // ShowQuit offers an own ad only once this is set.
            showSelfAd = true;
            ad = std::make_unique<SelfAdWrapper>();
        } else if (code == "admob") {
            ad = std::make_unique<AdAdmob>();
        } else if (code == "fb") {
            ad = std::make_unique<AdFacebook>();
        } else if (code == "vg") {
            ad = std::make_unique<AdVungle>();
        } else if (code == "gva") {
            ad = std::make_unique<AdEngineAds>();
        } else if (code == "ironsrc") {
            ad = std::make_unique<AdIronSrc>();
        }
        // An unknown code leaves ad null and is passed over, though the pause below still follows.
        if (ad) {
            AdBase* raw = ad.get();
            // The adapter joins adList before its Init, so an event raised during Init, such as a
            // loaded banner, already finds it among the candidates.
            adList.push_back(std::move(ad));
            raw->Init(canvasGo.get(), adConfg.get(), [this](AdBase* a, AdBase::AdEvent e) { OnAdEvent(a, e); });
        }
        co_await engine::Seconds(kAdapterSpacingSeconds);
    }
    state_ = State::Running;
}

void AdSdk::ApplyAppOpts() {
    // The current setting is passed as the fallback, so an unreadable value changes nothing. With
    // a repeated key the last readable value wins.
    for (const auto& [key, value] : adConfg->GetAppOpts()) {
        if (key == "switch_menu")
            switchMenu = Utils::ParserInt(value, switchMenu);
        else if (key == "ad_after_rate")
            adAfterRate = Utils::ParserInt(value, adAfterRate);
    }
}

void AdSdk::OnPause() {
    platform::Analytics::Current().OnPause();
    pauseDT = platform::WallClock::Now();
}

void AdSdk::OnResume() {
    platform::Analytics::Current().OnResume();
    if (!adConfg) return;
    const engine::LocalDateTime now = platform::WallClock::Now();
    // With an interval of 5, a pause of 299 seconds is 4.98 minutes and shows nothing, while 300
    // seconds is enough. A resume with no recorded pause counts as long enough.
    const bool longEnough =
        !pauseDT || platform::WallClock::SecondsBetween(*pauseDT, now) / 60.0 >= adConfg->menuVideoInterval;
    if (!longEnough) return;
    if (IsVideoReady()) {
        // ShowSwitchMenuVideo measures its interval from this moment too, so a video on resume
        // also puts off the next one on a menu switch.
        StoreLastDT(now);
        ShowRewardedVideo(nullptr);
    } else {
        ShowInterstitial();
    }
}

// Only remembers the wish. The chosen adapter is told just before it shows, so adapters created
// later are covered as well.
void AdSdk::SetMute() { mute = true; }

// --- analytics ---

void AdSdk::UmengOnEvent(const std::string& key, const std::string& value) {
    platform::Analytics::Current().OnEvent(key, value);
}

void AdSdk::UmengOnEvent(const std::string& key) { platform::Analytics::Current().OnEvent(key); }

void AdSdk::UmengStartLevel(const std::string& umengid) {
    engine::Log::Info("UmengStartLevel umengid: " + umengid);
    platform::Analytics::Current().StartLevel(umengid);
}

void AdSdk::UmengFinishLevel(const std::string& umengid) { platform::Analytics::Current().FinishLevel(umengid); }

void AdSdk::UmengFailLevel(const std::string& umengid) { platform::Analytics::Current().FailLevel(umengid); }

// --- weighted choice ---

AdBase* AdSdk::ChooseByWeight(WeightKind kind, const std::function<long long(long long total)>& draw) const {
    // Each loaded adapter is kept with the running total up to and including its own weight, and
    // the first total above the draw wins. Weights 3, 0 and 2 give totals 3, 3 and 5: draws 0 to 2
    // pick the first, 3 and 4 the third, and the adapter with weight 0 is not picked.
    std::vector<std::pair<long long, AdBase*>> records;
    // Wider than the 32-bit weights, so that adding up several large ones does not overflow.
    long long total = 0;
    for (const auto& owned : adList) {
        AdBase* ad = owned.get();
        bool loaded = false;
        std::int32_t weight = 0;
        std::string line;
        switch (kind) {
            case WeightKind::Banner:
                loaded = ad->IsBannerLoaded();
                weight = ad->priorityBanner;
                line = ", IsBannerLoaded = " + Flag(loaded) + ", priority = ";
                break;
            case WeightKind::Interstitial:
                loaded = ad->IsInterstitalLoaded();
                weight = ad->priorityInterstitial;
                line = ", IsInterstitalLoaded = " + Flag(loaded) + ", InterstitalPriority = ";
                break;
            case WeightKind::Video:
                loaded = ad->IsVideoLoaded();
                weight = ad->priorityVideo;
                line = ", IsVideoLoaded = " + Flag(loaded) + ", priority = ";
                break;
        }
        if (loaded) {
            // Adding a negative weight would make the running totals fall and distort the shares
            // of the others. Counted as 0, the adapter stays in the list but cannot win.
            if (weight < 0) {
                engine::Log::Warning("AdSdk weight of " + ad->ToString() + WeightSuffix(kind) + " is " +
                                     std::to_string(weight) + ", counted as 0");
            } else {
                total += weight;
            }
            records.emplace_back(total, ad);
        }
        engine::Log::Info("AdSdk ad = " + ad->ToString() + line + std::to_string(weight) +
                          ", total = " + std::to_string(total));
    }
    // A total of 0 means nothing is loaded or all loaded adapters weigh nothing. It must end here,
    // since a draw from 0 to total - 1 would have no valid range.
    if (records.empty() || total <= 0) return nullptr;
    const long long r = draw(total);
    for (const auto& [running, ad] : records)
        if (running > r) return ad;
    // Reached only when the passed draw returns total or more.
    return nullptr;
}

AdBase* AdSdk::ChooseByWeight(WeightKind kind) const {
    return ChooseByWeight(kind, [](long long total) {
        // Both bounds are inclusive, hence total - 1.
        std::uniform_int_distribution<long long> d(0, total - 1);
        return d(engine::Random::Engine());
    });
}

// --- banner ---

void AdSdk::ShowBanner() {
    if (!adConfg || !adConfg->showBanner) return;
    // The more-games list covers the screen alone; it brings the banner back when it closes.
    Navigator* control = Navigator::Current();
    const UIDialog* more = control ? control->Find(Navigator::Screen::More) : nullptr;
    if (more && more->IsShow()) return;
    AdBase* chosen = ChooseByWeight(WeightKind::Banner);
    if (!chosen) return;
    // The draw is made anew on each call, so another network may win and replace the banner. If
    // the same one wins, its banner stays up without a hide and a show.
    const std::string current = currentBanner ? currentBanner->ToString() : std::string();
    if (chosen->ToString() == current) return;
    engine::Log::Info("AdSdk Refresh banner hide current banner");
    if (currentBanner) currentBanner->HideBanner();
    currentBanner = chosen;
    chosen->ShowBanner();
}

void AdSdk::HideBanner() {
    if (currentBanner) currentBanner->HideBanner();
    // Clearing the pointer matters beyond hiding: ShowBanner would otherwise take the same network
    // for already shown, and a banner_loaded event would not fill the empty place.
    currentBanner = nullptr;
}

void AdSdk::OnAdEvent(AdBase* /*ad*/, AdBase::AdEvent adEvent) {
    switch (adEvent) {
        case AdBase::AdEvent::interstitial_opened:
            HideBanner();
            break;
        case AdBase::AdEvent::interstitial_closed:
            ShowBanner();
            break;
        case AdBase::AdEvent::banner_loaded:
            // A freshly loaded banner only fills an empty place; it does not replace the one on
            // screen.
            if (!currentBanner) ShowBanner();
            break;
        default:
            break;
    }
}

// --- interstitials and videos ---

bool AdSdk::IsFullScreenBusy() const {
    // Covers the wait in DelayedInterstitial, when no adapter is showing that ad yet; without it a
    // second call in that time would queue another full-screen ad.
    if (interstitialPending_) return true;
    for (const auto& ad : adList)
        if (ad->IsShowingFullScreen()) return true;
    return false;
}

void AdSdk::ShowInterstitial() {
    if (!adConfg) return;
    if (IsFullScreenBusy()) {
        engine::Log::Info("AdSdk ShowInterstitial dropped: a full-screen ad is pending or on screen");
        return;
    }
    AdBase* ad = ChooseByWeight(WeightKind::Interstitial);
    if (!ad) return;
    engine::Log::Info("AdSdk selectedAd = " + ad->ToString());
    UmengOnEvent("ShowInterstitial", ad->ToString());
    // A configured delay of 0 or less means no random wait.
    const int seconds = adConfg->delay <= 0 ? 0 : engine::Random::Range(0, adConfg->delay);
    interstitialPending_ = true;
    StartCoroutine(DelayedInterstitial(ad, seconds));
}

engine::Routine AdSdk::DelayedInterstitial(AdBase* ad, int seconds) {
    // Even without a delay the ad waits for the next frame, so it does not open inside the call
    // that asked for it.
    if (seconds <= 0)
        co_await engine::NextFrame{};
    else
        co_await engine::Seconds(seconds);
    // Cleared before the show, because from here the adapter's own IsShowingFullScreen answers.
    // Left set, the flag would block later interstitials and videos for good.
    interstitialPending_ = false;
    if (mute) ad->SetMute();
    ad->ShowInterstitial();
}

bool AdSdk::HeldBackUntilRated() const {
    // Only the value 1 holds ads back. Without a rate controller the player counts as not having
    // rated.
    if (adAfterRate != 1) return false;
    RateController* rate = RateController::Instance();
    return !(rate && rate->rated());
}

void AdSdk::ShowSmartInterstitial(int times) {
    if (!adConfg) return;
    // The test for less than 1 comes first because a remainder by 0 is undefined. With an interval
    // of 3, times 3, 6 and 9 pass, and so does 0.
    if (adConfg->showInterval < 1 || times % adConfg->showInterval != 0) return;
    if (!platform::Device::Current().IsPhone()) return;
    if (HeldBackUntilRated()) return;
    ShowInterstitial();
}

void AdSdk::ShowRewardedVideo(std::function<void()> completedCallback) {
    // The count is tested before it is raised: with showVideoTimes at 3, a PopVideoTimes of 3
    // still passes and 4 does not. canWatchVideo uses the same bound.
    if (!adConfg || !adConfg->showRewardedVideo || PopVideoTimes > adConfg->showVideoTimes) return;
    if (IsFullScreenBusy()) {
        engine::Log::Info("AdSdk ShowRewardedVideo dropped: a full-screen ad is pending or on screen");
        return;
    }
    AdBase* ad = ChooseByWeight(WeightKind::Video);
    if (!ad) return;
    UmengOnEvent("ShowRewardedVideo", ad->ToString());
    if (mute) {
        engine::Log::Info("AdSdk video set mute = true");
        ad->SetMute();
    }
    engine::Log::Info("AdSdk ShowRewardedVideo");
    // A network that reports the end twice still pays once.
    auto paid = std::make_shared<bool>(false);
    // The paid flag is held by a shared pointer because std::function copies what it holds, and
    // all copies must see the same flag. Without a callback the end is broadcast as a message,
    // which is how the videos started with nullptr report theirs.
    ad->ShowVideo([callback = std::move(completedCallback), paid] {
        if (*paid) return;
        *paid = true;
        engine::Log::Info("AdSdk ShowRewardedVideo completed, callback: " + Flag(static_cast<bool>(callback)));
        if (callback)
            callback();
        else
            engine::EventBus::Send(MESSAGE_REWARDED_VIDEO_COMPLETE);
    });
    // Counted when the video is started, not when it completes, so one that is broken off uses up
    // a turn as well.
    ++PopVideoTimes;
}

bool AdSdk::canWatchVideo() const {
    // Leaves out the test for a busy screen, so ShowRewardedVideo may still drop the request after
    // a true answer here.
    return adConfg && adConfg->showRewardedVideo && IsVideoReady() && adConfg->showVideoTimes >= PopVideoTimes;
}

bool AdSdk::OffersVideos() const { return platform::Device::Current().IsPhone(); }

bool AdSdk::IsVideoReady() const {
    for (const auto& ad : adList)
        if (ad->IsVideoLoaded()) return true;
    return false;
}

void AdSdk::StoreLastDT(const engine::LocalDateTime& now) {
    lastDT = now;
    if (GameSaveData* save = GameSaveData::Instance()) save->Save(kLastDTKey, now.ToString());
}

engine::LocalDateTime AdSdk::ReadLastDT(const engine::LocalDateTime& now) {
    GameSaveData* save = GameSaveData::Instance();
    const std::string raw = save ? save->GetData(kLastDTKey) : std::string();
    // With exceptions switched off, damaged text gives a discarded value that is not a string, so
    // it ends in the warning below instead of a throw.
    auto parsed = GameSaveData::Json::parse(raw, nullptr, false);
    std::optional<engine::LocalDateTime> moment;
    if (parsed.is_string()) moment = engine::LocalDateTime::Parse(parsed.get<std::string>());
    if (!moment) {
        engine::Log::Warning("AdSdk lastDT unreadable (" + engine::Log::Outside(raw) + "), counted as now");
        return now;
    }
    // Counting a future moment as now gives an elapsed time of 0 instead of a negative one.
    if (platform::WallClock::SecondsBetween(now, *moment) > 0) {
        engine::Log::Warning("AdSdk lastDT " + moment->ToString() + " is in the future, counted as now");
        return now;
    }
    return *moment;
}

void AdSdk::ShowSwitchMenuVideo() {
    if (!adConfg || !adConfg->showRewardedVideo) return;
    if (HeldBackUntilRated()) return;
    const engine::LocalDateTime now = platform::WallClock::Now();
    GameSaveData* save = GameSaveData::Instance();
    if (save && !save->GetData(kLastDTKey).empty()) {
        lastDT = ReadLastDT(now);
        // The interval must be exceeded here: with 5, exactly 5.0 minutes still returns, whereas
        // OnResume accepts it. With nothing stored yet there is no wait at all.
        if (platform::WallClock::SecondsBetween(*lastDT, now) / 60.0 <= adConfg->menuVideoInterval) return;
    }
    // Tested before the moment is stored, so a switch without a loaded video does not start the
    // interval again.
    if (!IsVideoReady()) return;
    StoreLastDT(now);
    ShowRewardedVideo(nullptr);
}

// The configuration is asked first: screens poll these every frame, and off the phone that ends it.
bool AdSdk::IsShowSelfAd() const {
    if (!IsShowProvider("own")) return false;
    SelfAd* selfAd = SelfAd::Existing();
    return selfAd && selfAd->IsShowAd();
}

bool AdSdk::IsShowRewardBoard() const {
    if (!IsShowProvider("own")) return false;
    SelfAd* selfAd = SelfAd::Existing();
    AdRewardBoard* board = AdRewardBoard::Existing();
    // The same readiness GetAdRewardList asks for; before the merge has finished the board would
    // have an empty list to show.
    return selfAd && selfAd->inited && board && board->inited;
}

void AdSdk::ShowSelfAd(const SelfAdIconData& iconData) {
    SelfAd* selfAd = SelfAd::Existing();
    if (!selfAd) return;
    std::optional<SelfAdUnit> adUnit = selfAd->GetAvaiableAd(iconData, false);
    if (!adUnit) return;
    for (const auto& ad : adList)
        if (auto* wrapper = dynamic_cast<SelfAdWrapper*>(ad.get())) {
            // Goes straight to the own-ad adapter, past the weighted draw and the random delay,
            // because the icon has already settled which ad to show.
            wrapper->ShowInterstitial(adUnit);
            return;
        }
}

// --- readers ---

std::string AdSdk::GetOnlineParam(const std::string& key) const {
    if (!onlineConf) return {};
    // The agent of the installed device, asked anew every time.
    platform::OnlineConfig* agent = platform::OnlineConfig::Current();
    return agent ? agent->GetConfigParams(key) : std::string();
}

AdConfig::Params AdSdk::GetRemoteConfig(const std::string& key) const {
    return adConfg ? adConfg->GetOpts(key) : AdConfig::Params{};
}

bool AdSdk::IsShowProvider(const std::string& provider) const {
    return adConfg && adConfg->isInit &&
           std::find(adConfg->providers.begin(), adConfg->providers.end(), provider) != adConfg->providers.end();
}

bool AdSdk::IsAdConfInited() const { return adConfg && adConfg->isInit; }

int AdSdk::GetRatePopTimes() const {
    if (!adConfg) return 0;
    return Utils::ParserInt(First(adConfg->GetAppOpts(), "rate_pop"), 0);
}

bool AdSdk::IsForceRedirect() const {
    if (!adConfg) return false;
    bool found = false;
    const std::string value = First(adConfg->GetAppOpts(), "force_redirect", &found);
    return found && Utils::ParserInt(value, 0) == 1;
}

std::string AdSdk::GetRedirectUrl() const { return adConfg ? First(adConfg->GetAppOpts(), "redirect_url") : std::string(); }

bool AdSdk::IsFilterIp() const {
    // The filter is on unless told otherwise: a missing configuration or a missing "exe" counts as
    // on, and only an "exe" with a value other than "1" turns it off.
    if (!adConfg) return true;
    bool found = false;
    const std::string value = First(adConfg->GetIpFilterOpts(), "exe", &found);
    return !found || value == "1";
}

std::string AdSdk::GetCheckUrl() const { return adConfg ? First(adConfg->GetIpFilterOpts(), "check") : std::string(); }

std::string AdSdk::GetFbShareUrl() const {
    std::string url = kDefaultShareUrl;
    if (!adConfg) return url;
    // Here the last "url" wins, unlike in First; without one the default address stays.
    for (const auto& [key, value] : adConfg->GetFBShareOpts())
        if (key == "url") url = value;
    return url;
}

std::vector<int> AdSdk::GetNotificationContent() const {
    if (!adConfg) return kDefaultNotificationHours;
    return ParseNotificationContent(adConfg->GetNotification());
}

std::vector<int> AdSdk::ParseNotificationContent(const AdConfig::Params& notification) {
    // Pairs are read in text order and the order matters: a "timespan" counts only after "exe=1",
    // so one placed before it leaves the defaults 24, 72 and 120. A later "exe=0" stops further
    // lists but keeps the hours already taken.
    std::vector<int> hours = kDefaultNotificationHours;
    bool exeOn = false;
    for (const auto& [key, value] : notification) {
        if (key == "exe") {
            exeOn = value == "1";
            continue;
        }
        if (key != "timespan" || !exeOn) continue;
        // An empty value is a deliberate empty list, not a return to the defaults.
        if (value.empty()) {
            hours.clear();
            continue;
        }
        std::vector<int> list;
        std::string bad;
        auto items = Utils::SplitStr(value);
        if (items && static_cast<int>(items->size()) > kMaxTimespanItems) {
            bad = "more than " + std::to_string(kMaxTimespanItems) + " items";
        } else if (items) {
            for (const std::string& item : *items) {
                // The fallback 0 lies outside the accepted range, so text that is no number is
                // rejected by the same test as a real 0.
                const int h = Utils::ParserInt(item, 0);
                if (h < 1 || h > kMaxTimespanHours) {
                    bad = "item '" + engine::Log::Outside(item) + "' is not an integer from 1 to " + std::to_string(kMaxTimespanHours);
                    break;
                }
                list.push_back(h);
            }
        }
        // One bad item discards its whole list, including the good items before it, and the hours
        // valid until then stay.
        if (!bad.empty()) {
            engine::Log::Warning("AdSdk notification timespan '" + engine::Log::Outside(value) + "' ignored: " + bad);
            continue;
        }
        hours = std::move(list);
    }
    return hours;
}

// --- exit and store ---

void AdSdk::ShowQuit() {
    engine::GameObject* root = canvasGo.get();
    SelfAd* selfAd = SelfAd::Existing();
    // Three ways out are tried in turn: the own-ad dialog if a unit and the dialog both exist,
    // then the plain quit window, and with neither the game leaves at once.
    std::optional<SelfAdUnit> adUnit = showSelfAd && selfAd ? selfAd->GetAvaiableAd("quit", false) : std::nullopt;
    SelfAdQuitDialog* quit = adUnit && root ? root->GetComponentInChildren<SelfAdQuitDialog>(true) : nullptr;
    if (quit) {
        uiQuitDialog = quit->RefAs<SelfAdQuitDialog>();
        quit->SetAd(adUnit);
        // The banner gives way to the dialog; the callback passed below brings one back.
        HideBanner();
        quit->ShowQuitDialog([this] {
            engine::Log::Info("AdSdk ShowQuit callback");
            ShowBanner();
        });
        return;
    }
    Navigator* control = Navigator::Current();
    UIDialog* window = control ? control->Find(Navigator::Screen::QuitWindow) : nullptr;
    if (!window) {
        SentToBack();
        return;
    }
    window->Show(true, nullptr, nullptr);
}

void AdSdk::SentToBack() {
    engine::Log::Info("AdSdk SentToBack");
    // On a phone the game only moves to the background and the program keeps running; elsewhere it
    // ends with exit code 0.
    if (platform::Device::Current().IsPhone()) {
        engine::Application::MoveToBackground();
        return;
    }
    // Headless runs record the move before the program ends, for the automation.
    if (engine::Application::isHeadless()) engine::Application::MoveToBackground();
    engine::Application::Quit(0);
}

void AdSdk::ShowMore() {
    if (Navigator* control = Navigator::Current()) control->Show(Navigator::Screen::More, true, nullptr, nullptr);
}

void AdSdk::ShowRate() {
    engine::SystemUrl::Open(std::string("market://details?id=") + engine::Application::kIdentifier);
}
