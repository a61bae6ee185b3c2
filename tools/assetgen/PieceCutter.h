#pragma once
// Stores each face of a tile set as the rectangle in which it differs from the set's blank tile: the
// body, thickness and shadow around a face are the blank tile's pixels, so only the rectangle of the
// face's own drawing is kept, and pieces.json says where it goes ({"<name>": ["<blank>", x, y]}). The
// game puts the two together when it decodes the picture: exactly the whole tile's pixels. Halves the
// tile sets on disk.
#include <filesystem>
#include <string>
#include <vector>

namespace PieceCutter {
// The faces' PNGs in `folder` are replaced by their pieces; false, with a message on standard error,
// when a picture cannot be read or written (that face then stays whole).
bool cutFaces(const std::filesystem::path& folder, const std::string& blank, const std::vector<std::string>& faces);
}
