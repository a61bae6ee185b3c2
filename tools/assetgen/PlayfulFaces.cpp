/*
 * Draws cartoon pictures of fruit, animals, weather and treats as vector shapes with cairo. A
 * constant table pairs a name and a disc colour with a painter function, and an index into that
 * table selects the picture. Painting moves the origin to the centre of the target area, scales to
 * fixed design units, lays down the disc and then calls the painter. Painters work around (0, 0)
 * with y growing downwards and share a few small helpers for outlines, eyes, leaves and
 * highlights. The order of calls inside a painter is the layering: what is drawn later covers what
 * came before.
 */
#include "PlayfulFaces.h"

#include "Draw.h"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace {

using draw::Rgb;
using draw::hex;

constexpr double kPi = std::numbers::pi;
// The area's width is divided by this to get the scale, so a smaller value makes every picture
// larger. The coordinates in the painters are tuned to it and don't adapt.
constexpr double kDesignWidth = 110;  // pictures are drawn in a box about 104 x 130 of these units
// Default for ink(). Silhouettes built from several overlapping shapes stroke at twice this width
// and then fill over the inner half, which leaves the same visible thickness.
constexpr double kLine = 2.6;         // cartoon outline width
constexpr double kEdgeShade = 0.5;    // outline is the fill darkened by this much
constexpr double kDiscRadius = 53;    // pastel disc behind each picture
constexpr double kDiscAlpha = 0.55;

// Fill the current path with c and outline it in a darker shade of c.
void ink(cairo_t* cr, Rgb c, double width = kLine) { draw::fillStroke(cr, c, draw::darken(c, kEdgeShade), width); }

// Translucent white highlight. It has to come after the ink() call of the shape it sits on, or the
// opaque fill would cover it.
void shine(cairo_t* cr, double x, double y, double rx, double ry, double alpha = 0.55) {
    cairo_new_path(cr);
    draw::ellipse(cr, x, y, rx, ry);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
}

// All offsets scale with r, so an eye looks the same at any size. The pupil's far edge reaches
// about 0.73 r from the centre and stays within the white; the glint stays within the pupil. For r
// = 8 the pupil has radius 4.4 and is shifted by (1.2, 0.8), which gives a slight sideways glance.
void eye(cairo_t* cr, double x, double y, double r) {
    cairo_new_path(cr);
    draw::circle(cr, x, y, r);
    draw::fillStroke(cr, hex(0xFFFFFF), hex(0x2B2B2B), 1.6);
    // This circle is added without cairo_new_path, so it relies on the path being empty after
    // fillStroke. Otherwise the dark fill would also cover the white of the eye.
    draw::circle(cr, x + r * 0.15, y + r * 0.1, r * 0.55);
    draw::source(cr, hex(0x1E1E1E));
    cairo_fill(cr);
    draw::circle(cr, x + r * 0.35, y - r * 0.15, r * 0.18);
    draw::source(cr, hex(0xFFFFFF));
    cairo_fill(cr);
}

// Strokes an open polyline through the points. It needs at least two: an empty list or a single
// point draws nothing. The colour, line width, cap and join set here stay on the context
// afterwards, so a caller that strokes by itself next must set its own width.
void line(cairo_t* cr, Rgb c, double width, std::initializer_list<draw::Point> pts) {
    cairo_new_path(cr);
    bool first = true;
    for (const draw::Point& p : pts) {
        if (first) {
            cairo_move_to(cr, p.x, p.y);
            first = false;
        } else {
            cairo_line_to(cr, p.x, p.y);
        }
    }
    draw::source(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// The blade is built along the x axis, from its base at the origin to its tip at (len, 0), then
// rotated about the base. With y pointing down, a negative angle lifts the tip. The apple's leaf,
// with length 28 and angle -0.5 at (4, -42), ends near (28.6, -55.4).
void leaf(cairo_t* cr, double x, double y, double len, double angle, Rgb c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.35, len * 0.8, -len * 0.3, len, 0);
    cairo_curve_to(cr, len * 0.8, len * 0.3, len * 0.3, len * 0.35, 0, 0);
    ink(cr, c, 2.0);
    line(cr, draw::darken(c, 0.35), 1.4, {{len * 0.1, 0}, {len * 0.8, 0}});
    cairo_restore(cr);
}

// Angles between 0 and pi lie below the centre because y points down, so this arc curves like a
// smile. The mouth sits entirely under y: for y = 6 and r = 12 the corners are near 13 and the
// lowest point is at 18.
void smile(cairo_t* cr, double x, double y, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0.2 * kPi, 0.8 * kPi);
    draw::source(cr, hex(0x3B2A20));
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// ---- fruit and vegetables ----

void apple(cairo_t* cr) {
    // Stem and leaf go first so that the body, drawn over them, hides their lower ends.
    line(cr, hex(0x6D4C2F), 5, {{0, -30}, {4, -48}});
    leaf(cr, 4, -42, 28, -0.5, hex(0x5DBB3F));
    cairo_new_path(cr);
    // The outline starts at the dip on top, runs down the right side to the notch at the bottom
    // and returns on the left. The left curves mirror the right ones with x negated, so an edit to
    // one side needs the same edit on the other.
    cairo_move_to(cr, 0, -30);
    cairo_curve_to(cr, 24, -46, 52, -30, 46, 6);
    cairo_curve_to(cr, 42, 36, 20, 50, 0, 42);
    cairo_curve_to(cr, -20, 50, -42, 36, -46, 6);
    cairo_curve_to(cr, -52, -30, -24, -46, 0, -30);
    ink(cr, hex(0xE53935));
    shine(cr, -24, -14, 8, 14);
}

void cherries(cairo_t* cr) {
    const Rgb stem = hex(0x4E8A2E);
    cairo_new_path(cr);
    // Both stems are subpaths of one path and meet at (10, -50), where the leaf is attached. Their
    // lower ends lie inside the fruit circles, which are drawn afterwards and cover them.
    cairo_move_to(cr, -22, 18);
    cairo_curve_to(cr, -16, -14, 0, -36, 10, -50);
    cairo_move_to(cr, 24, 24);
    cairo_curve_to(cr, 22, -8, 16, -30, 10, -50);
    draw::source(cr, stem);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    leaf(cr, 10, -50, 30, -0.2, hex(0x66BB6A));
    for (auto [x, y] : {std::pair{-22.0, 30.0}, std::pair{24.0, 36.0}}) {
        cairo_new_path(cr);
        draw::circle(cr, x, y, 21);
        ink(cr, hex(0xC2185B));
        shine(cr, x - 8, y - 8, 5, 7);
    }
}

void banana(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 30, -46);
    cairo_curve_to(cr, 44, -10, 28, 40, -40, 44);
    cairo_curve_to(cr, -44, 40, -42, 34, -36, 30);
    cairo_curve_to(cr, 6, 26, 22, -6, 20, -44);
    cairo_close_path(cr);
    ink(cr, hex(0xFDD835));
    // A darker line along the inside of the curve gives the fruit its ridge. The cap that follows
    // overlaps the narrow upper end and hides its outline.
    line(cr, hex(0xB58900), 2, {{28, -32}, {26, 0}, {10, 24}});
    cairo_new_path(cr);
    draw::roundedRect(cr, 18, -54, 12, 12, 3);
    ink(cr, hex(0x7A5A2A), 2);
}

