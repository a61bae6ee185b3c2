#pragma once
// The maker's own apps as an ad source: promotions from the catalogue shown in the promotion dialog.
// Until the catalogue exists it has no promotion to show, so it never counts as loaded.
#include <string>

#include "ads/AdBase.h"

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

private:
    void FindInterstitial();
};
