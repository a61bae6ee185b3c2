#include "ads/SelfAdWrapper.h"

#include "ads/AdConfig.h"
#include "ads/SelfAdInterstitial.h"
#include "engine/core/Log.h"

void SelfAdWrapper::Init(engine::GameObject* go, AdConfig* conf, EventCallback callback) {
    AdBase::Init(go, conf, std::move(callback));
    if (conf) {
        for (const auto& [key, value] : conf->GetOpts(ToString() + "_opts")) {
            if (key == "conf")
                confUrl = value;
            else if (key == "icon_url")
                iconUrl = value;
            else if (key == "pic_url")
                picUrl = value;
        }
    }
    canvasGo = go ? engine::Ref<engine::GameObject>::FromRaw(go) : engine::Ref<engine::GameObject>();
    FindInterstitial();
    engine::Log::Info("AdSdk selfad wrapper Init confUrl: " + confUrl);
    engine::Log::Info("AdSdk selfad wrapper Init iconUrl: " + iconUrl);
    engine::Log::Info("AdSdk selfad wrapper Init picUrl: " + picUrl);
    // The catalogue that these addresses start is not part of the game yet.
}

void SelfAdWrapper::ChangeParent(engine::GameObject* go) {
    AdBase::ChangeParent(go);
    canvasGo = go ? engine::Ref<engine::GameObject>::FromRaw(go) : engine::Ref<engine::GameObject>();
    FindInterstitial();
}

void SelfAdWrapper::FindInterstitial() {
    uiInterstitial.reset();
    if (engine::GameObject* root = canvasGo.get())
        if (auto* dialog = root->GetComponentInChildren<SelfAdInterstitial>(true))
            uiInterstitial = engine::Ref<SelfAdInterstitial>::FromRaw(dialog);
}

// No catalogue yet: no promotion can show.
bool SelfAdWrapper::IsInterstitalLoaded() { return false; }

void SelfAdWrapper::ShowBanner() { engine::Log::Info("SelfAdWrapper ShowBanner"); }

void SelfAdWrapper::HideBanner() { engine::Log::Info("SelfAdWrapper ShowBanner"); }

void SelfAdWrapper::ShowInterstitial() {
    engine::Log::Info("SelfAdWrapper ShowInterstitial");
    // The catalogue answers no promotion until it exists.
    engine::Log::Info("adUnit == null!!!!");
}