void grapes(cairo_t* cr) {
    line(cr, hex(0x6D4C2F), 5, {{0, -40}, {4, -54}});
    leaf(cr, 2, -46, 30, -0.3, hex(0x66BB6A));
    // Listed from top to bottom, so lower berries overlap the ones above. Neighbours in a row are
    // 24 apart with radius 13, so they overlap by 2 units and leave no gap between them.
    const std::array<std::array<double, 2>, 10> berries{{{-24, -28}, {0, -30}, {24, -28}, {-12, -8}, {12, -8},
                                                          {-24, 12}, {0, 12}, {24, 12}, {-12, 32}, {12, 32}}};
    for (const auto& b : berries) {
        cairo_new_path(cr);
        draw::circle(cr, b[0], b[1], 13);
        ink(cr, hex(0x8E44AD), 2.2);
        shine(cr, b[0] - 4, b[1] - 5, 3.5, 4.5);
    }
    // The last berry closes the bunch at the bottom. It is drawn apart from the others because it
    // is slightly smaller and gets no highlight.
    cairo_new_path(cr);
    draw::circle(cr, 0, 50, 12);
    ink(cr, hex(0x8E44AD), 2.2);
}

void orange(cairo_t* cr) {
    cairo_new_path(cr);
    draw::circle(cr, 0, 6, 44);
    ink(cr, hex(0xFB8C00));
    // Peel dimples.
    for (int i = 0; i < 9; ++i) {
        const double ang = i * 2.1;
        cairo_new_path(cr);
        draw::circle(cr, 24 * std::cos(ang), 8 + 24 * std::sin(ang), 1.8);
        draw::source(cr, hex(0xE65100));
        cairo_fill(cr);
    }
    leaf(cr, 2, -36, 32, -0.6, hex(0x43A047));
    shine(cr, -20, -12, 9, 12);
}

void strawberry(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 52);
    cairo_curve_to(cr, -30, 36, -48, 6, -42, -18);
    cairo_curve_to(cr, -36, -36, 36, -36, 42, -18);
    cairo_curve_to(cr, 48, 6, 30, 36, 0, 52);
    ink(cr, hex(0xE53935));
    for (int row = 0; row < 4; ++row) {
        for (int col = -2; col <= 2; ++col) {
            // Odd rows shift by half a column so that the seeds are staggered.
            const double x = col * 14 + (row % 2) * 7;
            const double y = -12 + row * 14;
            // The allowed half-width shrinks by 6 per row to follow the taper of the berry. Row 0
            // allows 34 and keeps five seeds; row 3 allows 16 and keeps just the two at x = -7 and
            // x = 7.
            if (std::abs(x) > 34 - row * 6) {
                continue;
            }
            cairo_new_path(cr);
            draw::ellipse(cr, x, y, 2, 3);
            draw::source(cr, hex(0xFFE082));
            cairo_fill(cr);
        }
    }
    cairo_new_path(cr);
    draw::star(cr, 0, -30, 26, 10, 6);
    ink(cr, hex(0x43A047), 2);
    line(cr, hex(0x2E7D32), 4, {{0, -34}, {0, -50}});
}

void pear(cairo_t* cr) {
    line(cr, hex(0x6D4C2F), 5, {{0, -40}, {-4, -56}});
    leaf(cr, -2, -48, 26, -0.5, hex(0x43A047));
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -42);
    cairo_curve_to(cr, 18, -42, 20, -16, 30, 0);
    cairo_curve_to(cr, 46, 22, 36, 52, 0, 52);
    cairo_curve_to(cr, -36, 52, -46, 22, -30, 0);
    cairo_curve_to(cr, -20, -16, -18, -42, 0, -42);
    ink(cr, hex(0xC0CA33));
    shine(cr, -16, 14, 7, 12);
}

void watermelon(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, -52, -12);
    // Going from pi to 0 with decreasing angles passes through pi / 2, which is down, so this
    // gives the lower half disc. cairo_arc with the same angles would continue to 2 pi and give
    // the upper half. Closing the path adds the flat cut edge.
    cairo_arc_negative(cr, 0, -12, 52, kPi, 0);
    cairo_close_path(cr);
    ink(cr, hex(0x2E7D32));
    cairo_new_path(cr);
    cairo_move_to(cr, -44, -12);
    // The rind, the pale band and the flesh are concentric half discs of radius 52, 44 and 40,
    // painted from large to small. Each smaller disc leaves a ring of the one before: 8 units of
    // green, then 4 of pale.
    cairo_arc_negative(cr, 0, -12, 44, kPi, 0);
    cairo_close_path(cr);
    draw::source(cr, hex(0xDCEDC8));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, -40, -12);
    cairo_arc_negative(cr, 0, -12, 40, kPi, 0);
    cairo_close_path(cr);
    draw::source(cr, hex(0xEF5350));
    cairo_fill(cr);
    for (auto [x, y] : {std::pair{-20.0, 0.0}, std::pair{0.0, 8.0}, std::pair{20.0, 0.0}, std::pair{-8.0, 16.0},
                        std::pair{10.0, 18.0}}) {
        cairo_new_path(cr);
        draw::ellipse(cr, x, y, 2.6, 4.2);
        draw::source(cr, hex(0x212121));
        cairo_fill(cr);
    }
}

