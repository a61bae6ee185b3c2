#pragma once
// The interface of every ad source. An adapter reads its weights and identifiers from the remote
// configuration, requests the kinds that are switched on and weighted above 0, answers whether each kind
// is loaded, shows it on request and reports load and display events to the ad manager.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "platform/AdNetworkClient.h"

class AdConfig;

class AdBase {
public:
    enum class AdEvent : std::int32_t {
        banner_loaded = 0,
        banner_failed = 1,
        interstitial_loaded = 2,
        interstitial_failed = 3,
        interstitial_opened = 4,
        interstitial_closed = 5,
    };
    using EventCallback = std::function<void(AdBase* ad, AdEvent adEvent)>;

    static constexpr std::int32_t maxRetryTimes = 3;

    EventCallback eventCallback;
    std::int32_t priorityBanner = 0;
    std::int32_t priorityInterstitial = 0;
    std::int32_t priorityVideo = 0;
    engine::Ref<engine::GameObject> goParent;
    std::string appKey;
    std::string idBanner;
    std::string idInterstitail;
    std::string idVideo;
    AdConfig* adConf = nullptr;
    bool bannerLoaded = false;
    bool interstitialLoaded = false;
    std::function<void()> videoFinishCallback;
    std::int32_t bannerFailedTimes = 0;
    std::int32_t interstitialFailedTimes = 0;

    virtual ~AdBase() = default;

    virtual std::string ToString() const { return {}; }
    virtual void ChangeParent(engine::GameObject* go);
    virtual void Init(engine::GameObject* go, AdConfig* conf, EventCallback callback);
    virtual void OnInit();
    virtual void RequestBanner() {}
    virtual void RequestInterstitial() {}
    virtual void RequestVideo() {}
    virtual void AddTestDevice(const std::string& /*deviceId*/) {}
    virtual void SplashScreen() {}
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual void ShowInterstitial() {}
    virtual void ShowVideo(std::function<void()> /*callback*/) {}
    virtual bool IsBannerLoaded() { return false; }
    virtual bool IsInterstitalLoaded() { return false; }
    virtual bool IsVideoLoaded() { return false; }
    virtual void OnPause(bool /*isPaused*/) {}
    virtual void SetMute() {}

    void GetPriority(AdConfig* conf);
    void SafeCallback(AdEvent adEvent);

    // A full-screen ad of this adapter is on screen (between the network's opened and closed reports).
    bool IsShowingFullScreen() const { return showingFullScreen_; }

    // The network behind the adapter; null where there is none (then nothing ever loads).
    platform::AdNetworkClient* client() const { return client_.get(); }

protected:
    // Starts talking to the network of this adapter's code and routes its events to OnNetworkEvent.
    void ConnectNetwork();
    virtual void OnNetworkEvent(const platform::AdNetworkEvent& /*event*/) {}
    // Puts a loaded full-screen ad on screen; it counts as on screen until the network reports it closed.
    void ShowFullScreen(platform::AdKind kind, const std::string& placement);

    std::unique_ptr<platform::AdNetworkClient> client_;
    bool showingFullScreen_ = false;
};
