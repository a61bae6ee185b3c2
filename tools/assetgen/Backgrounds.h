#pragma once

#include "ThemeCatalog.h"

#include <cairo.h>

#include <filesystem>

// The play-screen background of each theme (720 x 1280, calm so tiles read on top) and the small
// theme previews of the options screen.
class Backgrounds {
public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 1280;
    static constexpr int kPreviewWidth = 200;
    static constexpr int kPreviewHeight = 280;

    static void paint(cairo_t* cr, const Theme& theme);
    static void paintPreview(cairo_t* cr, const Theme& theme);
    static bool writeAll(const std::filesystem::path& resources);
};