void carrot(cairo_t* cr) {
    for (double a : {-0.5, 0.0, 0.5}) {
        // The angle -pi / 2 points straight up, and the offsets fan the leaves out by about 29
        // degrees to either side. Their shared base at y = -30 disappears under the root, which is
        // drawn next.
        leaf(cr, 0, -30, 30, -kPi / 2 + a, hex(0x43A047));
    }
    cairo_new_path(cr);
    cairo_move_to(cr, -20, -30);
    cairo_curve_to(cr, -10, -36, 10, -36, 20, -30);
    cairo_curve_to(cr, 20, 0, 6, 40, 0, 54);
    cairo_curve_to(cr, -6, 40, -20, 0, -20, -30);
    ink(cr, hex(0xFB8C00));
    for (double y : {-14.0, 4.0, 22.0}) {
        // The left end follows the narrowing root: it starts at x = -13.4 for y = -14 and at x =
        // -9.8 for y = 22.
        line(cr, hex(0xE65100), 2, {{-12 + y * 0.1, y}, {-2, y + 2}});
    }
}

// ---- animals ----

void cat(cairo_t* cr) {
    const Rgb fur = hex(0xFFA94D);
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        // The right ear lists its points in a different order so that both ears run the same way
        // round after mirroring; plain negation of x would reverse the winding. The ears precede
        // the head, which covers their inner corners.
        draw::roundedPolygon(cr, side < 0 ? std::vector<draw::Point>{{-40, -44}, {-12, -26}, {-44, -10}}
                                          : std::vector<draw::Point>{{40, -44}, {44, -10}, {12, -26}},
                             3);
        ink(cr, fur);
    }
    cairo_new_path(cr);
    draw::ellipse(cr, 0, 4, 48, 40);
    ink(cr, fur);
    line(cr, hex(0xE07B1A), 4, {{-8, -34}, {-6, -22}});
    line(cr, hex(0xE07B1A), 4, {{8, -34}, {6, -22}});
    eye(cr, -18, -2, 8);
    eye(cr, 18, -2, 8);
    cairo_new_path(cr);
    draw::polygon(cr, {{-6, 12}, {6, 12}, {0, 18}});
    draw::source(cr, hex(0xE91E63));
    cairo_fill(cr);
    // Two small arcs side by side, nearly touching under the nose, form the muzzle.
    smile(cr, -5, 18, 5);
    smile(cr, 5, 18, 5);
    for (int side : {-1, 1}) {
        line(cr, hex(0x6D4C41), 1.6, {{side * 22.0, 16}, {side * 50.0, 10}});
        line(cr, hex(0x6D4C41), 1.6, {{side * 22.0, 21}, {side * 50.0, 24}});
    }
}

void fish(cairo_t* cr) {
    cairo_new_path(cr);
    // The tail's front corner at x = 30 lies inside the body, which reaches x = 38 and is drawn
    // over it, so the two join without a visible seam.
    draw::polygon(cr, {{30, 0}, {54, -24}, {54, 24}});
    ink(cr, hex(0x1E88E5));
    cairo_new_path(cr);
    cairo_move_to(cr, -50, 0);
    cairo_curve_to(cr, -30, -36, 20, -36, 38, 0);
    cairo_curve_to(cr, 20, 36, -30, 36, -50, 0);
    ink(cr, hex(0x42A5F5));
    cairo_new_path(cr);
    // The path is left open. A fill closes it implicitly, but the stroke doesn't follow that
    // closing edge, so the fin has no outline where it meets the body.
    cairo_move_to(cr, -8, -22);
    cairo_curve_to(cr, 0, -40, 16, -38, 20, -22);
    ink(cr, hex(0x1E88E5), 2);
    for (double x : {0.0, 12.0}) {
        cairo_new_path(cr);
        cairo_arc(cr, x, 0, 10, -0.45 * kPi, 0.45 * kPi);
        draw::source(cr, hex(0x1565C0));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    eye(cr, -30, -6, 7);
    // Bubbles.
    for (auto [x, y, r] : {std::array{-40.0, -44.0, 5.0}, std::array{-30.0, -56.0, 3.5}}) {
        cairo_new_path(cr);
        draw::circle(cr, x, y, r);
        draw::source(cr, hex(0x64B5F6));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

void chick(cairo_t* cr) {
    cairo_new_path(cr);
    draw::ellipse(cr, 0, 14, 40, 36);
    ink(cr, hex(0xFFD54F));
    cairo_new_path(cr);
    draw::circle(cr, 0, -26, 24);
    ink(cr, hex(0xFFD54F));
    cairo_new_path(cr);
    // Another open path: the wing is outlined on its outer side and blends into the body along the
    // edge from (-30, 30) back to (-24, 8).
    cairo_move_to(cr, -24, 8);
    cairo_curve_to(cr, -44, 0, -46, 24, -30, 30);
    ink(cr, hex(0xFFCA28), 2);
    cairo_new_path(cr);
    draw::polygon(cr, {{-6, -22}, {6, -22}, {0, -12}});
    ink(cr, hex(0xFF8F00), 2);
    eye(cr, -9, -32, 5);
    eye(cr, 9, -32, 5);
    line(cr, hex(0xFF8F00), 3.5, {{-10, 48}, {-10, 58}});
    line(cr, hex(0xFF8F00), 3.5, {{10, 48}, {10, 58}});
    line(cr, hex(0xF9A825), 3, {{0, -50}, {-4, -58}});
    line(cr, hex(0xF9A825), 3, {{0, -50}, {5, -59}});
}

void bee(cairo_t* cr) {
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        draw::ellipse(cr, side * 18, -30, 18, 24);
        // The wings are slightly see-through, so they set their own colour rather than use ink().
        // cairo_fill_preserve keeps the ellipse for the outline stroke. They precede the body,
        // which hides their lower ends.
        cairo_set_source_rgba(cr, 0.85, 0.95, 1.0, 0.9);
        cairo_fill_preserve(cr);
        draw::source(cr, hex(0x5C7C99));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    draw::ellipse(cr, 0, 10, 40, 30);
    ink(cr, hex(0xFFCA28));
    // The stripes are plain tall rectangles, cut to the body's shape by using the same ellipse as
    // a clip. A clip can only be narrowed, so the save and restore pair is what lifts it again;
    // without it the head, antennae and sting would be cut off too.
    cairo_save(cr);
    draw::ellipse(cr, 0, 10, 40, 30);
    cairo_clip(cr);
    for (double x : {-14.0, 8.0, 30.0}) {
        cairo_rectangle(cr, x, -30, 10, 80);
    }
    draw::source(cr, hex(0x2B2B2B));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    draw::circle(cr, -34, 4, 16);
    ink(cr, hex(0x3A3A3A));
    eye(cr, -38, 0, 5);
    line(cr, hex(0x2B2B2B), 2.4, {{-38, -12}, {-46, -26}});
    line(cr, hex(0x2B2B2B), 2.4, {{-30, -12}, {-28, -28}});
    cairo_new_path(cr);
    draw::polygon(cr, {{40, 6}, {52, 10}, {40, 14}});
    draw::source(cr, hex(0x2B2B2B));
    cairo_fill(cr);
}

void ladybug(cairo_t* cr) {
    cairo_new_path(cr);
    draw::circle(cr, 0, -34, 16);
    ink(cr, hex(0x2B2B2B));
    line(cr, hex(0x2B2B2B), 2.4, {{-6, -46}, {-14, -58}});
    line(cr, hex(0x2B2B2B), 2.4, {{6, -46}, {14, -58}});
    cairo_new_path(cr);
    draw::circle(cr, 0, 10, 44);
    ink(cr, hex(0xE53935));
    // The wing seam ends one unit inside the shell, which spans y = -34 to 54.
    line(cr, hex(0x2B2B2B), 3, {{0, -33}, {0, 53}});
    for (auto [x, y, r] : {std::array{-20.0, -8.0, 8.0}, std::array{20.0, -8.0, 8.0}, std::array{-24.0, 22.0, 7.0},
                           std::array{24.0, 22.0, 7.0}, std::array{-10.0, 40.0, 5.0}, std::array{10.0, 40.0, 5.0}}) {
        cairo_new_path(cr);
        draw::circle(cr, x, y, r);
        draw::source(cr, hex(0x2B2B2B));
        cairo_fill(cr);
    }
    // Drawn after the spots and at a lower alpha, because it partly overlaps the upper left spot,
    // which should still show through.
    shine(cr, -26, -12, 5, 8, 0.4);
}

void frog(cairo_t* cr) {
    const Rgb skin = hex(0x66BB6A);
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        // Each bump and its eye are finished before the face is drawn. At x = 22 the top of the
        // face is near y = -22 while the eye reaches down to -19, so the face covers the eye's
        // lower rim and makes it look set in.
        draw::circle(cr, side * 22, -28, 16);
        ink(cr, skin);
        eye(cr, side * 22, -28, 9);
    }
    cairo_new_path(cr);
    draw::ellipse(cr, 0, 10, 50, 36);
    ink(cr, skin);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 8, 26, 0.15 * kPi, 0.85 * kPi);
    draw::source(cr, hex(0x1B5E20));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        draw::ellipse(cr, side * 32, 20, 7, 5);
        draw::source(cr, hex(0xF48FB1), 0.8);
        cairo_fill(cr);
    }
}

