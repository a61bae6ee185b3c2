/*
 * Draws and names a tile set in which the index alone decides the face: dividing by 9 gives the
 * suit, and the remainder plus one gives the number. Naming and painting split the index the same
 * way, so a name and its picture agree. Painting fills the numeral band first and lays out the
 * pips in the space below it. One path routine supplies the shape for both the band's corner mark
 * and the pips.
 */
#include "BoldFaces.h"

#include "Draw.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using draw::Rgb;

constexpr int kSuitSize = 9;
constexpr int kSuits = 4;
constexpr double kBandHeight = 84;     // the coloured band holding the numeral
constexpr double kNumeralSize = 74;
constexpr double kPipSize = 27;        // nominal pip width
// A lone pip grows to 27 * 2.3 = 62.1 across, since it has the whole grid to itself.
constexpr double kSinglePipScale = 2.3;
constexpr double kPipOutline = 2.2;

enum class Shape { circle, square, triangle, star };

// An entry's position in kSuitList is its suit number, so reordering the list changes which index
// yields which face.
struct Suit {
    const char* name;
    Shape shape;
    Rgb colour;
};

// Okabe-Ito colours, chosen to stay apart under the common colour-vision deficiencies.
const std::array<Suit, kSuits> kSuitList{{
    {"circle", Shape::circle, draw::hex(0x0072B2)},
    {"square", Shape::square, draw::hex(0xD55E00)},
    {"triangle", Shape::triangle, draw::hex(0x009E73)},
    {"star", Shape::star, draw::hex(0x1D1D1F)},
}};

// Pip positions on a 3 x 3 grid (column, row), as on dice.
const std::array<std::vector<std::pair<int, int>>, kSuitSize> kPatterns{{
    {{1, 1}},
    {{0, 0}, {2, 2}},
    {{0, 0}, {1, 1}, {2, 2}},
    {{0, 0}, {2, 0}, {0, 2}, {2, 2}},
    {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}},
    {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}},
    {{0, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {2, 2}},
    {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
    {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
}};

// Only adds an outline to the current path; the caller clears the path first and paints it
// afterwards. The size is nominal, as the shapes use their own factors: a square asked for at 27
// comes out 24.3 wide.
void shapePath(cairo_t* cr, Shape shape, double cx, double cy, double size) {
    const double h = size / 2;
    switch (shape) {
        case Shape::circle:
            draw::circle(cr, cx, cy, h);
            break;
        case Shape::square:
            draw::roundedRect(cr, cx - h * 0.9, cy - h * 0.9, h * 1.8, h * 1.8, h * 0.22);
            break;
        case Shape::triangle:
            draw::roundedPolygon(cr, {{cx, cy - h * 0.92}, {cx + h * 0.95, cy + h * 0.72}, {cx - h * 0.95, cy + h * 0.72}},
                                 h * 0.12);
            break;
        case Shape::star:
            draw::star(cr, cx, cy + h * 0.06, h * 1.12, h * 0.5, 5);
            break;
    }
}

}  // namespace

int BoldFaces::count() const { return kSuits * kSuitSize; }

// Index 13 gives 13 / 9 = 1 and 13 % 9 + 1 = 5, hence square_5. The index must be from 0 to
// count() - 1, because it goes straight into the suit table.
std::string BoldFaces::name(int index) const {
    return std::string(kSuitList[index / kSuitSize].name) + "_" + std::to_string(index % kSuitSize + 1);
}

void BoldFaces::paint(cairo_t* cr, int index, const FaceArea& a) const {
    const Suit& suit = kSuitList[index / kSuitSize];
    const int n = index % kSuitSize + 1;

    // The numeral, white on a band of the suit colour, with a small suit mark in its corner.
    cairo_new_path(cr);
    draw::roundedRect(cr, a.x, a.y, a.w, kBandHeight, 10);
    draw::source(cr, suit.colour);
    cairo_fill(cr);
    draw::Font numeral = draw::kSansBold;
    numeral.sizePx = kNumeralSize;
    draw::text(cr, std::to_string(n), numeral, a.cx(), a.y + kBandHeight / 2, draw::hex(0xFFFFFF));
    cairo_new_path(cr);
    shapePath(cr, suit.shape, a.x + 15, a.y + 15, 16);
    draw::source(cr, draw::hex(0xFFFFFF));
    cairo_fill(cr);

    // The pips, in the suit colour with a dark edge.
    const double top = a.y + kBandHeight + 10;
    const double cellW = a.w / 3;
    // The three rows share the height left under the band and its gap of 10; adding 0.5 below
    // centres a pip in its cell.
    const double cellH = (a.y + a.h - top) / 3;
    const Rgb edge = draw::darken(suit.colour, 0.55);
    for (const auto& [col, row] : kPatterns[n - 1]) {
        const double cx = a.x + cellW * (col + 0.5);
        const double cy = top + cellH * (row + 0.5);
        const double size = n == 1 ? kPipSize * kSinglePipScale : kPipSize;
        cairo_new_path(cr);
        shapePath(cr, suit.shape, cx, cy, size);
        draw::fillStroke(cr, suit.colour, edge, n == 1 ? kPipOutline * 1.6 : kPipOutline);
    }
}
