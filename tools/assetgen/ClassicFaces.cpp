/*
 * Draws a 36-face mahjong set from vector shapes and CJK glyphs, and gives each face a name. The
 * index runs through consecutive blocks: dots 0 to 8, bamboo 9 to 17, characters 18 to 26, winds
 * 27 to 30, dragons 31 to 33, plum 34 and spring 35. Naming and painting each walk these blocks on
 * their own, so a change to the order has to be made in both. The suit painters choose positions
 * as fractions of the face area, then draw one coin or stick per position; coin radii, stick
 * lengths and glyph sizes are fixed and do not follow the area.
 */
#include "ClassicFaces.h"

#include "Draw.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using draw::Rgb;

constexpr double kPi = std::numbers::pi;
constexpr int kSuitSize = 9;
const Rgb kBlue = draw::hex(0x1F4E9E);
const Rgb kGreen = draw::hex(0x1B7A3A);
const Rgb kRed = draw::hex(0xC62828);
const Rgb kInk = draw::hex(0x1A1F4A);
const Rgb kWhite = draw::hex(0xFFFDF6);
constexpr double kCjkWeight = 2.2;      // extra stroke that gives the thin CJK font some weight
constexpr double kIndexSize = 19;       // the small Arabic numeral in the corner
constexpr double kStickWidth = 15;

const std::array<std::string, 9> kNumerals{"一", "二", "三", "四", "五", "六", "七", "八", "九"};
// These three tables run in parallel: the same k from 0 to 3 selects the glyph, the corner letter
// and the name, so they must keep the same order.
const std::array<std::string, 4> kWinds{"東", "南", "西", "北"};
const std::array<std::string, 4> kWindLetters{"E", "S", "W", "N"};
const std::array<std::string, 4> kWindNames{"east", "south", "west", "north"};

// A coin's centre as fractions of the face area, with its colour. The radius is kept apart because
// all coins of one face share it.
struct Pip {
    double u;
    double v;
    Rgb c;
};

// Maps fractions to a point in the area: u = 0.5, v = 0.25 is the horizontal middle, a quarter of
// the way down.
draw::Point at(const FaceArea& a, double u, double v) { return {a.x + a.w * u, a.y + a.h * v}; }

