#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The sixteen short effects, synthesized; each written in the format its file name says.
class SoundEffects {
public:
    static const std::vector<std::string>& fileNames();
    // Renders one effect by its file name (e.g. "match.mp3"); empty for an unknown name.
    static std::vector<float> render(const std::string& fileName);
    static bool writeAll(const std::filesystem::path& soundDir);
};
