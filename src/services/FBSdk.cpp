#include "services/FBSdk.h"

#include "ads/AdSdk.h"
#include "engine/core/EventBus.h"
#include "engine/core/Log.h"

void FBSdk::Init() {
    // Nothing to start without a client; the flag says Init has run.
    if (!initialized_) initialized_ = true;
}

void FBSdk::Share() {
    AdSdk* ads = AdSdk::Instance();
    const std::string url = ads ? ads->GetFbShareUrl() : AdSdk::kDefaultShareUrl;
    if (ads) ads->UmengOnEvent(kShareEvent, "Enter");
    // The result of a share without a client: an error.
    engine::Log::Info("FBSdk ShareLink " + url + " error: no social network client on this device");
    ShareOnError("ShareLink error!");
}

void FBSdk::ShareOnSuccess(const std::string& msg) {
    engine::Log::Info("ShareOnSuccess msg = " + msg);
    shareSuccess = true;
    if (AdSdk* ads = AdSdk::Instance()) ads->UmengOnEvent(kShareEvent, "Success");
    engine::EventBus::Send(AdSdk::MESSAGE_REWARDED_VIDEO_COMPLETE);
}

void FBSdk::ShareOnCancel(const std::string& msg) {
    engine::Log::Info("ShareOnCancel msg = " + msg);
    if (AdSdk* ads = AdSdk::Instance()) ads->UmengOnEvent(kShareEvent, "Cancel");
}

void FBSdk::ShareOnError(const std::string& msg) { engine::Log::Info("ShareOnError msg = " + msg); }
