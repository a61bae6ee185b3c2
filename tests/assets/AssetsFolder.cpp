/*
 * Finds the assets folder and turns its files into lines of text or cairo surfaces. loadPicture
 * does the main work: it decodes a file through loadFile, then looks in the folder's pieces.json
 * to see whether the result is a whole picture or a piece to be laid over another one. Surfaces
 * are handed to the caller, who destroys them.
 */
#include "AssetsFolder.h"

#include <nlohmann/json.hpp>
#include <webp/decode.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

std::filesystem::path AssetsFolder::root() {
    // A variable set to empty text counts as unset; otherwise the root would be an empty path.
    if (const char* env = std::getenv("TILESTACK_ASSETS"); env != nullptr && *env != '\0') {
        return env;
    }
    return TILESTACK_TEST_ASSETS;
}

std::vector<std::string> AssetsFolder::readLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // Text mode does not strip the carriage return of CRLF files on every platform, and a name
        // ending in one would match no picture file.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

cairo_surface_t* AssetsFolder::loadPng(const std::filesystem::path& file) {
    // cairo reports failure through a non-null error surface, so the status has to be tested
    // rather than the pointer.
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

namespace {
cairo_surface_t* loadFile(const std::filesystem::path& folder, const std::string& name);
}

cairo_surface_t* AssetsFolder::loadPicture(const std::filesystem::path& folder, const std::string& name) {
    cairo_surface_t* picture = loadFile(folder, name);
    // A face stored as the piece that differs from the blank tile goes over a copy of it (pieces.json).
    std::ifstream in(folder / "pieces.json");
    // Parsing without exceptions gives a discarded value for bad JSON, which is not an object, so
    // the picture is then returned as loaded.
    const nlohmann::json pieces = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    if (picture == nullptr || !pieces.is_object() || !pieces.contains(name)) return picture;
    // An entry holds the name of the picture underneath, then x and y. The contains() test must
    // come first, because operator[] on a const object requires the key to exist.
    const auto& piece = pieces[name];
    cairo_surface_t* under = loadFile(folder, piece[0].get<std::string>());
    if (under == nullptr) {
        cairo_surface_destroy(picture);
        return nullptr;
    }
    cairo_t* cr = cairo_create(under);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);   // a copy, as the game makes it, not a blend
    cairo_set_source_surface(cr, picture, piece[1].get<int>(), piece[2].get<int>());
    // The rectangle limits the copy to the piece. With the SOURCE operator, painting the whole
    // surface would also replace everything around the piece with transparency.
    cairo_rectangle(cr, piece[1].get<int>(), piece[2].get<int>(), cairo_image_surface_get_width(picture),
                    cairo_image_surface_get_height(picture));
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(picture);
    return under;
}

namespace {
// Tries PNG first, then WebP. A missing or empty WebP file leaves `bytes` empty and ends in
// nullptr, as does one that fails to decode.
cairo_surface_t* loadFile(const std::filesystem::path& folder, const std::string& name) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(folder / (name + ".png"), ec)) return AssetsFolder::loadPng(folder / (name + ".png"));
    std::ifstream in(folder / (name + ".webp"), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int width = 0, height = 0;
    std::uint8_t* rgba = bytes.empty() ? nullptr : WebPDecodeRGBA(bytes.data(), bytes.size(), &width, &height);
    if (rgba == nullptr) return nullptr;
    // cairo's pixels: native-endian ARGB, colour premultiplied by alpha, as its PNG reader makes them.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = rgba + (static_cast<std::size_t>(y) * width + x) * 4;
            // Adding 127 rounds to the nearest value: colour 201 at alpha 128 gives (25728 + 127)
            // / 255 = 101, where plain division gives 100.
            auto mul = [a = p[3]](std::uint8_t c) { return static_cast<std::uint32_t>((c * a + 127) / 255); };
            *reinterpret_cast<std::uint32_t*>(data + y * stride + 4 * x) =
                (std::uint32_t{p[3]} << 24) | (mul(p[0]) << 16) | (mul(p[1]) << 8) | mul(p[2]);
        }
    // The pixels were written behind cairo's back, so it must be told before the surface is used
    // for drawing.
    cairo_surface_mark_dirty(s);
    WebPFree(rgba);
    return s;
}
}  // namespace