// Fills the glyph and strokes its outline in the same colour, which thickens it by half the weight
// on either side of the edge: a weight of 2.2 adds 1.1.
void cjk(cairo_t* cr, const std::string& glyph, double size, double cx, double cy, Rgb colour, double weight) {
    draw::Font font = draw::kCjk;
    font.sizePx = size;
    cairo_new_path(cr);
    draw::textPath(cr, glyph, font, cx, cy);
    draw::source(cr, colour);
    cairo_set_line_width(cr, weight);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The path has to survive the fill, since the stroke below uses it again.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

// The text is placed by its centre, so half the measured size is added to put the label's top left
// corner 2 units inside the area, whatever its width. Only the area's x and y are read.
void cornerIndex(cairo_t* cr, const FaceArea& a, const std::string& label, Rgb colour) {
    draw::Font font = draw::kSansBold;
    font.sizePx = kIndexSize;
    const draw::Point size = draw::textSize(cr, label, font);
    draw::text(cr, label, font, a.x + 2 + size.x / 2, a.y + 2 + size.y / 2, colour);
}

// A coin of the dots suit: coloured disc, white ring, inner disc and a bright centre.
void coin(cairo_t* cr, double cx, double cy, double r, Rgb c) {
    // The layers go from the largest to the smallest, each covering the middle of the one before;
    // another order would hide the smaller ones.
    cairo_new_path(cr);
    draw::circle(cr, cx, cy, r);
    draw::fillStroke(cr, c, draw::darken(c, 0.45), 1.6);
    draw::circle(cr, cx, cy, r * 0.74);
    draw::source(cr, kWhite);
    cairo_fill(cr);
    draw::circle(cr, cx, cy, r * 0.56);
    draw::source(cr, c);
    cairo_fill(cr);
    // Eight notches around the inner disc, as on the traditional coin.
    for (int i = 0; i < 8; ++i) {
        const double ang = i * kPi / 4;
        // The notches reach from 0.325 r to 0.475 r, so they stay inside the inner disc of 0.56 r
        // and clear of the centre of 0.2 r.
        draw::circle(cr, cx + std::cos(ang) * r * 0.40, cy + std::sin(ang) * r * 0.40, r * 0.075);
    }
    draw::source(cr, kWhite);
    cairo_fill(cr);
    draw::circle(cr, cx, cy, r * 0.2);
    draw::source(cr, kWhite);
    cairo_fill(cr);
    draw::circle(cr, cx, cy, r * 0.11);
    draw::source(cr, draw::darken(c, 0.25));
    cairo_fill(cr);
}

// The face for one dot, sized from the area's width. The petals reach out to (0.9 + 0.16) * r =
// 1.06 * 0.46 of the width, about 0.488, which just stays within the half width.
void bigCoin(cairo_t* cr, const FaceArea& a) {
    const double cx = a.cx();
    const double cy = a.cy();
    const double r = a.w * 0.46;
    cairo_new_path(cr);
    // A scalloped rim of sixteen petals behind the coin.
    for (int i = 0; i < 16; ++i) {
        const double ang = i * kPi / 8;
        draw::circle(cr, cx + std::cos(ang) * r * 0.9, cy + std::sin(ang) * r * 0.9, r * 0.16);
    }
    draw::source(cr, kGreen);
    cairo_fill(cr);
    draw::circle(cr, cx, cy, r * 0.9);
    draw::fillStroke(cr, kGreen, draw::darken(kGreen, 0.4), 1.6);
    draw::circle(cr, cx, cy, r * 0.78);
    draw::source(cr, kWhite);
    cairo_fill(cr);
    coin(cr, cx, cy, r * 0.66, kRed);
    // This disc covers the white centre of the coin just drawn, which reaches only 0.2 * 0.66 =
    // 0.132 r, and most of its notches, so the middle becomes a blue ring around white.
    draw::circle(cr, cx, cy, r * 0.3);
    draw::source(cr, kBlue);
    cairo_fill(cr);
    draw::circle(cr, cx, cy, r * 0.15);
    draw::source(cr, kWhite);
    cairo_fill(cr);
}

// Takes n from 1 to 9. One has its own picture; for the rest the switch fills a list of centres
// and picks a radius to suit the count, from 31 for two coins down to 19 for seven and nine, and a
// single loop draws them.
void dots(cairo_t* cr, int n, const FaceArea& a) {
    if (n == 1) {
        bigCoin(cr, a);
        return;
    }
    std::vector<Pip> pips;
    double r = 20;
    switch (n) {
        case 2:
            pips = {{0.5, 0.25, kGreen}, {0.5, 0.75, kBlue}};
            r = 31;
            break;
        case 3:
            pips = {{0.24, 0.18, kBlue}, {0.5, 0.5, kRed}, {0.76, 0.82, kGreen}};
            r = 26;
            break;
        case 4:
            pips = {{0.26, 0.25, kBlue}, {0.74, 0.25, kGreen}, {0.26, 0.75, kGreen}, {0.74, 0.75, kBlue}};
            r = 27;
            break;
        case 5:
            pips = {{0.24, 0.18, kBlue}, {0.76, 0.18, kGreen}, {0.5, 0.5, kRed},
                    {0.24, 0.82, kGreen}, {0.76, 0.82, kBlue}};
            r = 24;
            break;
        case 6:
            pips = {{0.27, 0.15, kGreen}, {0.73, 0.15, kGreen}, {0.27, 0.55, kRed},
                    {0.73, 0.55, kRed}, {0.27, 0.85, kRed}, {0.73, 0.85, kRed}};
            r = 23;
            break;
        case 7:
            pips = {{0.2, 0.11, kGreen}, {0.5, 0.24, kGreen}, {0.8, 0.37, kGreen}, {0.28, 0.62, kRed},
                    {0.72, 0.62, kRed}, {0.28, 0.88, kRed}, {0.72, 0.88, kRed}};
            r = 19;
            break;
        case 8:
            for (int i = 0; i < 4; ++i) {
                // Four evenly spaced rows at 0.12, 0.373, 0.626 and 0.879 of the height.
                const double v = 0.12 + i * 0.253;
                pips.push_back({0.28, v, kBlue});
                pips.push_back({0.72, v, kBlue});
            }
            r = 21;
            break;
        // Nine: rows and columns fall at 0.17, 0.5 and 0.83, with one colour to a row.
        default:
            for (int row = 0; row < 3; ++row) {
                const Rgb c = row == 0 ? kBlue : (row == 1 ? kRed : kGreen);
                for (int col = 0; col < 3; ++col) {
                    pips.push_back({0.17 + col * 0.33, 0.17 + row * 0.33, c});
                }
            }
            r = 19;
            break;
    }
    for (const Pip& p : pips) {
        const draw::Point c = at(a, p.u, p.v);
        coin(cr, c.x, c.y, r, p.c);
    }
}

// One bamboo stick with a joint in the middle and knots at both ends.
void stick(cairo_t* cr, double cx, double cy, double len, double angle, Rgb c) {
    // Moving the origin to the stick's centre lets everything below use coordinates around zero,
    // and turns highlight and knots along with the stick. Positive angles turn clockwise on
    // screen, as y points down.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    const double w = kStickWidth;
    const double h = len;
    cairo_new_path(cr);
    draw::roundedRect(cr, -w / 2, -h / 2, w, h, w * 0.45);
    draw::fillStroke(cr, c, draw::darken(c, 0.5), 1.4);
    // Highlight down the stick.
    cairo_new_path(cr);
    // The highlight runs from 2.7 left of the centre line to 0.6 right of it and stops 4 short of
    // both ends.
    draw::roundedRect(cr, -w * 0.18, -h / 2 + 4, w * 0.22, h - 8, w * 0.1);
    draw::source(cr, draw::lighten(c, 0.55), 0.8);
    cairo_fill(cr);
    // Knots.
    for (double y : {-h / 2 + 3.5, 0.0, h / 2 - 3.5}) {
        cairo_new_path(cr);
        draw::roundedRect(cr, -w / 2 - 1.5, y - 2.6, w + 3, 5.2, 2.6);
        draw::fillStroke(cr, draw::darken(c, 0.15), draw::darken(c, 0.5), 1.2);
    }
    cairo_restore(cr);
}

// The face for one bamboo. All coordinates below belong to a design 120 units wide with its origin
// near the body's middle; the scale fits them, line widths included, to the area. Parts are
// painted from back to front, so the body hides the tops of the legs and the wing lies on the
// body.
void bird(cairo_t* cr, const FaceArea& a) {
    const double cx = a.cx();
    const double cy = a.cy() + 6;
    const double s = a.w / 120.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // Tail: three long feathers fanning down-left.
    const std::array<Rgb, 3> tail{kBlue, kGreen, kRed};
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        // The turns are 0.55, 0.87 and 1.19 radians. A feather is drawn straight down from the
        // origin, and a clockwise turn swings it to the left.
        cairo_rotate(cr, 0.55 + i * 0.32);
        cairo_new_path(cr);
        draw::ellipse(cr, 0, 48, 11, 40);
        draw::fillStroke(cr, tail[i], draw::darken(tail[i], 0.5), 1.4);
        draw::ellipse(cr, 0, 72, 6, 8);
        draw::source(cr, kWhite);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Legs.
    draw::source(cr, draw::hex(0x8D5A2B));
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 4, 22);
    cairo_line_to(cr, 0, 52);
    cairo_move_to(cr, 16, 20);
    cairo_line_to(cr, 18, 50);
    // The line across the feet joins the same path, so one stroke draws it with both legs.
    cairo_move_to(cr, -8, 52);
    cairo_line_to(cr, 26, 52);
    cairo_stroke(cr);
    // Body.
    cairo_new_path(cr);
    draw::ellipse(cr, 8, 0, 34, 26);
    draw::fillStroke(cr, kGreen, draw::darken(kGreen, 0.5), 1.6);
    // Wing.
    cairo_new_path(cr);
    cairo_move_to(cr, -18, -6);
    cairo_curve_to(cr, 0, -24, 30, -14, 32, 4);
    cairo_curve_to(cr, 16, 14, -4, 12, -18, -6);
    draw::fillStroke(cr, kBlue, draw::darken(kBlue, 0.5), 1.4);
    // Neck and head.
    cairo_new_path(cr);
    draw::circle(cr, 34, -34, 16);
    draw::fillStroke(cr, kRed, draw::darken(kRed, 0.5), 1.6);
    cairo_new_path(cr);
    // The neck starts inside the head and is filled without an outline, so no dark seam shows
    // where the two meet.
    cairo_move_to(cr, 22, -24);
    cairo_curve_to(cr, 24, -10, 30, -4, 36, 2);
    cairo_line_to(cr, 42, -6);
    cairo_curve_to(cr, 40, -16, 44, -24, 44, -28);
    cairo_close_path(cr);
    draw::source(cr, kRed);
    cairo_fill(cr);
    // Crest.
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) {
        draw::circle(cr, 26 + i * 7, -54 + (i == 1 ? -3 : 0), 4.5);
    }
    draw::source(cr, kBlue);
    cairo_fill(cr);
    // Beak and eye.
    cairo_new_path(cr);
    draw::polygon(cr, {{48, -38}, {62, -32}, {48, -28}});
    draw::fillStroke(cr, draw::hex(0xF2A516), draw::darken(draw::hex(0xF2A516), 0.4), 1.2);
    cairo_new_path(cr);
    draw::circle(cr, 38, -37, 4.5);
    draw::source(cr, kWhite);
    cairo_fill(cr);
    // The pupil sits one unit right of the eye's centre, towards the beak.
    draw::circle(cr, 39, -37, 2.4);
    draw::source(cr, kInk);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Works like dots(): n from 1 to 9, a separate picture for one, otherwise a list of sticks and a
