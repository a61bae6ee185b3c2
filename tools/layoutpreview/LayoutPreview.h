#pragma once
// The small picture of a layout the layout chooser shows beside its name: every tile drawn as an
// outline, the higher layers darker and shifted right and up as on the board, fitted into a fixed
// picture with the board's proportions kept.
#include <filesystem>
#include <string>

#include "layoutfiles/PeerLayout.h"

class LayoutPreview {
public:
    // Pixels of the picture: the chooser shows it at two pixels per design unit.
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 168;

    // Writes the picture of `layout` as a PNG to `out`, which becomes `out` with .webp when lossless WebP
    // is smaller; false with `error` set when it cannot.
    static bool Write(const PeerLayout& layout, const std::filesystem::path& out, std::string* error);
};
