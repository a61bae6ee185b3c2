/*
 * Builds bottom layers as sets of tile places. Geometric families, arches and blobs start as rows
 * of offsets from the axis, which PlaceRows centres on the grid or refuses; letters and pictures
 * are text bitmaps that FromBitmap places directly. A tile at offset o covers columns o and o + 1
 * from the axis, so its mirror image sits at -o - 2 and a tile astride the axis at -1. An empty
 * layer is the only sign of an unknown name, a size or index out of range, or a shape that does
 * not fit.
 */
#include "ShapeLibrary.h"

#include <algorithm>
#include <cmath>

#include "SeededRandom.h"

namespace {

using Layer = ShapeLibrary::Layer;
using Rows = std::vector<std::vector<int>>;  // per tile row, tile offsets from the axis in columns

constexpr int kAxis = ShapeLibrary::kAxis;
// Units per grid step. A tile spans two columns and two rows, so it measures 72 by 108; Arch needs
// both figures to measure distances across and down on one scale.
constexpr double kColumnUnits = 36.0;
constexpr double kRowUnits = 54.0;
// Random outlines stay within this many tiles across, so that they fit a portrait screen well.
constexpr int kMaxBlobWidth = 12;

// Offsets of a run of k tiles centred on the axis.
std::vector<int> Run(int k) {
    // Three tiles give -3, -1, 1 and two give -2, 0, so rows whose widths differ by one are
    // shifted by half a tile.
    std::vector<int> offsets;
    for (int i = 0; i < k; ++i) offsets.push_back(-k + 2 * i);
    return offsets;
}

// Two runs of k tiles each, starting `gap` columns either side of the axis.
std::vector<int> Split(int k, int gap) {
    // The whole opening is `gap` tiles wide and the outer edge lies gap + 2k columns out, so a row
    // w tiles wide needs a gap of w - 2k. Split(2, 1) gives 1, -3, 3, -5, which leaves just room
    // for a centre tile at -1.
    std::vector<int> offsets;
    for (int i = 0; i < k; ++i) {
        offsets.push_back(gap + 2 * i);
        offsets.push_back(-gap - 2 - 2 * i);
    }
    return offsets;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Places the rows centred on the grid; refuses (empty) anything that does not fit or overlaps.
Layer PlaceRows(const Rows& rows) {
    Layer layer;
    const int height = static_cast<int>(rows.size());
    if (height == 0 || height > ShapeLibrary::kMaxSlotRows) return {};
    // Tile rows are two grid rows high, so three of them start at 5, 7 and 9 and cover rows 5 to
    // 10.
    const int top = ShapeLibrary::kMidRow - height;
    for (int i = 0; i < height; ++i) {
        for (int offset : rows[i]) {
            const int column = kAxis + offset;
            // A tile also covers the next column, so 32 is the last start that stays within column
            // 33.
            if (column < 0 || column > 32) return {};
            layer.insert({top + 2 * i, column});
        }
    }
    // Exact duplicates have already merged in the set. Tile rows start two grid rows apart, so
    // only tiles of the same row can overlap.
    for (const auto& [r, c] : layer)
        for (const auto& [r2, c2] : layer)
            if ((r != r2 || c != c2) && r == r2 && std::abs(c - c2) < 2) return {};
    return layer;
}

Rows Widths(const std::vector<int>& widths) {
    Rows rows;
    for (int w : widths) rows.push_back(Run(w));
    return rows;
}

// Width and height of the sizes of the plain outlines: a little taller than wide on screen.
std::pair<int, int> Box(int size) {
    static const std::pair<int, int> boxes[] = {{4, 3}, {5, 4}, {6, 4}, {6, 5}, {7, 5}, {7, 6}, {8, 6},
                                                {8, 7}, {9, 7}, {9, 8}, {10, 8}, {11, 8}, {12, 8}};
    // The zero width makes Profile return no rows, which PlaceRows turns into an empty layer.
    if (size < 1 || size > static_cast<int>(std::size(boxes))) return {0, 0};
    return boxes[size - 1];
}

// Lists the rows of a family from top to bottom inside the box for `size`. Nothing is checked
// against the grid here; that is left to PlaceRows.
Rows Profile(const std::string& family, int size) {
    const auto [w, h] = Box(size);
    if (w == 0) return {};
    Rows rows;
    const double mid = (h - 1) / 2.0;
    if (family == "block") {
        return Widths(std::vector<int>(h, w));
    } else if (family == "brick") {
        for (int i = 0; i < h; ++i) rows.push_back(Run(i % 2 == 0 ? w : w - 1));
    } else if (family == "diamond") {
        // Each step away from the middle takes two tiles off: a 5 by 4 box gives 2, 4, 4, 2.
        for (int i = 0; i < h; ++i) rows.push_back(Run(std::max(1, w - static_cast<int>(std::lround(2 * std::abs(i - mid))))));
    } else if (family == "oval") {
        for (int i = 0; i < h; ++i) {
            // The extra 0.75 keeps y between -1 and 1 in the end rows, so they keep some width: a
            // 12 by 8 box starts with 7 tiles.
            const double y = (i - mid) / (mid + 0.75);
            rows.push_back(Run(std::max(2, static_cast<int>(std::lround(w * std::sqrt(1 - y * y))))));
        }
    } else if (family == "hexagon") {
        for (int i = 0; i < h; ++i) {
            const int cut = std::max(0, static_cast<int>(std::lround(std::abs(i - mid) * 2)) - 1);
            rows.push_back(Run(std::max(2, w - cut)));
        }
    } else if (family == "pyramid") {
        for (int i = 0; i < h; ++i) rows.push_back(Run(std::max(1, w - (h - 1 - i))));
    } else if (family == "funnel") {
        for (int i = 0; i < h; ++i) rows.push_back(Run(std::max(1, w - i)));
    } else if (family == "hourglass") {
        for (int i = 0; i < h; ++i) rows.push_back(Run(std::max(2, w - 2 * static_cast<int>(mid - std::abs(i - mid) + 0.5))));
    } else if (family == "cross") {
        const int arm = std::max(2, w / 3);
        for (int i = 0; i < h; ++i) rows.push_back(std::abs(i - mid) <= 0.5 + h / 6 ? Run(w) : Run(arm));
    } else if (family == "frame") {
        // Two-tile walls with a gap of w - 4 end flush with the full rows. At w = 4 the gap is 0
        // and the frame is solid.
        for (int i = 0; i < h; ++i) rows.push_back(i == 0 || i == h - 1 ? Run(w) : Split(2, w - 4));
    } else if (family == "columns") {
        const int k = std::max(1, w / 5);
        const int gap = w - 2 * k;
        for (int i = 0; i < h; ++i) {
            std::vector<int> row = Split(k, gap);
            // At width 4 a pair of middle tiles would close the gap, so that width gets no centre
            // column.
            if (w % 2 == 1 || w >= 6) row = Join(row, Run(w % 2 == 1 ? 1 : 2));
            rows.push_back(i == h - 1 ? Run(w) : row);
        }
    } else if (family == "ladder") {
        for (int i = 0; i < h; ++i) rows.push_back(i % 2 == 0 ? Run(w) : Split(2, w - 4));
    } else if (family == "chevron") {
        for (int i = 0; i < h; ++i) {
            // The gap runs 0, 2, 4 and on from the second row. With eight rows it ends at 12,
            // where three-tile arms reach offset 16, column 33, so PlaceRows refuses chevrons from
            // size 10 up.
            const int gap = std::max(0, 2 * i - 2);
            rows.push_back(i == 0 ? Run(std::min(w, 4)) : Split(std::max(1, std::min(3, (w + 1) / 3)), gap));
        }
    } else if (family == "butterfly") {
        for (int i = 0; i < h; ++i) {
            // Wings are longest halfway between the middle and the ends: the upper half of a 12 by
            // 8 box gives 4, 5, 5, 4. Split's gap of 1 leaves exactly the place of the centre
            // tile.
            const int wing = std::max(1, static_cast<int>(std::lround((w - 1) / 2.0 - std::abs(std::abs(i - mid) - mid / 2))));
            rows.push_back(Join(Split(wing, 1), Run(1)));
        }
    } else if (family == "heart") {
        for (int i = 0; i < h; ++i) {
            if (i == 0) {
                const int lobe = std::max(1, w / 3);
                rows.push_back(Split(lobe, w - 2 * lobe == 0 ? 0 : 1));
            } else {
                // The two rows below the lobes keep the full width, then each loses two tiles: 12,
                // 12, 10, 8, 6, 4, 2 for a 12 by 8 box.
                rows.push_back(Run(std::max(1, w - std::max(0, 2 * (i - 2)))));
            }
        }
    } else if (family == "ring") {
        for (int i = 0; i < h; ++i) {
            const double y = (i - mid) / (mid + 0.75);
            const int outer = std::max(2, static_cast<int>(std::lround(w * std::sqrt(1 - y * y))));
            // The first and last rows stay whole to close the ring. Rows under 6 tiles stay solid
            // too, as two-tile walls would leave a hole of less than two tiles.
            if (std::abs(i - mid) < mid - 0.6 && outer >= 6)
                rows.push_back(Split(2, outer - 4));
            else
                rows.push_back(Run(outer));
        }
    } else if (family == "twins") {
        const int k = std::max(2, (w - 1) / 2);
        for (int i = 0; i < h; ++i) rows.push_back(Split(k, 1));
    } else if (family == "xshape") {
        for (int i = 0; i < h; ++i) {
            // Scaled so that the end rows have d = w - 2: a gap of w - 4 plus two tiles then ends
            // at the box edge.
            const int d = static_cast<int>(std::lround(std::abs(i - mid) * (w - 2) / std::max(1.0, mid)));
            rows.push_back(d <= 1 ? Run(3) : Split(2, d - 2));
        }
    } else if (family == "stairs") {
        for (int i = 0; i < h; ++i) {
            const int k = std::max(1, std::min(i + 1, (w + 1) / 2));
            // A 12 by 8 box has arms of 1, 2, 3, 4 tiles with gaps of 10, 7, 4, 1; from the fifth
            // row the arms meet at the axis.
            rows.push_back(Split(k, std::max(0, w - 2 * k - 2 * i / 2)));
        }
    } else {
        return {};
    }
    return rows;
}

}  // namespace

// Each name needs a branch in Profile; without one it would yield only empty layers.
const std::vector<std::string>& ShapeLibrary::Geometric() {
    static const std::vector<std::string> families = {
        "block",  "diamond", "oval",   "brick",   "hexagon", "cross",  "pyramid", "ring",   "funnel",
        "frame",  "heart",   "twins",  "hourglass", "butterfly", "columns", "ladder", "xshape", "chevron",
        "stairs"};
    return families;
}

ShapeLibrary::Layer ShapeLibrary::GeometricShape(const std::string& family, int size) {
    return PlaceRows(Profile(family, size));
}

// Tests every column position in each tile row, keeps those whose centre falls in a filled band,
// then thins them to a mirrored row without overlaps. Variants 0-1, 2-3, 4-5 and 6-7 have 1, 2, 3
// and 1 bands, and odd ones are one row taller.
ShapeLibrary::Layer ShapeLibrary::Arch(int variant, int size) {
    if (size < 1 || size > 6) return {};
    // Half ellipse standing on the bottom row: a horizontal semi-axis in columns, the vertical one in rows.
    const int height = std::min(kMaxSlotRows, 4 + size / 2 + (variant % 2));
    const double a = (8 + size) * kColumnUnits;          // outer horizontal semi-axis
    const double b = (height * 2 - 0.5) * kRowUnits;     // outer vertical semi-axis
    const int bands = 1 + variant / 2 % 3;
    // Bands and the gaps between them are equally thick. Variants 6 and 7 divide by 2.5 instead of
    // 3, so their single band takes 0.4 of the radius rather than a third.
    const double thickness = 1.0 / (bands * 2 + (variant >= 6 ? 0.5 : 1.0));
    Rows rows(height);
    for (int i = 0; i < height; ++i) {
        const double y = (height - 1 - i) * 2 * kRowUnits + kRowUnits;  // centre height of the tile row
        for (int offset = -17; offset <= 15; ++offset) {
            const double x = (offset + 1) * kColumnUnits;  // tile centre from the axis
            const double rho = std::sqrt((x / a) * (x / a) + (y / b) * (y / b));
            if (rho > 1.0) continue;
            // Counted inward from the rim, with even numbers filled and odd ones gaps. With two
            // bands the thickness is 0.2: rho 0.9 is band 0 and kept, 0.7 is band 1 and skipped,
            // 0.5 is band 2 and kept, and 0.1 is band 4, past the last filled one.
            const int band = static_cast<int>((1.0 - rho) / thickness);
            if (band % 2 != 0 || band / 2 >= bands) continue;
            rows[i].push_back(offset);
        }
    }
    // Keep tiles two columns apart: walk each row outward from the axis, mirrored.
    for (auto& row : rows) {
        // Only the right half is thinned, from the inside out, and then mirrored, so both halves
        // match. Raw offsets 5, 6, 7, 8 keep 5 and 7, mirrored to -7 and -9.
        std::vector<int> right;
        for (int offset : row)
            if (offset >= -1) right.push_back(offset);
        std::sort(right.begin(), right.end());
        std::vector<int> kept;
        int last = -100;
        // A tile at -1 is its own mirror image, so it is added once and the next may start at 1.
        // Without it the first may start at 0, touching its mirror at -2.
        bool centre = !right.empty() && right.front() == -1;
        if (centre) last = -1;
        for (int offset : right) {
            if (offset == -1) continue;
            if (offset - last >= 2 && (!centre || offset >= 1) && (centre || offset >= 0)) {
                kept.push_back(offset);
                last = offset;
            }
        }
        row.clear();
        if (centre) row.push_back(-1);
        for (int offset : kept) {
            row.push_back(offset);
            row.push_back(-offset - 2);
        }
    }
    // Feet: a block under each end of the arch (clouds), for odd variants past the first pair.
    if (variant >= 4 && variant % 2 == 1 && height < kMaxSlotRows) {
        std::vector<int> feet;
        for (int offset : rows.back())
            if (offset >= 0) feet.push_back(offset);
        if (!feet.empty()) {
            const int outer = *std::max_element(feet.begin(), feet.end());
            // Three tiles centred under the outermost bottom tile. Those that would cross the axis
            // or leave the grid are dropped, and mirroring makes the other foot.
            std::vector<int> cloud = {outer - 2, outer, outer + 2};
            std::vector<int> row;
            for (int offset : cloud)
                if (offset >= 0 && offset <= 15) {
                    row.push_back(offset);
                    row.push_back(-offset - 2);
                }
            rows.push_back(row);
        }
    }
    return PlaceRows(rows);
}

// Doubling the dots makes the 5 by 7 font 10 tiles wide and 7 tile rows high, covering columns 7
// to 26 and rows 1 to 14.
ShapeLibrary::Layer ShapeLibrary::Letter(int index) {
    static const char* font[kLetters][7] = {
        {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
        {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."},  // B
        {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."},  // C
        {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."},  // D
        {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
        {"#####", "#....", "#....", "####.", "#....", "#....", "#...."},  // F
        {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."},  // G
        {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // H
        {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"},  // I
        {"..###", "...#.", "...#.", "...#.", "#..#.", "#..#.", ".##.."},  // J
        {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"},  // K
        {"#....", "#....", "#....", "#....", "#....", "#....", "#####"},  // L
        {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"},  // M
        {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"},  // N
        {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // O
        {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."},  // P
        {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"},  // Q
        {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
        {".####", "#....", "#....", ".###.", "....#", "....#", "####."},  // S
        {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},  // T
        {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // U
        {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."},  // V
        {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."},  // W
        {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"},  // X
        {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."},  // Y
        {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"},  // Z
    };
    if (index < 0 || index >= kLetters) return {};
    return FromBitmap(std::vector<std::string>(font[index], font[index] + 7), 2);
}

namespace {

struct Picture {
    std::string name;
    std::vector<std::string> rows;
};

// A picture's index is its position here, so inserting or reordering entries changes what an index
// returns. Drawings over 8 rows or 17 characters would come out empty. They need not be symmetric:
// the fish and the bird are not.
const std::vector<Picture>& Pictures() {
    static const std::vector<Picture> pictures = {
        {"heart", {".###...###.", "#####.#####", "###########", "###########", ".#########.", "..#######..", "...#####...", "....###...."}},
        {"star", {".....#.....", "....###....", "###########", ".#########.", "..#######..", "..###.###..", ".###...###.", ".##.....##."}},
        {"house", {".....#.....", "....###....", "...#####...", "..#######..", ".#########.", "..##.#.##..", "..##.#.##..", "..#######.."}},
        {"pine", {".....#.....", "....###....", "...#####...", "....###....", "..#######..", ".#########.", ".....#.....", "....###...."}},
        {"invader", {"..#.....#..", "...#...#...", "..#######..", ".##.###.##.", "###########", "#.#######.#", "#.#.....#.#", "...##.##..."}},
        {"ghost", {"...#####...", ".#########.", "###..#..###", "###########", "###########", "###########", "###########", "#.##.#.##.#"}},
        {"crown", {"#....#....#", "##..###..##", "###.###.###", "###########", "###########", ".#########.", ".#########."}},
        {"mushroom", {"...#####...", ".#########.", "###.###.###", "###########", "...#####...", "...##.##...", "...#####...", "..#######.."}},
        {"flower", {"...##.##...", "..#######..", "...#####...", "..#######..", "...##.##...", ".....#.....", ".###.#.###.", "...#####..."}},
        {"butterfly", {"##.......##", "####...####", "#####.#####", ".#########.", "..#######..", ".#########.", "#####.#####", ".###...###."}},
        {"bell", {".....#.....", "...#####...", "..#######..", "..#######..", ".#########.", ".#########.", "###########", "....###...."}},
        {"rocket", {".....#.....", "....###....", "....###....", "...#####...", "...##.##...", "...#####...", "..#######..", ".##.###.##."}},
        {"owl", {".##.....##.", ".#########.", "##..###..##", "##..###..##", ".#########.", "..#######..", "..#######..", "...##.##..."}},
        {"anchor", {"....###....", ".....#.....", "..#######..", ".....#.....", "#....#....#", "##...#...##", ".###.#.###.", "...#####..."}},
        {"umbrella", {"...#####...", ".#########.", "###########", "#.#.#.#.#.#", ".....#.....", ".....#.....", "....###....", "...##.##..."}},
        {"apple", {"......#....", ".....#.....", "..###.###..", ".#########.", "###########", "###########", ".#########.", "..###.###.."}},
        {"gem", {"..#######..", ".##.###.##.", "###########", ".#########.", "..#######..", "...#####...", "....###....", ".....#....."}},
        {"castle", {"#.#.....#.#", "###.....###", "###.#.#.###", "###########", "###########", "####...####", "####...####", "####...####"}},
        {"lantern", {"....###....", "...#####...", "..##...##..", "..#.###.#..", "..#.###.#..", "..##...##..", "...#####...", "....###...."}},
        {"vase", {"...#####...", "....###....", "...#####...", "..#######..", ".#########.", ".#########.", "..#######..", "...#####..."}},
        {"crab", {".#.......#.", "##.......##", ".##.###.##.", "..#######..", ".#########.", "###.###.###", "#.#.....#.#", "..##...##.."}},
        {"cat", {".#.......#.", ".##.....##.", ".#########.", "##.##.##.##", "###########", "####.#.####", ".#########.", "...#####..."}},
        {"fish", {"....####...#", "..#######.##", ".##.########", "############", ".###########", "..#######.##", "....####...#"}},
        {"snowman", {"....###....", "...#####...", "....###....", "..#######..", ".#########.", ".#########.", "..#######..", ".#########."}},
        {"tulip", {"..#.#.#.#..", "..#######..", "..#######..", "...#####...", ".....#.....", ".##..#..##.", "..##.#.##..", "....###...."}},
        {"robot", {".....#.....", "..#######..", "..#.###.#..", "..#######..", "#.#######.#", "###########", "..#######..", "..##...##.."}},
        {"bird", {"...##......", "..####.....", ".#.####...#", "##########.", "..#######..", "...######..", "....##.....", "...#..#...."}},
        {"tree", {"...#####...", ".#########.", "###########", "###########", ".#########.", "....###....", "....###....", "..#######.."}},
    };
    return pictures;
}

}  // namespace

int ShapeLibrary::PictureCount() { return static_cast<int>(Pictures().size()); }

// Needs an index from 0 to PictureCount() - 1. The reference points into the static table.
const std::string& ShapeLibrary::PictureName(int index) { return Pictures()[index].name; }

ShapeLibrary::Layer ShapeLibrary::Picture(int index) {
    if (index < 0 || index >= PictureCount()) return {};
    return FromBitmap(Pictures()[index].rows, 1);
}

// The outline depends only on `seed` and `size`, as long as the number and order of draws stay the
// same; one more draw would change everything after it. A retry goes on with the same generator,
// so it draws a different outline.
ShapeLibrary::Layer ShapeLibrary::Blob(uint64_t seed, int size) {
    SeededRandom random(seed);
    for (int tries = 0; tries < 50; ++tries) {
        // Rows enough to keep the outline about as tall as wide on screen (a tile is 72 x 108 units).
        const int target = std::max(8, size);
        // This makes a shape about 1.4 times as many tiles wide as high, and 1.4 x 72 is close to
        // 108. Size 56 gives 6 rows, varied to 5, 6 or 7.
        const int height = std::clamp(static_cast<int>(std::lround(std::sqrt(target / 1.4))) + random.Below(3) - 1,
                                      3, kMaxSlotRows);
        const int mean = std::clamp(target / height, 2, kMaxBlobWidth);
        Rows rows;
        int width = std::clamp(mean + random.Below(3) - 1, 1, kMaxSlotColumns);
        for (int i = 0; i < height; ++i) {
            std::vector<int> row = Run(width);
            // Now and then a gap in the middle of the row, mirrored.
            if (width >= 6 && random.Below(4) == 0) {
                // Since offset + 1 is the distance of a tile's centre from the axis, 1 removes the
                // middle two tiles of an even row or one of an odd row, and 2 removes four or
                // three. Six tiles therefore keep at least two.
                const int gapTiles = 1 + random.Below(2);
                std::vector<int> kept;
                for (int offset : row)
                    if (std::abs(offset + 1) >= gapTiles * 2) kept.push_back(offset);
                row = kept;
            }
            rows.push_back(row);
            // Changes by at most two tiles per row and stays within three of the mean, so the
            // outline does not drift. A gap cut in this row has no effect on the next width.
            width = std::clamp(width + random.Below(5) - 2, std::max(1, mean - 3), std::min(kMaxBlobWidth, mean + 3));
        }
        Layer layer = PlaceRows(rows);
        if (!layer.empty()) return layer;
    }
    return {};
}

ShapeLibrary::Layer ShapeLibrary::FromBitmap(const std::vector<std::string>& rows, int xscale) {
    Layer layer;
    if (rows.empty() || static_cast<int>(rows.size()) > kMaxSlotRows) return {};
    size_t width = 0;
    // The widest row sets the centring; shorter rows line up with its left edge.
    for (const auto& row : rows) width = std::max(width, row.size());
    const int tilesWide = static_cast<int>(width) * xscale;
    if (tilesWide > kMaxSlotColumns) return {};
    // An 11-character picture at scale 1 starts at column 6, so its sixth character lands on
    // column 16, astride the axis.
    const int left = kAxis - tilesWide;  // tiles cover columns left .. left + 2 * tilesWide - 1
    const int top = kMidRow - static_cast<int>(rows.size());
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        for (int j = 0; j < static_cast<int>(rows[i].size()); ++j)
            if (rows[i][j] == '#')
                for (int k = 0; k < xscale; ++k) layer.insert({top + 2 * i, left + 2 * (j * xscale + k)});
    return layer;
}
