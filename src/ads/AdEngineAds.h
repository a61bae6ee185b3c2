#pragma once
// The engine vendor's video ad network: interstitial and video placements that the network loads on
// its own once started. A video silences the game through the master volume while it plays.
#include <optional>

#include "ads/AdBase.h"

class AdEngineAds : public AdBase {
public:
    bool mute = false;

    ~AdEngineAds() override;
    std::string ToString() const override { return "gva2"; }
    void OnInit() override;
    void ShowInterstitial() override;
    void ShowVideo(std::function<void()> callback) override;
    bool IsInterstitalLoaded() override;
    bool IsVideoLoaded() override;
    void SetMute() override { mute = true; }

protected:
    void OnNetworkEvent(const platform::AdNetworkEvent& event) override;

private:
    void RestoreVolume();
    std::optional<float> savedVolume_;   // the master volume to put back when the video ends
};
