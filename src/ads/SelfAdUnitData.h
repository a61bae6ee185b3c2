#pragma once
// One promoted app of the catalogue, with its promotion pictures.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ads/SelfAdUnit.h"
#include "ads/SelfAdUnitAsset.h"

struct SelfAdUnitData {
    std::vector<SelfAdUnitAsset> assetsPortrait;
    std::vector<SelfAdUnitAsset> assetsLandscape;   // stays empty: landscape pictures are not used
    std::string url;
    std::int32_t priority = 0;
    std::string id;
    std::string title;
    std::string desc;
    std::int32_t reward = 0;
    bool packageInstalled = false;   // nothing sets it; when true the app counts as not loaded

    // Not installed and at least one portrait picture is in the cache.
    bool IsLoaded() const;
    // A promotion from a weighted random loaded picture, its referrer naming `fromAd`; none when no
    // picture is loaded.
    std::optional<SelfAdUnit> GetAdAsset(const std::string& fromAd) const;

    // The store link with the referrer that tells the store where the install came from.
    static std::string ReferrerUrl(const std::string& url, const std::string& assetName, const std::string& fromAd);
    // Percent-encoding of every byte but letters, digits and "-", "_", ".", "~".
    static std::string PercentEncode(const std::string& text);
    // `url` followed by `query`, joined with "&" or, for a link without a query yet, "?"; `query` starts
    // with the first parameter's name.
    static std::string AppendQuery(const std::string& url, const std::string& query);
};
