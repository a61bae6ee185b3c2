#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>
#include <vector>

// Where the generated assets are, and small readers for them.
class AssetsFolder {
public:
    // TILESTACK_ASSETS when set, otherwise the build's assets folder.
    static std::filesystem::path root();
    static std::vector<std::string> readLines(const std::filesystem::path& file);
    // A loaded PNG, or nullptr when the file is missing or not a PNG. The caller destroys it.
    static cairo_surface_t* loadPng(const std::filesystem::path& file);
    // The picture `name` of a folder as the game finds it, <name>.png or <name>.webp (lossless WebP, as
    // the tile pictures and backgrounds are stored), or nullptr. The caller destroys it.
    static cairo_surface_t* loadPicture(const std::filesystem::path& folder, const std::string& name);
};