void pig(cairo_t* cr) {
    const Rgb skin = hex(0xF8A5C2);
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        // Same scheme as the cat's ears: one point list per side with matching winding, later
        // overlapped by the head.
        draw::roundedPolygon(cr, side < 0 ? std::vector<draw::Point>{{-42, -44}, {-16, -32}, {-40, -16}}
                                          : std::vector<draw::Point>{{42, -44}, {40, -16}, {16, -32}},
                             3);
        ink(cr, skin);
    }
    cairo_new_path(cr);
    draw::circle(cr, 0, 4, 44);
    ink(cr, skin);
    cairo_new_path(cr);
    draw::ellipse(cr, 0, 16, 20, 14);
    ink(cr, hex(0xF06292));
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        draw::ellipse(cr, side * 7, 16, 3.5, 5);
        draw::source(cr, hex(0x880E4F));
        cairo_fill(cr);
    }
    eye(cr, -17, -12, 6);
    eye(cr, 17, -12, 6);
}

void owl(cairo_t* cr) {
    const Rgb body = hex(0x8D6E63);
    cairo_new_path(cr);
    // The ear tufts belong to the body's outline: the corners at (-40, -40) and (40, -40) rise
    // above the straight brow between them.
    cairo_move_to(cr, -40, -40);
    cairo_line_to(cr, -20, -32);
    cairo_line_to(cr, 20, -32);
    cairo_line_to(cr, 40, -40);
    cairo_curve_to(cr, 52, 0, 44, 52, 0, 54);
    cairo_curve_to(cr, -44, 52, -52, 0, -40, -40);
    ink(cr, body);
    cairo_new_path(cr);
    draw::ellipse(cr, 0, 26, 24, 24);
    draw::source(cr, hex(0xD7CCC8));
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        // The middle feather mark sits 10 units lower than its neighbours. The marks reuse the
        // body colour so that they read as plumage on the pale chest.
        cairo_arc(cr, -10 + i * 10, 18 + (i % 2) * 10, 5, 0.1 * kPi, 0.9 * kPi);
        draw::source(cr, hex(0x8D6E63));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        draw::circle(cr, side * 17, -12, 15);
        // fillStroke is used directly because this rim is a fixed brown, where ink() would derive
        // the outline from the pale fill.
        draw::fillStroke(cr, hex(0xFFF3E0), hex(0x5D4037), 2);
        eye(cr, side * 17, -12, 9);
    }
    cairo_new_path(cr);
    draw::polygon(cr, {{-6, 0}, {6, 0}, {0, 12}});
    ink(cr, hex(0xFFB300), 2);
}

