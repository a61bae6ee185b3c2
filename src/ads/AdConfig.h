#pragma once
// The advertising configuration built from the remote parameters, and the one grammar every parameter
// uses: "key=value" pairs separated by ";". Parameters are read anew on every call through the source
// given at construction, so a value the service changes in the background is seen by the next read.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class AdConfig {
public:
    // The parsed form of a parameter: pairs in text order, duplicates kept.
    using Params = std::vector<std::pair<std::string, std::string>>;
    // Answers the current text of one parameter, empty when unknown.
    using Source = std::function<std::string(const std::string& name)>;

    std::vector<std::string> providers;
    bool showBanner = false;
    bool showInterstitial = false;
    bool showRewardedVideo = false;
    std::int32_t showInterval = 0;
    std::int32_t showVideoTimes = 0;
    std::int32_t menuVideoInterval = 0;   // minutes
    std::int32_t delay = 0;               // seconds, at most kMaxDelaySeconds
    bool isInit = false;

    explicit AdConfig(Source source);

    // Split at ";", each piece at "="; only pieces of exactly two parts become pairs. Nothing is trimmed.
    static Params ParserParams(const std::string& paramStr);

    Params GetOpts(const std::string& key) const;
    Params GetAdConfiguration(const std::string& provider) const { return GetOpts(provider); }
    Params GetBannerOpts() const { return GetOpts("banner_opts"); }
    Params GetInterstitialOpts() const { return GetOpts("full_opts"); }
    Params GetVideoOpts() const { return GetOpts("video_opts"); }
    Params GetAppOpts() const { return GetOpts("app_opts"); }
    Params GetIpFilterOpts() const { return GetOpts("ip_filter"); }
    Params GetNotification() const { return GetOpts("notification"); }
    Params GetFBShareOpts() const { return GetOpts("fb_share"); }

    // The enabled providers; marks the configuration as arrived once "ad_provider" is not empty.
    void ParseProvider();
    // The master switches and the pacing numbers.
    void ParseAdOpts();
    void Init() {
        ParseProvider();
        ParseAdOpts();
    }

    std::string GetParam(const std::string& name) const;

private:
    Source source_;
};
