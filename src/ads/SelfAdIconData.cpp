#include "ads/SelfAdIconData.h"

#include "ads/AssetDownloader.h"

std::string SelfAdIconData::ToString() const {
    return "SelfAdIconData id: " + id + ", iconUrl: " + iconUrl + ", isLoaded: " + (isLoaded ? "True" : "False") +
           ", priority: " + std::to_string(priority);
}

void SelfAdIconData::FetchPicture() {
    AssetDownloader* downloader = AssetDownloader::Instance();
    if (!downloader || isLoaded) return;
    std::string cached = downloader->GetCachedAssetFilePath(iconUrl);
    if (!cached.empty()) {
        iconUrl = cached;
        isLoaded = true;
        return;
    }
    // The list may have moved by the time the file arrives, so the catalogue finds the icon by address.
    std::string address = iconUrl;
    downloader->DownloadFile(address, AssetDownloader::kIcon, [address](const std::string& path) {
        if (arrived) arrived(address, path);
    });
}