// common length. Two rows use 80 or 84, three rows use 56 so that the sticks fit above each other.
void bamboo(cairo_t* cr, int n, const FaceArea& a) {
    if (n == 1) {
        bird(cr, a);
        return;
    }
    struct Stick {
        double u;
        double v;
        Rgb c;
        // Upright unless an entry gives an angle; only the eight does.
        double angle = 0;
    };
    std::vector<Stick> sticks;
    double len = 70;
    const std::array<double, 3> three{0.2, 0.5, 0.8};
    switch (n) {
        case 2:
            sticks = {{0.5, 0.26, kBlue}, {0.5, 0.74, kGreen}};
            len = 84;
            break;
        case 3:
            sticks = {{0.5, 0.26, kBlue}, {0.3, 0.74, kGreen}, {0.7, 0.74, kGreen}};
            len = 84;
            break;
        case 4:
            sticks = {{0.3, 0.26, kBlue}, {0.7, 0.26, kGreen}, {0.3, 0.74, kGreen}, {0.7, 0.74, kBlue}};
            len = 84;
            break;
        case 5:
            sticks = {{0.2, 0.26, kGreen}, {0.8, 0.26, kBlue}, {0.5, 0.5, kRed},
                      {0.2, 0.74, kBlue}, {0.8, 0.74, kGreen}};
            len = 84;
            break;
        case 6:
            for (double u : three) {
                sticks.push_back({u, 0.26, kGreen});
                sticks.push_back({u, 0.74, kBlue});
            }
            len = 84;
            break;
        case 7:
            sticks.push_back({0.5, 0.15, kRed});
            for (double u : three) {
                sticks.push_back({u, 0.5, kGreen});
                sticks.push_back({u, 0.84, kGreen});
            }
            len = 56;
            break;
        case 8:
            // Two rows of four with the middle pairs leaning together.
            for (int row = 0; row < 2; ++row) {
                const double v = row == 0 ? 0.26 : 0.74;
                // In the upper row the left stick of the pair turns clockwise and the right one
                // the other way, so their tops approach each other; the lower row flips the sign
                // and the bottoms approach. The lean of 0.32 radians is about 18 degrees and
                // shifts the end of an 80 long stick by about 12.6.
                const double lean = row == 0 ? 0.32 : -0.32;
                sticks.push_back({0.14, v, kGreen});
                sticks.push_back({0.39, v, row == 0 ? kBlue : kGreen, lean});
                sticks.push_back({0.61, v, row == 0 ? kBlue : kGreen, -lean});
                sticks.push_back({0.86, v, kGreen});
            }
            len = 80;
            break;
        default:
            for (int row = 0; row < 3; ++row) {
                for (int col = 0; col < 3; ++col) {
                    sticks.push_back({three[col], 0.17 + row * 0.33, col == 1 ? kRed : (col == 0 ? kGreen : kBlue)});
                }
            }
            len = 56;
            break;
    }
    for (const Stick& s : sticks) {
        const draw::Point c = at(a, s.u, s.v);
        stick(cr, c.x, c.y, len, s.angle, s.c);
    }
}

