#pragma once
// One promotion picture of a promoted app: its file, its address (the local cache path once loaded) and
// its weight among the app's pictures.
#include <cstdint>
#include <string>

struct SelfAdUnitAsset {
    std::string assetName;
    std::string assetUrl;
    std::int32_t priority = 1;
    bool isLoaded = false;

    bool IsLoaded() const { return isLoaded; }
    // Makes the picture local: a cached file is taken at once; otherwise it is downloaded and the
    // catalogue marks this picture loaded when it arrives.
    void FetchPicture();
};
