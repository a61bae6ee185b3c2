/*
 * Decodes PNGs to plain RGBA and writes them back in the smallest pixel layout that loses nothing.
 * Plan chooses between palette, RGB and RGBA and lays out the rows, Encode passes them to libpng,
 * and WriteFile joins the two around an open file. Shrink runs the whole circle: read, write a
 * candidate beside the file, read that back, and replace the file only if the pixels match and the
 * size fell. Write goes straight to the target with no such comparison.
 */
#include "PngOptimizer.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace PngOptimizer {
// Uses libpng's simplified API, which converts whatever the file holds to the requested format.
// The structure must be zeroed and carry its version before the first call.
bool Read(const std::filesystem::path& file, Pixels& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    out.width = image.width;
    out.height = image.height;
    // PNG_IMAGE_SIZE depends on the format, so the buffer can be sized only after RGBA has been
    // set: four bytes for each pixel, with no padding between rows.
    out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}
}  // namespace PngOptimizer

namespace {
using PngOptimizer::Pixels;

// What to write: the rows as stored, and for a palette picture its colours and their alphas.
struct Encoding {
    std::uint32_t width = 0, height = 0;
    int colourType = PNG_COLOR_TYPE_RGBA;
    int filters = PNG_ALL_FILTERS;
    std::vector<png_color> palette;
    // Belongs to the first entries of the palette, one for one; entries past its end are opaque.
    std::vector<png_byte> alphas;
    // Encode gets raw pointers into these rows, so they must not be resized or moved until it
    // returns.
    std::vector<std::vector<std::uint8_t>> rows;
};

// Collects the distinct colours and the opacity in one pass, then picks the layout: a palette for
// up to 256 colours, otherwise RGB when every alpha is 255, otherwise RGBA.
Encoding Plan(const Pixels& pixels) {
    Encoding e;
    e.width = pixels.width;
    e.height = pixels.height;
    const std::size_t count = static_cast<std::size_t>(pixels.width) * pixels.height;
    bool opaque = true;
    std::unordered_map<std::uint32_t, int> index;
    std::vector<std::uint32_t> colours;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = &pixels.rgba[i * 4];
        opaque = opaque && p[3] == 255;
        std::uint32_t key;
        std::memcpy(&key, p, 4);
        // Collecting stops at the 257th colour, which is enough to rule out a palette; the loop
        // still runs on because the opacity needs every pixel.
        if (colours.size() <= 256 && index.emplace(key, static_cast<int>(colours.size())).second) colours.push_back(key);
    }
    e.rows.resize(pixels.height);
    if (colours.size() <= 256) {
        // Palette pictures compress best unfiltered; colours with alpha first, so tRNS stays short.
        auto alphaOf = [](std::uint32_t key) { return reinterpret_cast<const std::uint8_t*>(&key)[3]; };
        // Alphas of 255, 0 and 128 become 0, 128, 255, so only two need storing. The sort moves
        // colours about, which makes the positions held in index stale until the loop below sets
        // them again.
        std::stable_sort(colours.begin(), colours.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return (alphaOf(a) != 255) > (alphaOf(b) != 255); });
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const auto* c = reinterpret_cast<const std::uint8_t*>(&colours[i]);
            e.palette.push_back({c[0], c[1], c[2]});
            index[colours[i]] = static_cast<int>(i);
            if (c[3] != 255) e.alphas.push_back(c[3]);
        }
        e.colourType = PNG_COLOR_TYPE_PALETTE;
        e.filters = PNG_FILTER_NONE;
        for (std::uint32_t y = 0; y < pixels.height; ++y) {
            e.rows[y].resize(pixels.width);
            for (std::uint32_t x = 0; x < pixels.width; ++x) {
                std::uint32_t key;
                std::memcpy(&key, &pixels.rgba[(static_cast<std::size_t>(y) * pixels.width + x) * 4], 4);
                // There are at most 256 entries, so the position fits in one byte.
                e.rows[y][x] = static_cast<std::uint8_t>(index[key]);
            }
        }
        return e;
    }
    // The alpha is the last of the four bytes, so copying just three drops it, and only when it is
    // 255 everywhere.
    const int channels = opaque ? 3 : 4;
    e.colourType = opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA;
    for (std::uint32_t y = 0; y < pixels.height; ++y) {
        e.rows[y].resize(static_cast<std::size_t>(pixels.width) * channels);
        for (std::uint32_t x = 0; x < pixels.width; ++x)
            std::memcpy(&e.rows[y][static_cast<std::size_t>(x) * channels],
                        &pixels.rgba[(static_cast<std::size_t>(y) * pixels.width + x) * 4], channels);
    }
    return e;
}

// Writes with the full library, for the compression settings the simple one does not offer.
bool Encode(FILE* out, const Encoding& e, std::vector<png_bytep>& pointers) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, which then returns non-zero, so any
    // failure below ends in this cleanup. The encoding and the row pointers belong to the caller,
    // so the jump skips no destructor of theirs.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_compression_level(png, 9);
    png_set_compression_mem_level(png, 9);
    png_set_IHDR(png, info, e.width, e.height, 8, e.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!e.palette.empty()) png_set_PLTE(png, info, e.palette.data(), static_cast<int>(e.palette.size()));
    if (!e.alphas.empty()) png_set_tRNS(png, info, e.alphas.data(), static_cast<int>(e.alphas.size()), nullptr);
    // The filter choice has to be in place before the first row is written.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, e.filters);
    png_write_info(png, info);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool WriteFile(const std::filesystem::path& file, const Pixels& pixels) {
    Encoding e = Plan(pixels);
    std::vector<png_bytep> pointers;
    for (auto& row : e.rows) pointers.push_back(row.data());
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    bool ok = Encode(out, e, pointers);
    // fclose comes first in the expression so that the file is closed even after a failed encode.
    // Its result counts because buffered bytes may reach the disk only then.
    return std::fclose(out) == 0 && ok;
}
}  // namespace

namespace PngOptimizer {
bool Shrink(const std::filesystem::path& file) {
    Pixels original;
    if (!PngOptimizer::Read(file, original)) {
        std::fprintf(stderr, "assetgen: cannot read back %s to shrink it\n", file.c_str());
        return false;
    }
    std::filesystem::path candidate = file;
    // A file tile.png gets the candidate tile.png.small in the same folder, so the rename below
    // stays within one directory.
    candidate += ".small";
    Pixels again;
    std::error_code ec;
    // The conditions run from left to right: the sizes are compared only once the candidate has
    // been written, read back and found equal in every pixel.
    if (WriteFile(candidate, original) && Read(candidate, again) && again.width == original.width &&
        again.height == original.height && again.rgba == original.rgba &&
        std::filesystem::file_size(candidate, ec) < std::filesystem::file_size(file, ec) && !ec) {
        std::filesystem::rename(candidate, file, ec);
        if (!ec) return true;
    }
    // A candidate that is no smaller, or could not be used, is not an error: it is removed and the
    // file stays as it was.
    std::filesystem::remove(candidate, ec);
    return true;
}

bool Write(const std::filesystem::path& file, const Pixels& pixels) { return WriteFile(file, pixels); }
}  // namespace PngOptimizer