// Takes n from 1 to 9: the Chinese numeral above, the sign for ten thousand below, and an Arabic
// digit in the corner for players who cannot read either.
void characters(cairo_t* cr, int n, const FaceArea& a) {
    cjk(cr, kNumerals[n - 1], 92, a.cx(), a.y + a.h * 0.28, kInk, kCjkWeight + 0.8);
    cjk(cr, "萬", 74, a.cx(), a.y + a.h * 0.75, kRed, kCjkWeight);
    cornerIndex(cr, a, std::to_string(n), draw::mix(kInk, kWhite, 0.25));
}

void wind(cairo_t* cr, int k, const FaceArea& a) {
    cjk(cr, kWinds[k], 104, a.cx(), a.cy() + 4, kInk, kCjkWeight + 0.6);
    cornerIndex(cr, a, kWindLetters[k], kRed);
}

// The frame is 12 from the sides but 20 from top and bottom. The inner line lies 11 further in;
// after half of both strokes, 4.5 and 1.5, a gap of 5 stays open between them.
void whiteDragon(cairo_t* cr, const FaceArea& a) {
    const double inset = 12;
    cairo_new_path(cr);
    draw::roundedRect(cr, a.x + inset, a.y + inset + 8, a.w - 2 * inset, a.h - 2 * inset - 16, 8);
    draw::source(cr, kBlue);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_new_path(cr);
    draw::roundedRect(cr, a.x + inset + 11, a.y + inset + 19, a.w - 2 * inset - 22, a.h - 2 * inset - 38, 4);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Corner blocks of the frame.
    for (int i = 0; i < 4; ++i) {
        // The lowest bit of i picks left or right and i < 2 picks the top. Blocks are 18 wide, so
        // subtracting 15 on the right mirrors the 3 on the left: both leave 9 to the edge of the
        // area.
        const double x = (i % 2 == 0) ? a.x + inset - 3 : a.x + a.w - inset - 15;
        const double y = (i < 2) ? a.y + inset + 5 : a.y + a.h - inset - 23;
        cairo_new_path(cr);
        draw::roundedRect(cr, x, y, 18, 18, 3);
        draw::fillStroke(cr, kBlue, draw::darken(kBlue, 0.4), 1.2);
    }
}

