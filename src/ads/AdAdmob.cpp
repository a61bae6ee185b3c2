/*
 * Turns the ad manager's requests into calls on client_, and the network's events into AdEvent
 * callbacks and reloads. A loaded banner sets bannerLoaded, which ShowBanner depends on, while the
 * interstitial is checked with the client at the moment of showing. Failed loads are asked for
 * again within a limit, and a closed interstitial starts the next load.
 */
#include "ads/AdAdmob.h"

#include "engine/core/Log.h"

using platform::AdKind;
using Type = platform::AdNetworkEvent::Type;

void AdAdmob::RequestBanner() {
    bannerView_ = true;
    if (client_) client_->Load(AdKind::Banner, idBanner);
}

void AdAdmob::RequestInterstitial() {
    interstitialObject_ = true;
    if (client_) client_->Load(AdKind::Interstitial, idInterstitail);
}

void AdAdmob::ShowBanner() {
    if (bannerLoaded && client_) client_->Show(AdKind::Banner, idBanner);
}

void AdAdmob::HideBanner() {
    // Before the first RequestBanner there is no view to hide, so the call does nothing.
    if (bannerView_ && client_) client_->HideBanner();
}

void AdAdmob::ShowInterstitial() {
    if (IsInterstitalLoaded()) ShowFullScreen(AdKind::Interstitial, idInterstitail);
}

// The client's own answer decides here; interstitialLoaded merely records what the events said.
bool AdAdmob::IsInterstitalLoaded() {
    return interstitialObject_ && client_ && client_->IsLoaded(AdKind::Interstitial, idInterstitail);
}

void AdAdmob::OnNetworkEvent(const platform::AdNetworkEvent& event) {
    if (event.kind == AdKind::Banner) {
        if (event.type == Type::Loaded) {
            bannerFailedTimes = 0;
            bannerLoaded = true;
            SafeCallback(AdEvent::banner_loaded);
        } else if (event.type == Type::Failed) {
            engine::Log::Info("AdSdk RequestBanner OnAdFailedToLoad error: " + event.message +
                              ", bannerFailedTimes: " + std::to_string(bannerFailedTimes) +
                              ", maxRetryTimes: " + std::to_string(maxRetryTimes));
            bannerLoaded = false;
            // With maxRetryTimes at 3, failures met at counts 0, 1 and 2 ask again, and the fourth
            // in a row does not. The next Loaded event sets the count back to 0. The listener
            // hears of the failure whether or not it is retried.
            if (bannerFailedTimes < maxRetryTimes) {
                RequestBanner();
                ++bannerFailedTimes;
            }
            SafeCallback(AdEvent::banner_failed);
        }
        return;
    }
    if (event.kind != AdKind::Interstitial) return;
    switch (event.type) {
        case Type::Loaded:
            engine::Log::Info("AdSdk Admob interstitial OnAdLoaded");
            interstitialFailedTimes = 0;
            interstitialLoaded = true;
            SafeCallback(AdEvent::interstitial_loaded);
            break;
        case Type::Failed:
            engine::Log::Info("AdSdk Admob interstitial OnAdFailedToLoad error: " + event.message +
                              ", interstitialFailedTimes: " + std::to_string(interstitialFailedTimes) +
                              ", maxRetryTimes: " + std::to_string(maxRetryTimes));
            interstitialLoaded = false;
            if (interstitialFailedTimes < maxRetryTimes) {
                RequestInterstitial();
                ++interstitialFailedTimes;
            }
            SafeCallback(AdEvent::interstitial_failed);
            break;
        case Type::Opened:
            SafeCallback(AdEvent::interstitial_opened);
            break;
        case Type::Closed:
            engine::Log::Info("AdSdk Admob interstitial OnAdClosed");
            interstitialLoaded = false;
            // The next load is requested before the callback, so a listener reacting to the close
            // finds that request already made.
            RequestInterstitial();
            SafeCallback(AdEvent::interstitial_closed);
            break;
        default:
            break;
    }
}
