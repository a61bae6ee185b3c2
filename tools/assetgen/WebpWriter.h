#pragma once
// Stores a written PNG as a lossless WebP picture (<name>.webp beside it) when that is smaller and
// decodes to exactly the same pixels, the colour under transparent pixels included; the PNG then goes.
// Otherwise the PNG stays as it is. The game reads either by the picture's name. Lossless WebP holds
// the large tile pictures and backgrounds in about 60 % of the strongest PNG.
#include <filesystem>

namespace WebpWriter {
// False, with a message on standard error, when the PNG cannot be read or the WebP not written; the
// PNG is then kept.
bool ReplacePng(const std::filesystem::path& png);
}
