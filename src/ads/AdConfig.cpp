/*
 * Turns remote parameter strings such as "a=1;b=0" into the ad settings that the adapters read.
 * Each lookup asks the source function again, and GetOpts splits the answer into ordered key and
 * value pairs. ParseProvider and ParseAdOpts store what they find in members; the provider list is
 * filled once, while the switches and limits can be parsed again.
 */
#include "ads/AdConfig.h"

#include "base/Utils.h"
#include "engine/core/Log.h"

namespace {
// A random interstitial delay longer than this keeps the ad away from the win it follows.
constexpr std::int32_t kMaxDelaySeconds = 300;
constexpr int kFallbackTimes = 3;
constexpr int kFallbackVideoCap = 100;
constexpr int kFallbackVideoMenu = 10;
constexpr int kFallbackDelay = 0;

// Keeps empty pieces: "a;;b" gives "a", "" and "b", and an empty text gives one empty piece.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return pieces;
}
}  // namespace

AdConfig::AdConfig(Source source) : source_(std::move(source)) {}

AdConfig::Params AdConfig::ParserParams(const std::string& paramStr) {
    Params pairs;
    if (paramStr.empty()) return pairs;
    for (const std::string& piece : Split(paramStr, ';')) {
        std::vector<std::string> parts = Split(piece, '=');
        // Only pieces with exactly one '=' count. "a=1;b;c=2=3;d=" yields a with "1" and d with an
        // empty value; a trailing ';' adds nothing. Order and duplicate keys are kept.
        if (parts.size() == 2) pairs.emplace_back(std::move(parts[0]), std::move(parts[1]));
    }
    return pairs;
}

std::string AdConfig::GetParam(const std::string& name) const { return source_ ? source_(name) : std::string(); }

AdConfig::Params AdConfig::GetOpts(const std::string& key) const { return ParserParams(GetParam(key)); }

void AdConfig::ParseProvider() {
    const std::string providerStr = GetParam("ad_provider");
    engine::Log::Info("ParseProvider providerStr = " + providerStr);
    // An empty answer leaves isInit false, so a later call can still fill the list.
    if (providerStr.empty()) return;
    // Once arrived the list is fixed for the run.
    if (isInit) return;
    for (const auto& [key, value] : ParserParams(providerStr))
        if (value == "1") providers.push_back(key);
    isInit = true;
}

void AdConfig::ParseAdOpts() {
    const std::string adOptStr = GetParam("ad_opts");
    engine::Log::Info("ParseAdOpts adOptStr = " + adOptStr);
    // Only the exact text "1" switches a kind on; any other value switches it off, and a missing
    // key leaves the switch as it was.
    for (const auto& [key, value] : ParserParams(adOptStr)) {
        if (key == "banner_on")
            showBanner = value == "1";
        else if (key == "full_on")
            showInterstitial = value == "1";
        else if (key == "rewardedvideo_on")
            showRewardedVideo = value == "1";
    }
    const std::string adOptExtraStr = GetParam("full_opts_extra");
    engine::Log::Info("ParseAdOpts adOptExtraStr = " + adOptExtraStr);
    if (adOptExtraStr.empty()) return;
    for (const auto& [key, value] : ParserParams(adOptExtraStr)) {
        if (key == "times") {
            showInterval = Utils::ParserInt(value, kFallbackTimes);
        } else if (key == "video_cap") {
            showVideoTimes = Utils::ParserInt(value, kFallbackVideoCap);
        } else if (key == "video_menu") {
            menuVideoInterval = Utils::ParserInt(value, kFallbackVideoMenu);
        } else if (key == "delay") {
            delay = Utils::ParserInt(value, kFallbackDelay);
            // "delay=900" is logged and stored as 300, while "delay=300" passes unchanged.
            if (delay > kMaxDelaySeconds) {
                engine::Log::Warning("ParseAdOpts delay " + value + " capped at " + std::to_string(kMaxDelaySeconds));
                delay = kMaxDelaySeconds;
            }
        }
    }
}
