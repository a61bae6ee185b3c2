/*
 * Picks one loaded portrait picture by weight and turns it into a promotion whose store link
 * carries a referrer. The referrer is encoded as a whole and then appended to the link as a single
 * parameter.
 */
#include "ads/SelfAdUnitData.h"

#include "base/Utils.h"
#include "engine/Application.h"

bool SelfAdUnitData::IsLoaded() const {
    if (packageInstalled) return false;
    for (const SelfAdUnitAsset& asset : assetsPortrait)
        if (asset.isLoaded) return true;
    return false;
}

std::optional<SelfAdUnit> SelfAdUnitData::GetAdAsset(const std::string& fromAd) const {
    // Filled in step, so an index into the weights is also the index of its picture. A negative
    // choice means there is none to show.
    std::vector<std::int64_t> weights;
    std::vector<const SelfAdUnitAsset*> candidates;
    for (const SelfAdUnitAsset& asset : assetsPortrait) {
        if (!asset.isLoaded) continue;
        candidates.push_back(&asset);
        weights.push_back(asset.priority);
    }
    int chosen = Utils::WeightedChoice(weights);
    if (chosen < 0) return std::nullopt;
    const SelfAdUnitAsset& asset = *candidates[static_cast<size_t>(chosen)];
    return SelfAdUnit{asset.assetName, ReferrerUrl(url, asset.assetName, fromAd), asset.assetUrl};
}

std::string SelfAdUnitData::ReferrerUrl(const std::string& url, const std::string& assetName, const std::string& fromAd) {
    std::string referrer = std::string("utm_source=") + engine::Application::kIdentifier + "&utm_campaign=" + assetName +
                           "," + fromAd;
    // Encoding keeps the inner "=" and "&" from splitting the parameter: "a=b&c" becomes
    // "a%3Db%26c".
    return AppendQuery(url, "referrer=" + PercentEncode(referrer));
}

std::string SelfAdUnitData::PercentEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so bytes above 127 stay positive and both hex indexes lie within 0 to 15; "=" is
    // 0x3D and gives "%3D".
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string SelfAdUnitData::AppendQuery(const std::string& url, const std::string& query) {
    return url + (url.find('?') == std::string::npos ? "?" : "&") + query;
}