void penguin(cairo_t* cr) {
    cairo_new_path(cr);
    draw::ellipse(cr, 0, 4, 40, 52);
    ink(cr, hex(0x37474F));
    cairo_new_path(cr);
    draw::ellipse(cr, 0, 14, 28, 40);
    draw::source(cr, hex(0xFFFFFF));
    cairo_fill(cr);
    cairo_new_path(cr);
    // A cap in the body colour is laid over the top of the white belly and brings the white down
    // from y = -26 to about -18 in the middle. The eyes and beak must follow it, or it would cover
    // them.
    cairo_move_to(cr, -26, -24);
    cairo_curve_to(cr, -14, -40, 14, -40, 26, -24);
    cairo_curve_to(cr, 12, -16, -12, -16, -26, -24);
    draw::source(cr, hex(0x37474F));
    cairo_fill(cr);
    eye(cr, -11, -20, 6);
    eye(cr, 11, -20, 6);
    cairo_new_path(cr);
    draw::polygon(cr, {{-7, -10}, {7, -10}, {0, 0}});
    ink(cr, hex(0xFFA000), 2);
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        draw::ellipse(cr, side * 12, 56, 12, 5);
        ink(cr, hex(0xFFA000), 2);
    }
}

// ---- nature ----

void sun(cairo_t* cr) {
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        cairo_new_path(cr);
        // Twelve rays, 30 degrees apart. Each base corner lies on the radius 36 of the face disc,
        // so the disc drawn afterwards hides the base edges and just the spikes remain visible.
        draw::polygon(cr, {{std::cos(a - 0.16) * 36, std::sin(a - 0.16) * 36},
                           {std::cos(a) * 54, std::sin(a) * 54},
                           {std::cos(a + 0.16) * 36, std::sin(a + 0.16) * 36}});
        ink(cr, hex(0xFFB300), 2);
    }
    cairo_new_path(cr);
    draw::circle(cr, 0, 0, 36);
    ink(cr, hex(0xFFD54F));
    eye(cr, -12, -6, 5);
    eye(cr, 12, -6, 5);
    smile(cr, 0, 6, 12);
}

void moon(cairo_t* cr) {
    // A crescent: the part of the big disc outside a smaller disc shifted up and right.
    constexpr double rA = 50;
    constexpr double rB = 40;
    constexpr double bx = 24;
    constexpr double by = -16;
    // The law of cosines gives the two points where the circles cross. alongA and alongB are the
    // half-angles to those points, seen from each centre and measured from the line joining them.
    // Here d is about 28.8, alongA about 0.93 and alongB about 1.60 radians. The circles must
    // really cross, so d has to stay between rA - rB = 10 and rA + rB = 90; otherwise acos gets an
    // argument outside -1 to 1 and returns NaN.
    const double d = std::hypot(bx, by);
    const double toward = std::atan2(by, bx);
    const double alongA = std::acos((rA * rA - rB * rB + d * d) / (2 * d * rA));
    const double alongB = std::acos((rB * rB - rA * rA + d * d) / (2 * d * rB));
    cairo_new_path(cr);
    // The long way round the big disc, about 254 degrees, from one crossing point to the other on
    // the side away from the small disc.
    cairo_arc(cr, 0, 0, rA, toward + alongA, toward - alongA + 2 * kPi);
    // Returns to the start along the small disc. The direction toward + kPi points back at the big
    // disc's centre, so running backwards through it traces the part inside the big disc and makes
    // the hollow edge.
    cairo_arc_negative(cr, bx, by, rB, toward + kPi + alongB, toward + kPi - alongB);
    cairo_close_path(cr);
    ink(cr, hex(0xFFE082));
    for (auto [x, y, r] : {std::array{36.0, 30.0, 9.0}, std::array{46.0, 2.0, 5.5}}) {
        cairo_new_path(cr);
        draw::star(cr, x, y, r, r * 0.42, 4);
        ink(cr, hex(0xFFCA28), 1.6);
    }
    // The face sits left of centre, in the thick part of the crescent; at the origin it would fall
    // into the hollow.
    eye(cr, -30, -4, 4.5);
    smile(cr, -30, 8, 7);
}

void starFace(cairo_t* cr) {
    cairo_new_path(cr);
    draw::star(cr, 0, 6, 56, 26, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    ink(cr, hex(0xFFC107), 3);
    eye(cr, -10, 2, 5);
    eye(cr, 10, 2, 5);
    smile(cr, 0, 10, 8);
}

void raincloud(cairo_t* cr) {
    for (auto [x, y] : {std::pair{-22.0, 38.0}, std::pair{0.0, 48.0}, std::pair{22.0, 38.0}}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, y - 12);
        // Each drop is pointed at the top, where the two curves meet, and round at the bottom,
        // where both share a level tangent.
        cairo_curve_to(cr, x + 8, y, x + 6, y + 8, x, y + 8);
        cairo_curve_to(cr, x - 6, y + 8, x - 8, y, x, y - 12);
        ink(cr, hex(0x29B6F6), 1.8);
    }
    cairo_new_path(cr);
    draw::circle(cr, -24, 0, 20);
    draw::circle(cr, 2, -14, 26);
    draw::circle(cr, 28, 0, 20);
    draw::roundedRect(cr, -44, -4, 92, 24, 12);
    // The circles and the bar form one path that is stroked first and filled second. The fill
    // covers the outlines lying inside the cloud and the inner half of the outer one, so a single
    // contour of kLine remains around the whole shape. ink() would stroke last and show every
    // overlap.
    draw::source(cr, hex(0x78909C));
    cairo_set_line_width(cr, 2 * kLine);
    cairo_stroke_preserve(cr);
    draw::source(cr, hex(0xECEFF1));
    cairo_fill(cr);
}

void rainbow(cairo_t* cr) {
    const std::array<Rgb, 6> bands{hex(0xE53935), hex(0xFB8C00), hex(0xFDD835), hex(0x43A047), hex(0x1E88E5),
                                   hex(0x8E24AA)};
    for (std::size_t i = 0; i < bands.size(); ++i) {
        cairo_new_path(cr);
        // From pi to 2 pi the arc runs over the top. The radii go 52, 45, 38, 31, 24, 17; a step
        // of 7 against a stroke of 7.5 makes neighbouring bands overlap by half a unit, so no
        // background shows between them.
        cairo_arc(cr, 0, 24, 52 - i * 7.0, kPi, 2 * kPi);
        draw::source(cr, bands[i]);
        cairo_set_line_width(cr, 7.5);
        cairo_stroke(cr);
    }
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        // The puffs hide the ends of the bands at y = 24. Here the stroke follows the fill, unlike
        // in the rain cloud, so the outline of each circle stays visible within the group.
        draw::circle(cr, side * 40, 26, 12);
        draw::circle(cr, side * 26, 30, 10);
        draw::circle(cr, side * 52, 32, 9);
        draw::source(cr, hex(0xFFFFFF));
        cairo_fill_preserve(cr);
        draw::source(cr, hex(0x90A4AE));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
}

