/*
 * Turns a PNG into a lossless WebP file beside it, but only if that pays off. ReplacePng reads the
 * pixels back, encodes them in memory, compares sizes and decodes the result to check it before
 * anything is written. The PNG is removed last, so a failure on the way leaves it in place.
 */
#include "WebpWriter.h"

#include "PngOptimizer.h"

#include <webp/decode.h>
#include <webp/encode.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace {
// The strongest lossless setting, keeping every pixel's colour as it is, transparent ones included
// (the game's halving and scaling read them).
bool Encode(const PngOptimizer::Pixels& pixels, std::vector<std::uint8_t>& out) {
    WebPConfig config;
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 9)) return false;
    config.exact = 1;
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) return false;
    // Must be set before the import: it makes libwebp keep the pixels as ARGB, whereas its YUV
    // form would lose colour.
    picture.use_argb = 1;
    picture.width = static_cast<int>(pixels.width);
    picture.height = static_cast<int>(pixels.height);
    if (!WebPPictureImportRGBA(&picture, pixels.rgba.data(), static_cast<int>(pixels.width * 4))) {
        WebPPictureFree(&picture);
        return false;
    }
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    const bool ok = WebPEncode(&config, &picture) != 0;
    WebPPictureFree(&picture);
    if (ok) out.assign(writer.mem, writer.mem + writer.size);
    // Runs after a failed encode too, since the writer may already hold part of the output.
    WebPMemoryWriterClear(&writer);
    return ok;
}

bool SamePixels(const std::vector<std::uint8_t>& webp, const PngOptimizer::Pixels& pixels) {
    int width = 0, height = 0;
    std::uint8_t* decoded = WebPDecodeRGBA(webp.data(), webp.size(), &width, &height);
    if (!decoded) return false;
    // The dimensions are compared first, so memcmp runs on buffers of equal size.
    const bool same = width == static_cast<int>(pixels.width) && height == static_cast<int>(pixels.height) &&
                      std::memcmp(decoded, pixels.rgba.data(), pixels.rgba.size()) == 0;
    WebPFree(decoded);
    return same;
}
}  // namespace

namespace WebpWriter {
bool ReplacePng(const std::filesystem::path& png) {
    PngOptimizer::Pixels pixels;
    if (!PngOptimizer::Read(png, pixels)) {
        std::fprintf(stderr, "assetgen: cannot read back %s to store it as WebP\n", png.c_str());
        return false;
    }
    std::vector<std::uint8_t> webp;
    if (!Encode(pixels, webp)) {
        std::fprintf(stderr, "assetgen: cannot encode %s as WebP\n", png.c_str());
        return false;
    }
    std::error_code ec;
    const auto pngSize = std::filesystem::file_size(png, ec);
    // Keeping the PNG counts as success. An equal size keeps it too, and the costly decoding comes
    // last.
    if (ec || webp.size() >= pngSize || !SamePixels(webp, pixels)) return true;   // the PNG is the better file
    std::filesystem::path file = png;
    file.replace_extension(".webp");
    {
        // The inner block closes the file before the PNG is removed.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(webp.data()), static_cast<std::streamsize>(webp.size()));
        if (!out.good()) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", file.c_str());
            out.close();
            std::filesystem::remove(file, ec);
            return false;
        }
    }
    std::filesystem::remove(png, ec);
    return true;
}
}  // namespace WebpWriter