// Petals sit 72 degrees apart, starting straight up. Their centres are 0.55 r out and their radius
// is 0.5 r, so neighbours overlap and the flower reaches 1.05 r.
void blossom(cairo_t* cr, double cx, double cy, double r, Rgb petal) {
    cairo_new_path(cr);
    for (int i = 0; i < 5; ++i) {
        const double ang = -kPi / 2 + i * 2 * kPi / 5;
        draw::circle(cr, cx + std::cos(ang) * r * 0.55, cy + std::sin(ang) * r * 0.55, r * 0.5);
    }
    draw::fillStroke(cr, petal, draw::darken(petal, 0.35), 1.2);
    draw::circle(cr, cx, cy, r * 0.28);
    draw::source(cr, draw::hex(0xF5C518));
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        // The extra kPi / 5 is half a petal step, which puts the red dots between the petals. They
        // begin at 0.32 r, just outside the yellow centre of 0.28 r.
        const double ang = -kPi / 2 + kPi / 5 + i * 2 * kPi / 5;
        draw::circle(cr, cx + std::cos(ang) * r * 0.38, cy + std::sin(ang) * r * 0.38, r * 0.06);
    }
    draw::source(cr, kRed);
    cairo_fill(cr);
}

// The branches go first so that the blossoms cover them. Branch points scale with the area, while
// the blossom radii are fixed.
void plum(cairo_t* cr, const FaceArea& a) {
    const Rgb bark = draw::hex(0x5D3A1E);
    draw::source(cr, bark);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, a.x + a.w * 0.1, a.y + a.h * 0.95);
    cairo_curve_to(cr, a.x + a.w * 0.35, a.y + a.h * 0.7, a.x + a.w * 0.3, a.y + a.h * 0.45,
                   a.x + a.w * 0.62, a.y + a.h * 0.28);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, a.x + a.w * 0.33, a.y + a.h * 0.6);
    cairo_curve_to(cr, a.x + a.w * 0.6, a.y + a.h * 0.58, a.x + a.w * 0.75, a.y + a.h * 0.66,
                   a.x + a.w * 0.9, a.y + a.h * 0.6);
    cairo_stroke(cr);
    const Rgb pink = draw::hex(0xF06292);
    blossom(cr, a.x + a.w * 0.64, a.y + a.h * 0.27, 24, pink);
    blossom(cr, a.x + a.w * 0.8, a.y + a.h * 0.6, 20, pink);
    blossom(cr, a.x + a.w * 0.3, a.y + a.h * 0.5, 17, draw::hex(0xE53935));
    cjk(cr, "梅", 34, a.x + 22, a.y + 24, kRed, 1.2);
    // The glyph takes the usual corner, so a small area at the top right moves the index there;
    // its text starts 20 units from the right edge.
    cornerIndex(cr, {a.x + a.w - 22, a.y, 20, 20}, "1", kGreen);
}