void tulip(cairo_t* cr) {
    // The stem's top at y = -8 ends up under the bloom, which reaches down to y = 0 and is drawn
    // last. The two leaves lean to opposite sides: -0.9 points up and right, -2.3 up and left.
    line(cr, hex(0x388E3C), 5, {{0, -8}, {0, 56}});
    leaf(cr, 0, 44, 36, -0.9, hex(0x66BB6A));
    leaf(cr, 0, 40, 32, -2.3, hex(0x66BB6A));
    cairo_new_path(cr);
    cairo_move_to(cr, -28, -44);
    cairo_line_to(cr, -14, -30);
    cairo_line_to(cr, 0, -50);
    cairo_line_to(cr, 14, -30);
    cairo_line_to(cr, 28, -44);
    cairo_curve_to(cr, 34, -10, 20, 0, 0, 0);
    cairo_curve_to(cr, -20, 0, -34, -10, -28, -44);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    ink(cr, hex(0xEC407A));
    shine(cr, -14, -18, 4, 8, 0.45);
}

void mapleLeaf(cairo_t* cr) {
    line(cr, hex(0x8D6E63), 4, {{0, 20}, {6, 56}});
    cairo_new_path(cr);
    // Distances from the centre to the outline's corners, starting at the top and going clockwise.
    // Even entries are lobe tips and odd entries the notches between them, so the count must stay
    // even to keep them alternating.
    const std::array<double, 22> r{52, 30, 40, 22, 46, 26, 34, 18, 20, 18, 20, 18, 20, 18, 34, 26, 46, 22, 40, 30, 52, 30};
    for (std::size_t i = 0; i < r.size(); ++i) {
        // The corners are 360 / 22, about 16.4, degrees apart. For i = 1 with radius 30 this gives
        // a point near (8.5, -23.3), after the slight vertical squash and the shift of 4
        // downwards.
        const double a = -kPi / 2 + (i - 0.0) * 2 * kPi / r.size();
        const double x = std::cos(a) * r[i];
        const double y = std::sin(a) * r[i] * 0.95 + 4;
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    ink(cr, hex(0xF4511E));
    line(cr, hex(0xBF360C), 2, {{0, 24}, {0, -40}});
    line(cr, hex(0xBF360C), 2, {{0, 10}, {-30, -16}});
    line(cr, hex(0xBF360C), 2, {{0, 10}, {30, -16}});
}

void mushroom(cairo_t* cr) {
    cairo_new_path(cr);
    // The stalk comes first; the lower edge of the cap sags to about y = 12 in the middle and
    // hides its top.
    cairo_move_to(cr, -16, 0);
    cairo_curve_to(cr, -20, 30, -18, 48, 0, 50);
    cairo_curve_to(cr, 18, 48, 20, 30, 16, 0);
    cairo_close_path(cr);
    ink(cr, hex(0xFFF3E0));
    cairo_new_path(cr);
    cairo_move_to(cr, -52, 6);
    cairo_curve_to(cr, -52, -50, 52, -50, 52, 6);
    cairo_curve_to(cr, 30, 14, -30, 14, -52, 6);
    ink(cr, hex(0xE53935));
    for (auto [x, y, r] : {std::array{-24.0, -14.0, 8.0}, std::array{8.0, -26.0, 9.0}, std::array{30.0, -6.0, 6.0},
                           std::array{-2.0, -2.0, 5.0}}) {
        cairo_new_path(cr);
        draw::circle(cr, x, y, r);
        draw::source(cr, hex(0xFFFFFF));
        cairo_fill(cr);
    }
}

void tree(cairo_t* cr) {
    cairo_new_path(cr);
    draw::roundedRect(cr, -9, 20, 18, 36, 4);
    ink(cr, hex(0x8D6E63));
    cairo_new_path(cr);
    draw::circle(cr, 0, -22, 32);
    draw::circle(cr, -24, 4, 24);
    draw::circle(cr, 24, 4, 24);
    // Stroke first, fill second, as for the rain cloud, so the three circles merge into one crown.
    // The crown also overlaps the top of the trunk.
    draw::source(cr, hex(0x2E7D32));
    cairo_set_line_width(cr, 2 * kLine);
    cairo_stroke_preserve(cr);
    draw::source(cr, hex(0x4CAF50));
    cairo_fill(cr);
    for (auto [x, y] : {std::pair{-14.0, -24.0}, std::pair{14.0, -8.0}, std::pair{-22.0, 10.0}, std::pair{20.0, 18.0}}) {
        cairo_new_path(cr);
        draw::circle(cr, x, y, 5);
        ink(cr, hex(0xE53935), 1.6);
    }
}

void snowflake(cairo_t* cr) {
    const Rgb ice = hex(0x4FC3F7);
    for (int i = 0; i < 6; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i * kPi / 3);
        // Two passes per arm: a wide dark one and a narrower light one on top, which leaves a rim
        // of 2 units on both sides. The width itself selects the colour, so changed widths must
        // stay on either side of 6.
        for (double w : {9.0, 5.0}) {
            const Rgb c = w > 6 ? draw::darken(ice, 0.35) : ice;
            line(cr, c, w, {{0, 0}, {0, -52}});
            line(cr, c, w, {{0, -30}, {-14, -44}});
            line(cr, c, w, {{0, -30}, {14, -44}});
            line(cr, c, w, {{0, -14}, {-10, -24}});
            line(cr, c, w, {{0, -14}, {10, -24}});
        }
        cairo_restore(cr);
    }
    // The hub comes last because each arm's dark pass runs over the arms before it near the
    // centre. The disc hides that crossing.
    cairo_new_path(cr);
    draw::circle(cr, 0, 0, 9);
    ink(cr, hex(0xB3E5FC), 2);
}

// ---- treats and things ----

