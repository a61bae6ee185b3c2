/*
 * Swaps a picture's address for its cached file, or starts a download that reports through the
 * shared hook.
 */
#include "ads/SelfAdUnitAsset.h"

#include "ads/AssetDownloader.h"

void SelfAdUnitAsset::FetchPicture() {
    AssetDownloader* downloader = AssetDownloader::Instance();
    if (!downloader || isLoaded) return;
    std::string cached = downloader->GetCachedAssetFilePath(assetUrl);
    if (!cached.empty()) {
        assetUrl = cached;
        isLoaded = true;
        return;
    }
    // Captured by value, so the callback needs nothing from this object.
    std::string address = assetUrl;
    downloader->DownloadFile(address, AssetDownloader::kPicture, [address](const std::string& path) {
        if (arrived) arrived(address, path);
    });
}
