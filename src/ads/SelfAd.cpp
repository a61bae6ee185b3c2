#include "ads/SelfAd.h"

#include "app/Utils.h"

std::optional<SelfAdIconData> SelfAd::GetRandomIcon(const std::string& appId, bool needAdUnit) const {
    std::vector<const SelfAdIconData*> candidates;
    int total = 0;
    for (const SelfAdIconData& icon : selfAdIconList) {
        if (!icon.IsLoaded() || (!appId.empty() && icon.id != appId)) continue;
        if (!icon.id.empty() && needAdUnit) continue;   // no promoted app is loaded to go with it
        if (icon.priority <= 0) continue;                 // weight 0 is never chosen
        candidates.push_back(&icon);
        total += icon.priority;
    }
    if (candidates.empty()) return std::nullopt;
    const int r = Utils::GetRandomInt(total);
    int running = 0;
    for (const SelfAdIconData* icon : candidates) {
        running += icon->priority;
        if (running > r) return *icon;
    }
    return std::nullopt;
}
