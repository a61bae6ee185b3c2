#pragma once
// AdMob: a banner at the bottom of the screen and interstitials; a closed interstitial loads the next.
#include "ads/AdBase.h"

class AdAdmob : public AdBase {
public:
    std::string ToString() const override { return "admob"; }
    void RequestBanner() override;
    void RequestInterstitial() override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial() override;
    bool IsBannerLoaded() override { return bannerLoaded; }
    bool IsInterstitalLoaded() override;

protected:
    void OnNetworkEvent(const platform::AdNetworkEvent& event) override;

private:
    bool bannerView_ = false;         // a banner view exists
    bool interstitialObject_ = false; // an interstitial was ever requested
};
