/*
 * Connects an ad adapter to its network and its remote settings. Init attaches the network client,
 * resets the load state, takes weights and identifiers from the configuration and ends in OnInit,
 * which requests the kinds that are both switched on and weighted above 0. Network events then
 * pass through one listener, which keeps the full-screen flag current before the adapter's own
 * handler runs, and SafeCallback carries the adapter's events to the callback given to Init.
 */
#include "ads/AdBase.h"

#include "ads/AdConfig.h"
#include "base/Utils.h"
#include "engine/core/Log.h"

namespace {
std::string Flag(bool b) { return b ? "True" : "False"; }
}  // namespace

void AdBase::ChangeParent(engine::GameObject* go) {
    goParent = go ? engine::Ref<engine::GameObject>::FromRaw(go) : engine::Ref<engine::GameObject>();
}

// The order matters: OnInit may request ads at once, so the client, callback, weights and
// identifiers must be in place before it. With a null conf the weights and identifiers keep their
// values and nothing is requested.
void AdBase::Init(engine::GameObject* go, AdConfig* conf, EventCallback callback) {
    ConnectNetwork();
    eventCallback = std::move(callback);
    bannerFailedTimes = 0;
    interstitialFailedTimes = 0;
    bannerLoaded = false;
    interstitialLoaded = false;
    ChangeParent(go);
    adConf = conf;
    GetPriority(conf);
    const std::string code = ToString();
    if (conf) {
        // For an adapter whose code is "admob" this reads the parameter "admob_ids", for example
        // "admob_b=X;admob_f=Y;app_key=Z". An empty value is skipped, so it can't wipe an
        // identifier already set.
        for (const auto& [key, value] : conf->GetOpts(code + "_ids")) {
            if (value.empty()) continue;
            if (key == code + "_b")
                idBanner = value;
            else if (key == code + "_f")
                idInterstitail = value;
            else if (key == code + "_v")
                idVideo = value;
            else if (key == "app_key")
                appKey = value;
        }
    }
    engine::Log::Info("AdSdk Init " + code + ", conf.showBanner: " + Flag(conf && conf->showBanner) +
                      ", conf.showInterstitial: " + Flag(conf && conf->showInterstitial) +
                      ", conf.showRewardedVideo: " + Flag(conf && conf->showRewardedVideo));
    OnInit();
}

void AdBase::OnInit() {
    engine::Log::Info("AdSdk Init " + ToString() + ", appKey: " + appKey + ", idInterstitail: " + idInterstitail +
                      ", priorityInterstitial = " + std::to_string(priorityInterstitial) + ", idVideo: " + idVideo +
                      ", priorityVideo = " + std::to_string(priorityVideo));
    if (!adConf) return;
    if (adConf->showBanner && priorityBanner > 0) RequestBanner();
    if (adConf->showInterstitial && priorityInterstitial > 0) RequestInterstitial();
    if (adConf->showRewardedVideo && priorityVideo > 0) RequestVideo();
}

// A weight changes only when its key is listed, so a kind left out keeps its earlier weight, 0 at
// first, which stops OnInit from requesting it. If a key is repeated, the last entry wins.
void AdBase::GetPriority(AdConfig* conf) {
    const std::string code = ToString();
    if (conf) {
        for (const auto& [key, value] : conf->GetBannerOpts())
            if (key == code + "_b") priorityBanner = Utils::ParserInt(value, 0);
        for (const auto& [key, value] : conf->GetInterstitialOpts())
            if (key == code + "_f") priorityInterstitial = Utils::ParserInt(value, 0);
        for (const auto& [key, value] : conf->GetVideoOpts())
            if (key == code + "_v") priorityVideo = Utils::ParserInt(value, 0);
    }
    engine::Log::Info("AdSdk GetPriority " + code + " priorityBanner = " + std::to_string(priorityBanner) +
                      ", priorityInterstitial = " + std::to_string(priorityInterstitial) +
                      ", priorityVideo = " + std::to_string(priorityVideo));
}

void AdBase::SafeCallback(AdEvent adEvent) {
    if (eventCallback) eventCallback(this, adEvent);
}

void AdBase::ConnectNetwork() {
    // A second Init keeps the existing client and its listener.
    if (client_) return;
    client_ = platform::AdNetworkClient::Create(ToString());
    if (!client_) return;
    client_->SetListener([this](const platform::AdNetworkEvent& event) {
        using Type = platform::AdNetworkEvent::Type;
        if (event.type == Type::Opened) showingFullScreen_ = true;
        if (event.type == Type::Closed) showingFullScreen_ = false;
        OnNetworkEvent(event);
    });
}

// The flag is set without waiting for the Opened event, so IsShowingFullScreen answers true as
// soon as the network takes the ad.
void AdBase::ShowFullScreen(platform::AdKind kind, const std::string& placement) {
    if (!client_) return;
    client_->Show(kind, placement);
    // A network that took the ad has used it up; one still loaded refused to show it.
    showingFullScreen_ = !client_->IsLoaded(kind, placement);
}
