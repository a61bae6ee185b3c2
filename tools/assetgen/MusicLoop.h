#pragma once

#include <filesystem>
#include <vector>

// The music of the game's screens: a calm pentatonic pad-and-pluck piece that loops seamlessly.
class MusicLoop {
public:
    struct Stereo {
        std::vector<float> left;
        std::vector<float> right;
    };
    static Stereo render();
    static bool write(const std::filesystem::path& file);
};
