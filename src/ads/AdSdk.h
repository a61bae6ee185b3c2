#pragma once
// The advertising manager. Off the phone there is no ad network and no remote configuration: every
// show operation does nothing, the readers answer their defaults, and the analytics calls go to the
// platform's analytics service (which the desktop drops). It also runs the exit flow and holds the
// sound switch of ad videos: once the player turns the music off, every ad plays muted for the rest of
// the run.
#include <chrono>
#include <functional>
#include <string>

#include "app/Singleton.h"
#include "engine/core/Ref.h"

class AdSdk : public Singleton<AdSdk> {
public:
    static constexpr const char* MESSAGE_REWARDED_VIDEO_COMPLETE = "MESSAGE_REWARDED_VIDEO_COMPLETE";
    // The link shared when the remote configuration names none.
    static constexpr const char* kDefaultShareUrl = "https://tilestack.org/";

    engine::Ref<engine::GameObject> canvasGo;   // the interface root given to Init
    bool isInited = false;
    bool showSelfAd = false;
    int switchMenu = 1;
    int adAfterRate = 0;
    int PopVideoTimes = 0;
    // The last pause; the earliest time there is until the first one.
    std::chrono::system_clock::time_point pauseDT = std::chrono::system_clock::time_point::min();

    // Start-up with the interface root; a second call only logs (there are no adapters to move).
    void Init(engine::GameObject* go);
    void OnPause();
    void OnResume();

    // Ads play without sound from now on; there is no way back within the run.
    void SetMute();
    bool IsMute() const { return mute; }

    // Analytics.
    void UmengOnEvent(const std::string& key, const std::string& value);
    void UmengOnEvent(const std::string& key);
    void UmengStartLevel(const std::string& umengid);
    void UmengFinishLevel(const std::string& umengid);
    void UmengFailLevel(const std::string& umengid);

    // Ads: nothing to show off the phone.
    void ShowBanner() {}
    void HideBanner() {}
    void ShowInterstitial() {}
    void ShowSmartInterstitial(int times);
    void ShowSwitchMenuVideo();
    void ShowRewardedVideo(std::function<void()> completedCallback);
    bool canWatchVideo() const { return false; }
    bool IsVideoReady() const { return false; }
    bool IsShowSelfAd() const { return false; }
    bool IsShowRewardBoard() const { return false; }

    // Readers of the remote configuration, at their defaults.
    bool IsAdConfInited() const { return false; }
    int GetRatePopTimes() const { return 0; }
    bool IsForceRedirect() const { return false; }
    std::string GetRedirectUrl() const { return {}; }
    bool GetVideoSwitch() const { return switchMenu == 1; }
    bool GetAdAfterRated() const { return adAfterRate == 1; }
    std::string GetFbShareUrl() const { return kDefaultShareUrl; }

    // Exit: the plain quit dialog under the root, or straight out when there is none.
    void ShowQuit();
    // Leaves the game: the phone moves the app to the background; here the program ends cleanly
    // (headless, the move is recorded first).
    void SentToBack();
    // The more-games list, through the application controller.
    void ShowMore();
    // The store page of this app.
    void ShowRate();

private:
    bool mute = false;
};