void heartFace(cairo_t* cr) {
    cairo_new_path(cr);
    draw::heart(cr, 0, 4, 100);
    ink(cr, hex(0xF0467A), 3);
    shine(cr, -24, -16, 8, 12);
}

void balloon(cairo_t* cr) {
    cairo_new_path(cr);
    // The string begins at y = 30, under the knot that is drawn later between y = 26 and 32, so it
    // appears to hang from it.
    cairo_move_to(cr, 0, 30);
    cairo_curve_to(cr, -10, 40, 10, 46, -2, 58);
    draw::source(cr, hex(0x607D8B));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_new_path(cr);
    draw::ellipse(cr, 0, -16, 36, 44);
    ink(cr, hex(0x29B6F6));
    cairo_new_path(cr);
    draw::polygon(cr, {{-6, 32}, {6, 32}, {0, 26}});
    ink(cr, hex(0x29B6F6), 2);
    shine(cr, -14, -30, 7, 13);
}

void umbrella(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -4);
    cairo_line_to(cr, 0, 40);
    cairo_arc_negative(cr, -9, 40, 9, 0, kPi);
    draw::source(cr, hex(0x5D4037));
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, -54, 0);
    cairo_curve_to(cr, -54, -56, 54, -56, 54, 0);
    // Four scallops of width 27 run from right to left along the lower edge. For i = 0 the curve
    // ends at x = 27 and its middle is 40.5; for i = 3 it ends at -54, the point where the canopy
    // started, which closes the outline. Changing the count means changing the 27 as well.
    for (int i = 0; i < 4; ++i) {
        const double x1 = 54 - (i + 1) * 27.0;
        const double xm = 54 - (i + 0.5) * 27.0;
        cairo_curve_to(cr, xm + 6, -12, xm - 6, -12, x1, 0);
    }
    ink(cr, hex(0x9C27B0));
    line(cr, hex(0x6A1B9A), 2, {{0, -40}, {0, -6}});
    // The ribs start just above the corners between scallops, at x = -27, 0 and 27, and lean
    // together towards the top.
    line(cr, hex(0x6A1B9A), 2, {{-27, -4}, {-8, -38}});
    line(cr, hex(0x6A1B9A), 2, {{27, -4}, {8, -38}});
    line(cr, hex(0x5D4037), 4, {{0, -42}, {0, -50}});
}

void gift(cairo_t* cr) {
    cairo_new_path(cr);
    draw::roundedRect(cr, -40, -10, 80, 60, 5);
    ink(cr, hex(0x26A69A));
    cairo_new_path(cr);
    draw::roundedRect(cr, -46, -26, 92, 20, 5);
    ink(cr, hex(0x4DB6AC));
    cairo_new_path(cr);
    // The ribbon runs from the lid's top at y = -26 to the box's bottom at y = 50, so it must
    // follow both to cross their outlines.
    cairo_rectangle(cr, -8, -26, 16, 76);
    draw::source(cr, hex(0xFFCA28));
    cairo_fill(cr);
    for (int side : {-1, 1}) {
        // Both bow loops start and end at (0, -26), where the ribbon meets the lid's edge; side
        // mirrors the shape.
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -26);
        cairo_curve_to(cr, side * 10, -56, side * 40, -50, side * 30, -34);
        cairo_curve_to(cr, side * 24, -26, side * 10, -26, 0, -26);
        ink(cr, hex(0xFFCA28), 2.2);
    }
}

void iceCream(cairo_t* cr) {
    cairo_new_path(cr);
    draw::polygon(cr, {{-30, 4}, {30, 4}, {0, 60}});
    ink(cr, hex(0xE0A458));
    // The waffle lines run beyond the cone on purpose and are trimmed by a clip of the same
    // triangle. line() resets the path but not the clip, so it can be called freely here. The clip
    // must be lifted before the scoops are drawn.
    cairo_save(cr);
    draw::polygon(cr, {{-30, 4}, {30, 4}, {0, 60}});
    cairo_clip(cr);
    for (int i = -3; i <= 3; ++i) {
        line(cr, hex(0xB87333), 1.8, {{i * 14.0 - 30, 4}, {i * 14.0 + 30, 64}});
        line(cr, hex(0xB87333), 1.8, {{i * 14.0 + 30, 4}, {i * 14.0 - 30, 64}});
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    draw::circle(cr, -14, -14, 22);
    draw::circle(cr, 14, -14, 22);
    draw::circle(cr, 0, -32, 22);
    // The scoops are merged into one silhouette by stroking before filling. They reach down to y =
    // 8 and so cover the cone's upper edge at y = 4.
    draw::source(cr, hex(0xD81B60));
    cairo_set_line_width(cr, 2 * kLine);
    cairo_stroke_preserve(cr);
    draw::source(cr, hex(0xF8BBD0));
    cairo_fill(cr);
    cairo_new_path(cr);
    draw::circle(cr, 0, -56, 8);
    ink(cr, hex(0xE53935), 2);
}

void cupcake(cairo_t* cr) {
    cairo_new_path(cr);
    draw::polygon(cr, {{-36, 6}, {36, 6}, {26, 52}, {-26, 52}});
    ink(cr, hex(0x7E57C2));
    for (int i = -2; i <= 2; ++i) {
        // The pleats follow the taper of the wrapper: the outermost run from x = 24 at the top to
        // x = 18 at the bottom, inside half-widths of 36 and 26.
        line(cr, hex(0x5E35B1), 2, {{i * 12.0, 10}, {i * 9.0, 48}});
    }
    cairo_new_path(cr);
    cairo_move_to(cr, -42, 8);
    cairo_curve_to(cr, -50, -12, -30, -24, -20, -22);
    cairo_curve_to(cr, -16, -44, 16, -44, 20, -22);
    cairo_curve_to(cr, 30, -24, 50, -12, 42, 8);
    cairo_close_path(cr);
    ink(cr, hex(0xFFF8E1));
    for (auto [x, y, c] : {std::tuple{-20.0, -8.0, 0xE53935u}, std::tuple{8.0, -20.0, 0x1E88E5u},
                           std::tuple{22.0, -4.0, 0x43A047u}, std::tuple{-4.0, 0.0, 0xFDD835u}}) {
        line(cr, hex(c), 3.5, {{x - 3, y}, {x + 3, y - 2}});
    }
    cairo_new_path(cr);
    draw::circle(cr, 0, -40, 9);
    ink(cr, hex(0xE53935), 2);
}

void candy(cairo_t* cr) {
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        draw::polygon(cr, {{side * 24.0, 0}, {side * 54.0, -22}, {side * 48.0, 0}, {side * 54.0, 22}});
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        ink(cr, hex(0xFF7043), 2.2);
    }
    cairo_new_path(cr);
    draw::circle(cr, 0, 0, 28);
    ink(cr, hex(0xFF7043));
    cairo_save(cr);
    // The clip radius is 26, not 28, so the stripes stop short of the outline, whose inner edge is
    // at about 26.7. With the full radius they would paint over it.
    draw::circle(cr, 0, 0, 26);
    cairo_clip(cr);
    for (int i = -3; i <= 3; ++i) {
        line(cr, hex(0xFFF3E0), 6, {{i * 16.0 - 20, 30}, {i * 16.0 + 20, -30}});
    }
    cairo_restore(cr);
}

