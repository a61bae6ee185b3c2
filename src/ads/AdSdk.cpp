#include "ads/AdSdk.h"

#include "app/UIControl.h"
#include "engine/Application.h"
#include "engine/core/Log.h"
#include "engine/io/SystemUrl.h"
#include "platform/Analytics.h"
#include "screens/UIQuitWindow.h"

void AdSdk::Init(engine::GameObject* go) {
    if (isInited) {
        engine::Log::Info("Already init adsdk!");
        return;
    }
    isInited = true;
    canvasGo = go ? engine::Ref<engine::GameObject>::FromRaw(go) : engine::Ref<engine::GameObject>();
}

void AdSdk::OnPause() {
    platform::Analytics::Current().OnPause();
    pauseDT = std::chrono::system_clock::now();
}

void AdSdk::OnResume() {
    platform::Analytics::Current().OnResume();
    // Without a configuration there is no automatic ad on return.
}

void AdSdk::SetMute() { mute = true; }

void AdSdk::UmengOnEvent(const std::string& key, const std::string& value) {
    platform::Analytics::Current().OnEvent(key, value);
}

void AdSdk::UmengOnEvent(const std::string& key) { platform::Analytics::Current().OnEvent(key); }

void AdSdk::UmengStartLevel(const std::string& umengid) {
    engine::Log::Info("UmengStartLevel umengid: " + umengid);
    platform::Analytics::Current().StartLevel(umengid);
}

void AdSdk::UmengFinishLevel(const std::string& umengid) { platform::Analytics::Current().FinishLevel(umengid); }

void AdSdk::UmengFailLevel(const std::string& umengid) { platform::Analytics::Current().FailLevel(umengid); }

void AdSdk::ShowSmartInterstitial(int /*times*/) {}

void AdSdk::ShowSwitchMenuVideo() {}

void AdSdk::ShowRewardedVideo(std::function<void()> /*completedCallback*/) {}

void AdSdk::ShowQuit() {
    UIQuitWindow* window = nullptr;
    if (engine::GameObject* root = canvasGo.get()) window = root->GetComponentInChildren<UIQuitWindow>(true);
    if (!window) {
        SentToBack();
        return;
    }
    window->Show(true, nullptr, nullptr);
}

void AdSdk::SentToBack() {
    engine::Log::Info("AdSdk SentToBack");
    if (engine::Application::isHeadless()) engine::Application::MoveToBackground();
    engine::Application::Quit(0);
}

void AdSdk::ShowMore() {
    if (UIControl* control = UIControl::gUIControl.get()) control->ShowMore(true, nullptr, nullptr);
}

void AdSdk::ShowRate() {
    engine::SystemUrl::Open(std::string("market://details?id=") + engine::Application::kIdentifier);
}
