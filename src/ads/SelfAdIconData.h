#pragma once
// One icon of the self-promotion catalogue: its file, its address (the local cache path once loaded),
// its weight among the icons and the app it stands for (empty for a general icon).
#include <cstdint>
#include <functional>
#include <string>

struct SelfAdIconData {
    // Raised on the event bus, with the icon (a SelfAdIconData) as argument, when a downloaded icon arrives.
    static constexpr const char* AD_ICON_DOWNLOAD_COMPLETED = "AD_ICON_DOWNLOAD_COMPLETED";

    std::string icon;
    std::string iconUrl;
    std::int32_t priority = 1;
    std::string id;
    bool isLoaded = false;

    bool IsLoaded() const { return isLoaded; }
    std::string ToString() const;
    // Makes the picture local: a cached file is taken at once (no event); otherwise it is downloaded and
    // `arrived` hears its address and file when it arrives.
    void FetchPicture();
    // Told of every downloaded icon: the catalogue (SelfAd), which marks it loaded, sets it.
    static inline std::function<void(const std::string& address, const std::string& path)> arrived;
};
