#pragma once
// Makes a written PNG smaller without changing one pixel: it is decoded, then written again with the
// strongest compression, as a palette picture when it has at most 256 colours (alpha included) and
// without an alpha channel when it is opaque. The smaller of the two files is kept, and only once the
// new one decodes to exactly the same pixels.
#include <filesystem>

namespace PngOptimizer {
// False, with a message on standard error, when the file cannot be read; the file is then unchanged.
bool Shrink(const std::filesystem::path& file);
}
