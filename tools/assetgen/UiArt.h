#pragma once

#include <filesystem>

// The interface pictures under Resources/UI (buttons, frames, cards, bars, icons, particles, the
// logo and the application icon) and ninepatch.json with the stretch borders of those that stretch.
class UiArt {
public:
    static bool writeAll(const std::filesystem::path& uiDir);
};