void spring(cairo_t* cr, const FaceArea& a) {
    cjk(cr, "春", 62, a.cx(), a.y + a.h * 0.24, kGreen, kCjkWeight);
    // A sprouting shoot with two leaves under a small sun.
    const double bx = a.cx();
    const double by = a.y + a.h * 0.96;
    draw::source(cr, draw::hex(0x2E7D32));
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, bx, by);
    cairo_curve_to(cr, bx - 4, by - 30, bx + 4, by - 50, bx, by - 72);
    cairo_stroke(cr);
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        // The side also staggers the leaves: the left one leaves the stem 28 above the base, the
        // right one 40. The second curve returns to this point and closes the leaf.
        cairo_move_to(cr, bx, by - 34 - side * 6);
        cairo_curve_to(cr, bx + side * 22, by - 62, bx + side * 46, by - 52, bx + side * 50, by - 40 + side * 4);
        cairo_curve_to(cr, bx + side * 34, by - 26, bx + side * 14, by - 26, bx, by - 34 - side * 6);
        draw::fillStroke(cr, draw::hex(0x43A047), draw::hex(0x1B5E20), 1.4);
    }
    // Drawn last, so the blossom covers the stem's end, which lies 8 below its centre.
    blossom(cr, bx, by - 80, 18, draw::hex(0xF48FB1));
    cornerIndex(cr, {a.x + a.w - 22, a.y, 20, 20}, "1", kRed);
}

}  // namespace

// 27 suit tiles, four winds, three dragons, and the plum and spring tiles: 36.
int ClassicFaces::count() const { return 3 * kSuitSize + 4 + 3 + 2; }

// Each test can rely on the earlier ones having ruled out lower indices: 20 fails the first two
// and gives characters_3. The index must be below count().
std::string ClassicFaces::name(int index) const {
    if (index < kSuitSize) {
        return "dots_" + std::to_string(index + 1);
    }
    if (index < 2 * kSuitSize) {
        return "bamboo_" + std::to_string(index - kSuitSize + 1);
    }
    if (index < 3 * kSuitSize) {
        return "characters_" + std::to_string(index - 2 * kSuitSize + 1);
    }
    const int k = index - 3 * kSuitSize;
    if (k < 4) {
        return "wind_" + kWindNames[k];
    }
    static const std::array<std::string, 5> rest{"dragon_red", "dragon_green", "dragon_white", "flower_plum",
                                                 "season_spring"};
    // The list follows cases 4 to 8 of the switch in paint(): index 34 gives k = 7 and rest[3],
    // flower_plum.
    return rest[k - 4];
}

void ClassicFaces::paint(cairo_t* cr, int index, const FaceArea& area) const {
    // The painters change colour, line width, cap and join without resetting them; this pair keeps
    // those changes from the caller. The current path is not part of the saved state.
    cairo_save(cr);
    if (index < kSuitSize) {
        dots(cr, index + 1, area);
    } else if (index < 2 * kSuitSize) {
        bamboo(cr, index - kSuitSize + 1, area);
    } else if (index < 3 * kSuitSize) {
        characters(cr, index - 2 * kSuitSize + 1, area);
    } else {
        const int k = index - 3 * kSuitSize;
        switch (k) {
            case 0:
            case 1:
            case 2:
            case 3:
                wind(cr, k, area);
                break;
            case 4:
                cjk(cr, "中", 112, area.cx(), area.cy(), kRed, kCjkWeight + 1.2);
                break;
            case 5:
                cjk(cr, "發", 108, area.cx(), area.cy(), kGreen, kCjkWeight + 0.6);
                break;
            case 6:
                whiteDragon(cr, area);
                break;
            case 7:
                plum(cr, area);
                break;
            default:
                spring(cr, area);
                break;
        }
    }
    cairo_restore(cr);
}
