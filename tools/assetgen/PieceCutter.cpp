/*
 * Compares each face picture with the blank tile pixel by pixel, overwrites it with the smallest
 * rectangle that holds the differences, and notes that rectangle's corner in pieces.json.
 * PngOptimizer decodes and encodes the pictures. A face that fails is reported and skipped while
 * the rest go on, so the result is false even though the other pieces and the index are written.
 * The faces must still be whole on entry, because a picture of another size than the blank is
 * refused.
 */
#include "PieceCutter.h"

#include "PngOptimizer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace PieceCutter {
bool cutFaces(const std::filesystem::path& folder, const std::string& blank, const std::vector<std::string>& faces) {
    PngOptimizer::Pixels under;
    if (!PngOptimizer::Read(folder / (blank + ".png"), under)) {
        std::fprintf(stderr, "assetgen: cannot read %s to cut the faces over it\n", (folder / (blank + ".png")).c_str());
        return false;
    }
    bool ok = true;
    std::string json = "{";
    for (const std::string& name : faces) {
        const std::filesystem::path file = folder / (name + ".png");
        PngOptimizer::Pixels face;
        if (!PngOptimizer::Read(file, face) || face.width != under.width || face.height != under.height) {
            std::fprintf(stderr, "assetgen: cannot cut %s: not readable, or not the blank tile's size\n", file.c_str());
            ok = false;
            continue;
        }
        // The smallest rectangle holding every pixel that differs from the blank tile.
        std::uint32_t left = face.width, top = face.height, right = 0, bottom = 0;
        // left and top start at their largest value and right and bottom at zero, so the first
        // differing pixel sets all four. Right and bottom are exclusive: differences in columns 40
        // to 99 give left 40, right 100 and a piece 60 wide.
        for (std::uint32_t y = 0; y < face.height; ++y)
            for (std::uint32_t x = 0; x < face.width; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * face.width + x) * 4;
                // All four bytes count, so a pixel that differs only in alpha belongs to the piece
                // too.
                if (std::memcmp(&face.rgba[at], &under.rgba[at], 4) == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        // With no difference right is still 0 and left still the width; such a face gets no entry
        // in pieces.json.
        if (right <= left) continue;   // the blank tile itself: kept whole
        PngOptimizer::Pixels piece;
        piece.width = right - left;
        piece.height = bottom - top;
        piece.rgba.resize(static_cast<std::size_t>(piece.width) * piece.height * 4);
        for (std::uint32_t y = 0; y < piece.height; ++y)
            std::memcpy(&piece.rgba[static_cast<std::size_t>(y) * piece.width * 4],
                        &face.rgba[((static_cast<std::size_t>(top) + y) * face.width + left) * 4], piece.width * 4);
        if (!PngOptimizer::Write(file, piece)) {
            std::fprintf(stderr, "assetgen: cannot write the piece %s\n", file.c_str());
            ok = false;
            continue;
        }
        // The text is just the opening brace until an entry is added, so a size above 1 means a
        // comma is due.
        json += (json.size() > 1 ? ",\n \"" : "\n \"") + name + "\": [\"" + blank + "\", " + std::to_string(left) + ", " +
                std::to_string(top) + "]";
    }
    json += "\n}\n";
    std::ofstream out(folder / "pieces.json", std::ios::trunc);
    out << json;
    if (!out.good()) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", (folder / "pieces.json").c_str());
        return false;
    }
    return ok;
}
}  // namespace PieceCutter
