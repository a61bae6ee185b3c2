#include "TileBody.h"

#include <vector>

namespace {
// The face covers two grid columns by two rows (72 x 108 units) at the upper right of the picture.
constexpr double kFaceX = 42.5;
constexpr double kFaceY = 0.5;
constexpr double kFaceW = 143;
constexpr double kFaceH = 215;
constexpr double kCorner = 15;
constexpr double kRimShare = 0.55;  // part of the thickness drawn in the rim colour
constexpr double kFacePadding = 10;
constexpr double kShadowShift = 4;
constexpr double kShadowSpread = 4;
constexpr double kShadowAlpha = 0.28;

// The outline of the face swept down-left by `depth`: a hexagon grown by the corner radius.
void sweptFace(cairo_t* cr, double dx, double dy, double depth) {
    const double x0 = kFaceX + kCorner + dx;
    const double y0 = kFaceY + kCorner + dy;
    const double x1 = kFaceX + kFaceW - kCorner + dx;
    const double y1 = kFaceY + kFaceH - kCorner + dy;
    std::vector<draw::Point> pts{{x0, y0}, {x1, y0}, {x1, y1}, {x1 - depth, y1 + depth},
                                 {x0 - depth, y1 + depth}, {x0 - depth, y0 + depth}};
    draw::roundedPolygon(cr, pts, kCorner);
}
}  // namespace

FaceArea TileBody::faceArea() {
    return {kFaceX + kFacePadding, kFaceY + kFacePadding, kFaceW - 2 * kFacePadding, kFaceH - 2 * kFacePadding};
}

void TileBody::paint(cairo_t* cr) const {
    cairo_save(cr);
    // A soft shadow under the whole body, falling further down-left.
    for (int i = 4; i >= 1; --i) {
        const double g = kShadowSpread * i / 4.0;
        cairo_new_path(cr);
        sweptFace(cr, -kShadowShift, kShadowShift, kDepth);
        cairo_set_line_width(cr, 2 * g);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, 0, 0, 0, kShadowAlpha / 4);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }

    // Deep layer of the side, then the rim layer next to the face.
    cairo_new_path(cr);
    sweptFace(cr, 0, 0, kDepth);
    cairo_pattern_t* back = cairo_pattern_create_linear(0, kFaceY, 0, kFaceY + kFaceH + kDepth);
    const draw::Rgb b0 = draw::lighten(style_.back, 0.12);
    const draw::Rgb b1 = draw::darken(style_.back, 0.18);
    cairo_pattern_add_color_stop_rgb(back, 0, b0.r, b0.g, b0.b);
    cairo_pattern_add_color_stop_rgb(back, 1, b1.r, b1.g, b1.b);
    cairo_set_source(cr, back);
    cairo_pattern_destroy(back);
    cairo_fill_preserve(cr);
    draw::source(cr, style_.outline, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    cairo_new_path(cr);
    sweptFace(cr, 0, 0, kDepth * kRimShare);
    draw::verticalGradient(cr, kFaceY, kFaceY + kFaceH + kDepth, style_.rim, draw::darken(style_.rim, 0.12));
    cairo_fill(cr);

    // A faint dark band on the left side so it reads as a different surface from the bottom.
    cairo_new_path(cr);
    sweptFace(cr, 0, 0, kDepth);
    cairo_pattern_t* side = cairo_pattern_create_linear(kFaceX - kDepth, 0, kFaceX + 6, 0);
    cairo_pattern_add_color_stop_rgba(side, 0, 0, 0, 0, 0.16);
    cairo_pattern_add_color_stop_rgba(side, 1, 0, 0, 0, 0.0);
    cairo_set_source(cr, side);
    cairo_pattern_destroy(side);
    cairo_fill(cr);

    // The face: a gentle gradient, a bright bevel along the top and right, a thin outline.
    cairo_new_path(cr);
    draw::roundedRect(cr, kFaceX, kFaceY, kFaceW, kFaceH, kCorner);
    draw::verticalGradient(cr, kFaceY, kFaceY + kFaceH, style_.faceTop, style_.faceBottom);
    cairo_fill_preserve(cr);
    draw::source(cr, style_.outline);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    cairo_new_path(cr);
    draw::roundedRect(cr, kFaceX + 3.5, kFaceY + 3.5, kFaceW - 7, kFaceH - 7, kCorner - 3);
    cairo_pattern_t* bevel = cairo_pattern_create_linear(kFaceX, kFaceY + kFaceH, kFaceX + kFaceW, kFaceY);
    cairo_pattern_add_color_stop_rgba(bevel, 0, 0, 0, 0, 0.10);
    cairo_pattern_add_color_stop_rgba(bevel, 0.5, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(bevel, 1, 1, 1, 1, 0.85);
    cairo_set_source(cr, bevel);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
}
