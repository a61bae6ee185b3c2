#pragma once
// The drawings the generator builds levels from: the bottom layer of a layout as a set of tile places
// (row, column of the tile's top-left grid position). Shapes are centred on column 17 and row 8 of the
// grid, so that a mirror image swaps column c with column 32 - c, and kept within rows 0 to 15 and
// columns 0 to 33 (no tile reaches column 34 or 35, where neighbour positions would wrap into the next row).
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ShapeLibrary {
public:
    using Place = std::pair<int, int>;  // row, column
    using Layer = std::set<Place>;

    static constexpr int kAxis = 17;
    static constexpr int kMidRow = 8;
    static constexpr int kMaxSlotRows = 8;     // tile rows that fit the grid's 16 rows
    static constexpr int kMaxSlotColumns = 17;  // tiles that fit columns 0 to 33

    static int MirrorColumn(int column) { return 2 * kAxis - 2 - column; }

    // Geometric outlines; `size` from 1 (smallest) upward, an empty layer once the size no longer fits.
    static const std::vector<std::string>& Geometric();
    static Layer GeometricShape(const std::string& family, int size);

    // Arches: concentric bands of an upright half ellipse. `variant` picks bands and extras.
    static constexpr int kArchVariants = 8;
    static Layer Arch(int variant, int size);

    // Capital letters A to Z from a 5 x 7 font, every dot two tiles wide.
    static constexpr int kLetters = 26;
    static Layer Letter(int index);

    // Small pictures drawn tile by tile.
    static int PictureCount();
    static const std::string& PictureName(int index);
    static Layer Picture(int index);

    // A seeded random outline, mirror symmetric, about `size` tiles.
    static Layer Blob(uint64_t seed, int size);

    // One tile per '#'; each text row is a tile row, each character `xscale` tiles, the picture centred.
    static Layer FromBitmap(const std::vector<std::string>& rows, int xscale);
};
