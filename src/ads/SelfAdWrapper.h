#pragma once
// The maker's own apps as an ad source: promotions from the catalogue shown in the promotion dialog.
// It starts the catalogue with the addresses of "own2_opts"; an interstitial counts as loaded once the
// catalogue has something to show.
#include <optional>
#include <string>

#include "ads/AdBase.h"
#include "ads/SelfAdUnit.h"

class SelfAdInterstitial;

class SelfAdWrapper : public AdBase {
public:
    engine::Ref<engine::GameObject> canvasGo;
    engine::Ref<SelfAdInterstitial> uiInterstitial;
    std::string confUrl;
    std::string iconUrl;
    std::string picUrl;

    std::string ToString() const override { return "own2"; }
    void Init(engine::GameObject* go, AdConfig* conf, EventCallback callback) override;
    void ChangeParent(engine::GameObject* go) override;
    bool IsBannerLoaded() override { return false; }
    bool IsInterstitalLoaded() override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial() override;
    // Shows a promotion in the dialog (made from its template under the canvas on first need).
    void ShowInterstitial(const std::optional<SelfAdUnit>& adUnit);

private:
    void FindInterstitial();
};
