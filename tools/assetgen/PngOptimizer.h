#pragma once
// Makes a written PNG smaller without changing one pixel: it is decoded, then written again with the
// strongest compression, as a palette picture when it has at most 256 colours (alpha included) and
// without an alpha channel when it is opaque. The smaller of the two files is kept, and only once the
// new one decodes to exactly the same pixels.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace PngOptimizer {
struct Pixels {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgba;   // 8 bits a channel, straight alpha, rows top down
};
// A PNG's pixels; false when the file cannot be read as one.
bool Read(const std::filesystem::path& file, Pixels& out);
// Writes pixels as a PNG at the strongest compression (as Shrink would); false when it cannot.
bool Write(const std::filesystem::path& file, const Pixels& pixels);

// False, with a message on standard error, when the file cannot be read; the file is then unchanged.
bool Shrink(const std::filesystem::path& file);
}
