/*
 * Connects the promotion catalogue to the common ad interface. Init reads the catalogue's
 * addresses from the options, looks for a dialog under the canvas and starts the catalogue.
 * Showing asks the catalogue for a promotion, hands it to the dialog and reports the opened and
 * closed events, with showingFullScreen_ set in between.
 */
#include "ads/SelfAdWrapper.h"

#include "ads/AdConfig.h"
#include "ads/SelfAd.h"
#include "ads/SelfAdInterstitial.h"
#include "engine/core/Log.h"

void SelfAdWrapper::Init(engine::GameObject* go, AdConfig* conf, EventCallback callback) {
    AdBase::Init(go, conf, std::move(callback));
    if (conf) {
        // Unknown keys are skipped, and an address without an option keeps the value it had.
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
    if (SelfAd* selfAd = SelfAd::Instance()) selfAd->Init(confUrl, iconUrl, picUrl);
}

void SelfAdWrapper::ChangeParent(engine::GameObject* go) {
    AdBase::ChangeParent(go);
    canvasGo = go ? engine::Ref<engine::GameObject>::FromRaw(go) : engine::Ref<engine::GameObject>();
    FindInterstitial();
}

void SelfAdWrapper::FindInterstitial() {
    // Cleared first, so a new canvas without a dialog leaves the reference empty and the next show
    // builds one there.
    uiInterstitial.reset();
    if (engine::GameObject* root = canvasGo.get())
        if (auto* dialog = root->GetComponentInChildren<SelfAdInterstitial>(true))
            uiInterstitial = engine::Ref<SelfAdInterstitial>::FromRaw(dialog);
}

bool SelfAdWrapper::IsInterstitalLoaded() {
    SelfAd* selfAd = SelfAd::Existing();
    return selfAd && selfAd->IsShowAd();
}

void SelfAdWrapper::ShowBanner() { engine::Log::Info("SelfAdWrapper ShowBanner"); }

void SelfAdWrapper::HideBanner() { engine::Log::Info("SelfAdWrapper ShowBanner"); }

void SelfAdWrapper::ShowInterstitial() {
    engine::Log::Info("SelfAdWrapper ShowInterstitial");
    SelfAd* selfAd = SelfAd::Existing();
    ShowInterstitial(selfAd ? selfAd->GetAvaiableAd("interstitial", false) : std::nullopt);
}

void SelfAdWrapper::ShowInterstitial(const std::optional<SelfAdUnit>& adUnit) {
    if (!uiInterstitial) {
        engine::Log::Info("uiInterstitial == null create one!");
        if (auto* dialog = SelfAdInterstitial::Create<SelfAdInterstitial>(canvasGo.get(), SelfAdInterstitial::kTemplateName)) {
            // Creation comes before the promotion is checked, so the new dialog stays inactive:
            // the call may still return without showing anything.
            dialog->gameObject()->SetActive(false);
            uiInterstitial = dialog->RefAs<SelfAdInterstitial>();
        }
    }
    if (!adUnit) {
        engine::Log::Info("adUnit == null!!!!");
        return;
    }
    SelfAdInterstitial* dialog = uiInterstitial.get();
    if (!dialog) return;
    // The promotion must be set before the dialog opens, since opening begins by loading its
    // picture.
    dialog->SetAd(adUnit);
    // The callback holds a plain pointer to this wrapper, so the wrapper has to live until the
    // dialog has closed.
    dialog->ShowAdInterstitial([this] {
        showingFullScreen_ = false;
        SafeCallback(AdEvent::interstitial_closed);
    });
    showingFullScreen_ = true;
    SafeCallback(AdEvent::interstitial_opened);
}
