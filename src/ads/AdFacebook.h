#pragma once
// Facebook Audience Network: interstitials only. It reports no opened or closed event, so the banner
// stays while its interstitial is on screen; after a show it loads again only when the player clicked.
#include "ads/AdBase.h"

class AdFacebook : public AdBase {
public:
    std::string ToString() const override { return "fb"; }
    void RequestInterstitial() override;
    void ShowInterstitial() override;
    bool IsInterstitalLoaded() override { return interstitialLoaded; }
    void AddTestDevice(const std::string& deviceId) override;

protected:
    void OnNetworkEvent(const platform::AdNetworkEvent& event) override;
};
