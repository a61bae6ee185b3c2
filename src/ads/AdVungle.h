#pragma once
// Vungle: an interstitial placement and a video placement, loaded once the network has started.
#include "ads/AdBase.h"

class AdVungle : public AdBase {
public:
    std::string ToString() const override { return "vg5"; }
    void OnInit() override;
    void RequestInterstitial() override;
    void RequestVideo() override;
    void ShowInterstitial() override;
    void ShowVideo(std::function<void()> callback) override;
    bool IsInterstitalLoaded() override;
    bool IsVideoLoaded() override;
    void SetMute() override;

protected:
    void OnNetworkEvent(const platform::AdNetworkEvent& event) override;
};
