#pragma once
// The ad manager with the phone's answers set by the test: videos that can be watched, the reward
// board, the remote "rate_pop", "force_redirect" and "redirect_url". It counts the video requests.
// Install it before the game boots (GameHarness's beforeBoot); the game then finds it as its AdSdk.
#include <functional>
#include <string>

#include "ads/AdSdk.h"

class StandInAdSdk : public AdSdk {
public:
    bool videos = false;
    bool offersVideos = true;   // the phone's ad manager
    bool rewardBoard = false;
    int ratePop = 0;
    bool forceRedirect = false;
    std::string redirectUrl;
    int rewardedVideoRequests = 0;
    int switchMenuVideoRequests = 0;
    int selfAdsShown = 0;

    // Makes it on an object kept across scene loads and returns it.
    static StandInAdSdk* Install();
    // The installed one, or null.
    static StandInAdSdk* Current();

    bool canWatchVideo() const override { return videos; }
    bool OffersVideos() const override { return offersVideos; }
    bool IsShowRewardBoard() const override { return rewardBoard; }
    int GetRatePopTimes() const override { return ratePop; }
    bool IsForceRedirect() const override { return forceRedirect; }
    std::string GetRedirectUrl() const override { return redirectUrl; }
    void ShowRewardedVideo(std::function<void()>) override { ++rewardedVideoRequests; }
    void ShowSwitchMenuVideo() override { ++switchMenuVideoRequests; }
    void ShowSelfAd(const SelfAdIconData&) override { ++selfAdsShown; }
};
