#pragma once
// One promotion picture of a promoted app: its file, its address (the local cache path once loaded) and
// its weight among the app's pictures.
#include <cstdint>
#include <functional>
#include <string>

struct SelfAdUnitAsset {
    std::string assetName;
    std::string assetUrl;
    std::int32_t priority = 1;
    bool isLoaded = false;

    bool IsLoaded() const { return isLoaded; }
    // Makes the picture local: a cached file is taken at once; otherwise it is downloaded and `arrived`
    // hears its address and file when it arrives.
    void FetchPicture();
    // Told of every downloaded picture: the catalogue (SelfAd), which marks it loaded, sets it.
    static inline std::function<void(const std::string& address, const std::string& path)> arrived;
};
