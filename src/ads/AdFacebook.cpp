/*
 * Loads and shows interstitials, tracking readiness in interstitialLoaded, which the Loaded event
 * sets and a show or a failure clears. RequestInterstitial runs again after a failure, within the
 * retry limit, and after a click.
 */
#include "ads/AdFacebook.h"

#include "engine/core/Log.h"

using platform::AdKind;
using Type = platform::AdNetworkEvent::Type;

void AdFacebook::RequestInterstitial() {
    // With no identifier nothing is sent, so no Loaded or Failed event follows from this request.
    if (idInterstitail.empty()) {
        engine::Log::Info("AdSdk Facebook RequestBanner interstitail id = null");
        return;
    }
    if (client_) client_->Load(AdKind::Interstitial, idInterstitail);
}

void AdFacebook::ShowInterstitial() {
    if (!interstitialLoaded || !client_) return;
    ShowFullScreen(AdKind::Interstitial, idInterstitail);
    // Cleared here because no close event will do it; otherwise IsInterstitalLoaded would go on
    // offering the used ad.
    interstitialLoaded = false;
}

void AdFacebook::AddTestDevice(const std::string& deviceId) {
    if (client_) client_->AddTestDevice(deviceId);
}

void AdFacebook::OnNetworkEvent(const platform::AdNetworkEvent& event) {
    if (event.kind != AdKind::Interstitial) return;
    switch (event.type) {
        case Type::Loaded:
            engine::Log::Info("AdSdk Facebook Interstitial ad loaded.");
            interstitialFailedTimes = 0;
            interstitialLoaded = true;
            SafeCallback(AdEvent::interstitial_loaded);
            break;
        case Type::Failed:
            engine::Log::Info("AdSdk Facebook Interstitial ad failed to load with error: " + event.message);
            interstitialLoaded = false;
            // The count runs 0, 1, 2 for three retries; the fourth failure in a row is only
            // reported.
            if (interstitialFailedTimes < maxRetryTimes) {
                RequestInterstitial();
                ++interstitialFailedTimes;
            }
            SafeCallback(AdEvent::interstitial_failed);
            break;
        case Type::Clicked:
            engine::Log::Info("AdSdk Facebook Interstitial ad clicked.");
            RequestInterstitial();
            break;
        default:
            break;
    }
}
