#pragma once
// The advertising manager. On a phone it starts the analytics and online-configuration services, waits
// for the remote configuration, asks the maker's filter service whether this device may see ads, and
// then creates one adapter per enabled ad source. It decides when ads appear and through which adapter:
// a banner by weighted chance, interstitials after every n-th game and on a return to the app, rewarded
// videos within a per-run cap, and a paced video on screen changes. Off the phone nothing is created:
// shows do nothing, the readers give their defaults, and the program ends where a phone would move
// to the background. It also runs the exit flow and holds the mute switch of ad videos.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdBase.h"
#include "ads/AdConfig.h"
#include "base/Singleton.h"
#include "engine/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace platform {
class OnlineConfig;
}
class SelfAdQuitDialog;
struct SelfAdIconData;

class AdSdk : public Singleton<AdSdk> {
public:
    static constexpr const char* MESSAGE_REWARDED_VIDEO_COMPLETE = "MESSAGE_REWARDED_VIDEO_COMPLETE";
    // The store key of the moment of the last automatic video.
    static constexpr const char* kLastDTKey = "lastDT";

    enum class State { NotStarted, Waiting, Checking, Creating, Running };
    enum class WeightKind { Banner, Interstitial, Video };

    platform::OnlineConfig* onlineConf = nullptr;   // the configuration agent; null off the phone
    bool umengClass = false;                        // the analytics service was started
    std::vector<std::unique_ptr<AdBase>> adList;
    AdBase* currentBanner = nullptr;
    std::int32_t PopVideoTimes = 0;
    engine::Ref<engine::GameObject> canvasGo;
    std::unique_ptr<AdConfig> adConfg;
    bool showSelfAd = false;
    bool isInited = false;
    std::int32_t switchMenu = 1;
    std::int32_t adAfterRate = 0;
    std::optional<engine::LocalDateTime> pauseDT;   // empty: the earliest moment there is
    std::optional<engine::LocalDateTime> lastDT;
    engine::Ref<SelfAdQuitDialog> uiQuitDialog;

    // The link shared when the remote configuration names none: this app's store page.
    static inline const std::string kDefaultShareUrl = std::string("market://details?id=") + engine::Application::kIdentifier;

    // Start-up with the interface root; a second call only hands the new root to the adapters.
    void Init(engine::GameObject* go);
    void OnPause();
    void OnResume();

    void SetMute();
    bool IsMute() const { return mute; }

    // Analytics.
    void UmengOnEvent(const std::string& key, const std::string& value);
    void UmengOnEvent(const std::string& key);
    void UmengStartLevel(const std::string& umengid);
    void UmengFinishLevel(const std::string& umengid);
    void UmengFailLevel(const std::string& umengid);

    // Ads.
    void ShowBanner();
    void HideBanner();
    void OnAdEvent(AdBase* ad, AdBase::AdEvent adEvent);
    void ShowInterstitial();
    void ShowSmartInterstitial(int times);
    // Virtual where tests stand in for the phone's answers.
    virtual void ShowRewardedVideo(std::function<void()> completedCallback);
    virtual bool canWatchVideo() const;
    // Whether this device's ad networks can ever bring a rewarded video (the phone's); the home screen
    // offers its video button only then.
    virtual bool OffersVideos() const;
    bool IsVideoReady() const;
    virtual void ShowSwitchMenuVideo();
    bool IsShowSelfAd() const;
    virtual bool IsShowRewardBoard() const;
    // The promotion interstitial of a tapped gift icon.
    virtual void ShowSelfAd(const SelfAdIconData& iconData);

    // The weighted choice among adapters whose ad of `kind` is loaded; `draw` gets the total (above 0)
    // and answers r in [0, total). Null when nothing can be chosen.
    AdBase* ChooseByWeight(WeightKind kind, const std::function<long long(long long total)>& draw) const;
    AdBase* ChooseByWeight(WeightKind kind) const;

    // Remote configuration.
    std::string GetOnlineParam(const std::string& key) const;
    AdConfig::Params GetRemoteConfig(const std::string& key) const;
    bool IsShowProvider(const std::string& provider) const;
    bool IsAdConfInited() const;
    virtual int GetRatePopTimes() const;
    virtual bool IsForceRedirect() const;
    virtual std::string GetRedirectUrl() const;
    bool GetVideoSwitch() const { return switchMenu == 1; }
    bool GetAdAfterRated() const { return adAfterRate == 1; }
    bool IsFilterIp() const;
    std::string GetCheckUrl() const;
    std::string GetFbShareUrl() const;
    std::vector<int> GetNotificationContent() const;
    // The reminder schedule in hours that "notification" pairs give: the default unless an honoured
    // "timespan" replaces it.
    static std::vector<int> ParseNotificationContent(const AdConfig::Params& notification);

    // The virtual operations above let tests stand in for the phone's answers.

    // Exit: the promotion quit dialog when the catalogue has a promotion, else the plain quit dialog under
    // the root, or straight to SentToBack when there is none.
    void ShowQuit();
    // A phone moves the app to the background; the desktop ends the program (every record is saved).
    void SentToBack();
    void ShowMore();
    void ShowRate();

    State state() const { return state_; }
    // A full-screen ad is waiting for its delay or on screen.
    bool IsFullScreenBusy() const;

private:
    engine::Routine ConfigRoutine();
    engine::Routine CheckRoutine(std::string url);
    engine::Routine AdapterRoutine();
    engine::Routine DelayedInterstitial(AdBase* ad, int seconds);
    void ApplyAppOpts();
    bool HeldBackUntilRated() const;
    void StoreLastDT(const engine::LocalDateTime& now);
    engine::LocalDateTime ReadLastDT(const engine::LocalDateTime& now);

    bool mute = false;
    bool interstitialPending_ = false;
    State state_ = State::NotStarted;
};
