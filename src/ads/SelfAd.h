#pragma once
// The self-promotion catalogue, so far only what the screens ask of it. The catalogue is fetched only on
// the phone, so off the phone it stays empty and not inited, and every question is answered with
// "nothing". The icons are the catalogue's; their choice is weighted by priority.
#include <optional>
#include <string>
#include <vector>

#include "ads/SelfAdIconData.h"
#include "app/Singleton.h"

class SelfAd : public Singleton<SelfAd> {
public:
    bool inited = false;
    std::vector<SelfAdIconData> selfAdIconList;

    // A weighted random loaded icon: of the app `appId` when it is not empty. A general icon (empty id)
    // always counts; an app's icon only when `needAdUnit` is false, as the catalogue has no promoted
    // apps loaded here. Nothing when no icon qualifies.
    std::optional<SelfAdIconData> GetRandomIcon(const std::string& appId, bool needAdUnit) const;
    bool IsShowAd() const { return false; }
};