void rocket(cairo_t* cr) {
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        // The fins' inner edges at x = 16 lie under the hull, which is wider there and is drawn
        // later.
        draw::polygon(cr, {{side * 16.0, 8}, {side * 34.0, 36}, {side * 16.0, 32}});
        ink(cr, hex(0xE53935), 2.2);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 8, 44);
    cairo_line_to(cr, 0, 62);
    cairo_line_to(cr, -8, 44);
    ink(cr, hex(0xFFB300), 2);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -58);
    cairo_curve_to(cr, 26, -40, 22, 10, 16, 40);
    cairo_line_to(cr, -16, 40);
    cairo_curve_to(cr, -22, 10, -26, -40, 0, -58);
    ink(cr, hex(0xECEFF1));
    cairo_new_path(cr);
    draw::circle(cr, 0, -14, 10);
    // The window frame needs a grey-blue that isn't a darker shade of the glass, so this bypasses
    // ink().
    draw::fillStroke(cr, hex(0x4FC3F7), hex(0x455A64), 3);
    cairo_new_path(cr);
    cairo_move_to(cr, -13, -44);
    cairo_curve_to(cr, -6, -52, 6, -52, 13, -44);
    cairo_curve_to(cr, 6, -56, -6, -56, -13, -44);
    draw::source(cr, hex(0xE53935));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// One row of the table. The painter receives a context already centred and scaled to design units,
// with the disc drawn.
struct Picture {
    const char* name;
    std::uint32_t disc;  // pastel behind the picture
    void (*paint)(cairo_t*);
};

// A row's position is the index that callers use, so inserting or moving rows changes which
// picture an index means. The size must match the rows: too many fail to compile, while too few
// leave trailing entries with a null name and a null painter. The name is independent of the
// function, as with "star" and starFace.
const std::array<Picture, 36> kPictures{{
    {"apple", 0xDFF3D8, apple},          {"cherries", 0xFFE9C7, cherries},
    {"banana", 0xD7E9FB, banana},        {"grapes", 0xE3F2D6, grapes},
    {"orange", 0xD8EEF6, orange},        {"strawberry", 0xFCE4EC, strawberry},
    {"pear", 0xFFF1D6, pear},            {"watermelon", 0xFFE3E0, watermelon},
    {"carrot", 0xE8F5E9, carrot},        {"cat", 0xE3ECFA, cat},
    {"fish", 0xFFF3CD, fish},            {"chick", 0xDDEFFD, chick},
    {"bee", 0xE6F4E0, bee},              {"ladybug", 0xE2F1E4, ladybug},
    {"frog", 0xFFF0D4, frog},            {"pig", 0xE0F2F1, pig},
    {"owl", 0xF3E5D0, owl},              {"penguin", 0xDCEFFB, penguin},
    {"sun", 0xFFF6D8, sun},              {"moon", 0xDCE1F5, moon},
    {"star", 0xECE4F7, starFace},        {"raincloud", 0xDFF1FB, raincloud},
    {"rainbow", 0xEAF6FF, rainbow},      {"tulip", 0xE7F5E2, tulip},
    {"leaf", 0xFFF1E0, mapleLeaf},       {"mushroom", 0xEEF6E4, mushroom},
    {"tree", 0xE8F1FB, tree},            {"snowflake", 0xE6F2FA, snowflake},
    {"heart", 0xFDE5EE, heartFace},      {"balloon", 0xFFF1D9, balloon},
    {"umbrella", 0xF1E6F8, umbrella},    {"gift", 0xFFF0F0, gift},
    {"ice_cream", 0xE9F6EE, iceCream},   {"cupcake", 0xFFF5DD, cupcake},
    {"candy", 0xE1F4F8, candy},          {"rocket", 0xE3E8F8, rocket},
}};

}  // namespace

int PlayfulFaces::count() const { return static_cast<int>(kPictures.size()); }

// The index isn't checked; it must lie between 0 and count() - 1, and the same holds for paint().
std::string PlayfulFaces::name(int index) const { return kPictures[index].name; }

void PlayfulFaces::paint(cairo_t* cr, int index, const FaceArea& a) const {
    const Picture& pic = kPictures[index];
    // The width alone sets the scale, the same for both axes, so the height of the area has no
    // influence. A width of 220 gives s = 2: a point 58 units above the centre lands 116 above it,
    // and a 2.6 outline becomes 5.2 wide.
    const double s = a.w / kDesignWidth;
    cairo_save(cr);
    cairo_translate(cr, a.cx(), a.cy());
    cairo_scale(cr, s, s);
    cairo_new_path(cr);
    // The radius comes to 54.06 of the 55 units available on each side, so the disc nearly fills
    // the width of the area.
    draw::circle(cr, 0, 0, kDiscRadius * 1.02);
    // The two parts of the alpha add up to 1.0, which makes the disc opaque.
    draw::source(cr, hex(pic.disc), kDiscAlpha + 0.45);
    cairo_fill(cr);
    // ink() doesn't choose a join or cap, so its outlines take these unless the painter changes
    // them. They are set after cairo_save, so the final restore undoes them together with the
    // transform and whatever line state the painter leaves behind.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    pic.paint(cr);
    cairo_restore(cr);
}
