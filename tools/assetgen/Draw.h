#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

// Small drawing vocabulary shared by every painter: colours, shapes with rounded corners, text as paths.
namespace draw {

struct Rgb {
    double r;
    double g;
    double b;
};

struct Point {
    double x;
    double y;
};

Rgb hex(std::uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighten(Rgb c, double t);
Rgb darken(Rgb c, double t);

void source(cairo_t* cr, Rgb c, double alpha = 1.0);
void source(cairo_t* cr, std::uint32_t rgb, double alpha = 1.0);
// A vertical linear gradient from c0 at y0 to c1 at y1, set as the source.
void verticalGradient(cairo_t* cr, double y0, double y1, Rgb c0, Rgb c1, double alpha = 1.0);
void radialGradient(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, double a0 = 1.0,
                    double a1 = 1.0);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A convex polygon, listed clockwise on screen, grown outward by r with round corners.
void roundedPolygon(cairo_t* cr, const std::vector<Point>& pts, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0.0);
void heart(cairo_t* cr, double cx, double cy, double size);
void polygon(cairo_t* cr, const std::vector<Point>& pts);

// A blurred-looking shadow of a rounded rectangle, drawn as stacked translucent rings.
void softShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread, double alpha);

// Fill the current path, then stroke it, keeping the path for neither.
void fillStroke(cairo_t* cr, Rgb fill, Rgb line, double width, double alpha = 1.0);

struct Font {
    std::string family;
    double sizePx;
    bool bold;
};

extern const Font kSans;
extern const Font kSansBold;
extern const Font kCjk;

// Appends the outline of text to the current path with its ink box centred on (cx, cy).
// Returns the ink width and height.
Point textPath(cairo_t* cr, const std::string& utf8, const Font& font, double cx, double cy);
Point textSize(cairo_t* cr, const std::string& utf8, const Font& font);
// The largest size (up to font.sizePx) at which the ink box fits into w x h.
Font fitFont(cairo_t* cr, const std::string& utf8, Font font, double w, double h);
// Draws text filled with colour and an optional outline under it; centred on (cx, cy).
void text(cairo_t* cr, const std::string& utf8, const Font& font, double cx, double cy, Rgb fill,
          double outlineWidth = 0.0, Rgb outline = {0, 0, 0}, double alpha = 1.0);

}  // namespace draw
