#pragma once

#include <filesystem>

// Writes the whole run-time assets tree: picture sets, backgrounds, interface art, sounds and music.
class AssetWriter {
public:
    explicit AssetWriter(std::filesystem::path root) : root_(std::move(root)) {}
    bool writeAll() const;

private:
    bool writePictureSets() const;
    // The tile pictures, the backgrounds and the interface's pictures stored as lossless WebP where that
    // is smaller (WebpWriter).
    bool storePicturesAsWebp() const;
    std::filesystem::path root_;
};
