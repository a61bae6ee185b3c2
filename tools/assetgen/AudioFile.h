#pragma once

#include <filesystem>
#include <vector>

// Encoders for the three sound formats the game reads. All take samples in [-1, 1] at 44100 Hz,
// create the folder, and log and return false on failure.
class AudioFile {
public:
    // IMA ADPCM WAV, mono.
    static bool writeWav(const std::filesystem::path& path, const std::vector<float>& mono);
    // MP3 through LAME, mono, constant bit rate.
    static bool writeMp3(const std::filesystem::path& path, const std::vector<float>& mono);
    // Ogg Vorbis, stereo; the stream holds exactly the given number of frames, so it loops sample-exact.
    static bool writeOgg(const std::filesystem::path& path, const std::vector<float>& left,
                         const std::vector<float>& right);
};
