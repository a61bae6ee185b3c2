#include "ads/SelfAdUnitAsset.h"

#include <utility>

#include "ads/AssetDownloader.h"

void SelfAdUnitAsset::FetchPicture(Arrived arrived) {
    AssetDownloader* downloader = AssetDownloader::Instance();
    if (!downloader || isLoaded) return;
    std::string cached = downloader->GetCachedAssetFilePath(assetUrl);
    if (!cached.empty()) {
        assetUrl = cached;
        isLoaded = true;
        return;
    }
    std::string address = assetUrl;
    downloader->DownloadFile(address, AssetDownloader::kPicture, [address, arrived = std::move(arrived)](const std::string& path) {
        if (arrived) arrived(address, path);
    });
}
