/*
 * Implements the drawing helpers on top of cairo and Pango. Shape functions append closed subpaths
 * to the current path and leave painting to the caller, so several shapes can share one fill. The
 * source and gradient functions set the paint, while softShadow, fillStroke and text paint at once
 * and use up the path. Text is laid out by Pango, measured by its ink box and turned into a path,
 * so it can be centred, outlined and scaled like a shape.
 */
#include "Draw.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace draw {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr int kShadowRings = 8;
}  // namespace

const Font kSans{"DejaVu Sans", 40, false};
const Font kSansBold{"DejaVu Sans", 40, true};
const Font kCjk{"WenQuanYi Micro Hei", 40, false};

// Reads 0xRRGGBB and ignores higher bits; 0xEE becomes 238 / 255 = 0.933.
Rgb hex(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb lighten(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darken(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

void source(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }
void source(cairo_t* cr, std::uint32_t rgb, double alpha) { source(cr, hex(rgb), alpha); }

void verticalGradient(cairo_t* cr, double y0, double y1, Rgb c0, Rgb c1, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, c0.r, c0.g, c0.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, c1.r, c1.g, c1.b, alpha);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this one can be released at once.
    cairo_pattern_destroy(p);
}

void radialGradient(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, double a0, double a1) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, a0);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, a1);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs overlap; a 52 x 40 box asked
    // for 30 gets 20.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    // Four quarter arcs run clockwise from the top right corner; cairo_arc adds the straight edges
    // by joining each arc to the current point.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void roundedPolygon(cairo_t* cr, const std::vector<Point>& pts, double r) {
    const std::size_t n = pts.size();
    if (n < 3) {
        return;
    }
    // Outward normal angle of the edge from a to b, for a clockwise (screen) polygon.
    auto normalAngle = [](Point a, Point b) { return std::atan2(-(b.x - a.x), b.y - a.y); };
    cairo_new_sub_path(cr);
    for (std::size_t i = 0; i < n; ++i) {
        const Point prev = pts[(i + n - 1) % n];
        const Point cur = pts[i];
        const Point next = pts[(i + 1) % n];
        double a0 = normalAngle(prev, cur);
        double a1 = normalAngle(cur, next);
        // atan2 jumps from pi to -pi, so the end angle is raised until the arc turns forward. For
        // the triangle (32,20), (76,48), (32,76), the last corner runs from 57.5 to -180 degrees,
        // which becomes 180.
        while (a1 < a0) {
            a1 += 2 * kPi;
        }
        cairo_arc(cr, cur.x, cur.y, r, a0, a1);
    }
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // The unit circle is stretched by the matrix, so rx and ry must not be zero. The path survives
    // the restore, which comes before any stroke so that the line keeps an even width.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        // Taking off a quarter turn puts the first tip straight up. Five points give ten vertices
        // 36 degrees apart, outer and inner by turns.
        const double a = rotation - kPi / 2 + i * kPi / points;
        const double x = cx + r * std::cos(a);
        const double y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    cairo_new_sub_path(cr);
    // Starts at the bottom tip, climbs the left lobe to the notch and comes back down its mirror
    // image.
    cairo_move_to(cr, cx, cy + s * 0.95);
    cairo_curve_to(cr, cx - s * 1.25, cy + s * 0.05, cx - s * 1.05, cy - s * 1.05, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 1.05, cy - s * 1.05, cx + s * 1.25, cy + s * 0.05, cx, cy + s * 0.95);
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, const std::vector<Point>& pts) {
    cairo_new_sub_path(cr);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (i == 0) {
            cairo_move_to(cr, pts[i].x, pts[i].y);
        } else {
            cairo_line_to(cr, pts[i].x, pts[i].y);
        }
    }
    cairo_close_path(cr);
}

void softShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread, double alpha) {
    for (int i = kShadowRings; i >= 1; --i) {
        // The rings are full rectangles, so their alphas build up inwards. With alpha 0.4 each
        // adds 0.05, and the middle reaches 1 - 0.95^8 = 0.34, a little under alpha. The current
        // path must be empty on entry, or the first fill would include it.
        const double g = spread * i / kShadowRings;
        roundedRect(cr, x - g, y - g, w + 2 * g, h + 2 * g, r + g);
        cairo_set_source_rgba(cr, 0, 0, 0, alpha / kShadowRings);
        cairo_fill(cr);
    }
}

void fillStroke(cairo_t* cr, Rgb fill, Rgb line, double width, double alpha) {
    source(cr, fill, alpha);
    // The line is centred on the edge, so its inner half covers the fill; it has to come second.
    cairo_fill_preserve(cr);
    source(cr, line, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

namespace {

// The caller owns the returned layout and must release it with g_object_unref.
PangoLayout* makeLayout(cairo_t* cr, const std::string& utf8, const Font& font) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, font.family.c_str());
    pango_font_description_set_weight(desc, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(desc, font.sizePx * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    // Hinting and metric rounding would make sizes depend on the device; outlines only.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    // The layout was created before the font options were set, so it has to be told that its
    // context changed.
    pango_layout_context_changed(layout);
    pango_layout_set_text(layout, utf8.c_str(), -1);
    return layout;
}

}  // namespace

Point textSize(cairo_t* cr, const std::string& utf8, const Font& font) {
    PangoLayout* layout = makeLayout(cr, utf8, font);
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    g_object_unref(layout);
    return {ink.width / double(PANGO_SCALE), ink.height / double(PANGO_SCALE)};
}

Point textPath(cairo_t* cr, const std::string& utf8, const Font& font, double cx, double cy) {
    PangoLayout* layout = makeLayout(cr, utf8, font);
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    const double w = ink.width / double(PANGO_SCALE);
    const double h = ink.height / double(PANGO_SCALE);
    // The ink box rarely starts at the layout's origin, so its offset is taken off. With cx = 100,
    // ink 40 wide and starting at 2, x is 78 and the ink covers 80 to 120.
    const double x = cx - w / 2 - ink.x / double(PANGO_SCALE);
    const double y = cy - h / 2 - ink.y / double(PANGO_SCALE);
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    g_object_unref(layout);
    return {w, h};
}

Font fitFont(cairo_t* cr, const std::string& utf8, Font font, double w, double h) {
    const Point size = textSize(cr, utf8, font);
    // Blank text has no ink; returning early avoids dividing by zero.
    if (size.x <= 0 || size.y <= 0) {
        return font;
    }
    // Capped at 1, so text is never enlarged. Ink of 152 x 10 in a 114 x 15 box gives 0.75, and 12
    // pixels become 9.
    const double k = std::min({1.0, w / size.x, h / size.y});
    font.sizePx *= k;
    return font;
}

void text(cairo_t* cr, const std::string& utf8, const Font& font, double cx, double cy, Rgb fill,
          double outlineWidth, Rgb outline, double alpha) {
    cairo_new_path(cr);
    textPath(cr, utf8, font, cx, cy);
    // The outline goes under the fill, so just its outer half, outlineWidth / 2, stays visible.
    if (outlineWidth > 0) {
        source(cr, outline, alpha);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    source(cr, fill, alpha);
    cairo_fill(cr);
}

}  // namespace draw
