#include "AppIconPainter.h"

#include "Canvas.h"
#include "Draw.h"
#include "ThemeCatalog.h"

#include <cairo-svg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace {

using draw::hex;
using draw::Rgb;

constexpr double kDesign = 256;             // the detailed drawing is designed on a 256-pixel square
constexpr double kCornerShare = 56 / kDesign;
const Rgb kJadeLight = hex(0x38936B);
const Rgb kJadeDark = hex(0x0F4532);
// The detailed drawing's tiles: the classic pictures at this scale, faces by their index in the set.
constexpr double kTileScale = 0.62;
constexpr int kFaceLeft = 31;               // red dragon
constexpr int kFaceRight = 32;              // green dragon
constexpr int kFaceTop = 0;                 // one of dots

// The small drawing, as shares of the icon's side, rounded to whole pixels at each size.
struct SimpleTile {
    double x, y, w, h;
};
constexpr SimpleTile kBackTile{0.17, 0.30, 0.36, 0.50};
constexpr SimpleTile kFrontTile{0.49, 0.12, 0.40, 0.56};
constexpr double kSimpleDepthShare = 0.08;
constexpr double kDotShare = 0.13;
const Rgb kOutline = hex(0x0B2E21);
const Rgb kDotRed = hex(0xC62828);
const Rgb kBarGreen = hex(0x1E7A52);

void background(cairo_t* cr, double size) {
    cairo_new_path(cr);
    draw::roundedRect(cr, 0, 0, size, size, size * kCornerShare);
    draw::radialGradient(cr, size / 2, size * 100 / kDesign, size * 200 / kDesign, kJadeLight, kJadeDark);
    cairo_fill(cr);
}

void tileAt(cairo_t* cr, const Theme& theme, int face, double x, double y) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, kTileScale, kTileScale);
    ThemeCatalog::paintTile(cr, theme, face);
    cairo_restore(cr);
}

// The face rectangle swept down and to the left by the tile's thickness: the outline of a whole tile.
void sweptRect(cairo_t* cr, double x, double y, double w, double h, double depth) {
    draw::polygon(cr, {{x, y}, {x + w, y}, {x + w, y + h}, {x + w - depth, y + h + depth}, {x - depth, y + h + depth},
                       {x - depth, y + depth}});
}

void simpleTile(cairo_t* cr, const TileStyle& style, double x, double y, double w, double h, double depth) {
    // A one-pixel dark rim all round keeps the tiles apart from each other and from the jade.
    cairo_new_path(cr);
    sweptRect(cr, x - 1, y - 1, w + 2, h + 2, depth);
    draw::source(cr, kOutline, 0.9);
    cairo_fill(cr);
    cairo_new_path(cr);
    sweptRect(cr, x, y, w, h, depth);
    draw::source(cr, style.back);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, w, h);
    draw::verticalGradient(cr, y, y + h, style.faceTop, style.faceBottom);
    cairo_fill(cr);
}

}  // namespace

const std::vector<int>& AppIconPainter::desktopSizes() {
    static const std::vector<int> sizes{16, 22, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

void AppIconPainter::paint(cairo_t* cr, int size) {
    if (size < kDetailedFrom) {
        paintSimple(cr, size);
    } else {
        paintDetailed(cr, size);
    }
}

void AppIconPainter::paintDetailed(cairo_t* cr, double size) {
    const Theme& classic = ThemeCatalog::all().front();
    cairo_save(cr);
    cairo_scale(cr, size / kDesign, size / kDesign);
    background(cr, kDesign);
    constexpr double unit = 2 * kTileScale;  // pixels per design unit of the tile pictures
    const double x0 = kDesign / 2 - (72 + 93 + 9) * unit / 2;
    const double y0 = kDesign / 2 - (125 + 9) * unit / 2 + 9 * unit;
    tileAt(cr, classic, kFaceRight, x0 + 72 * unit, y0);
    tileAt(cr, classic, kFaceLeft, x0, y0);
    tileAt(cr, classic, kFaceTop, x0 + 45 * unit, y0 - 9 * unit);
    cairo_restore(cr);
}

void AppIconPainter::paintSimple(cairo_t* cr, int size) {
    const TileStyle& style = ThemeCatalog::all().front().style;
    auto px = [size](double share) { return std::round(share * size); };
    const double depth = std::max(1.0, px(kSimpleDepthShare));
    cairo_save(cr);
    background(cr, size);

    const double bx = px(kBackTile.x), by = px(kBackTile.y), bw = px(kBackTile.w), bh = px(kBackTile.h);
    simpleTile(cr, style, bx, by, bw, bh, depth);
    // The back tile shows a green bar in the part of its face the front tile leaves free.
    const double barW = std::max(1.0, px(0.06));
    const double freeRight = px(kFrontTile.x) - depth - 1;
    cairo_new_path(cr);
    cairo_rectangle(cr, std::round((bx + freeRight - barW) / 2), by + std::round(bh * 0.2), barW, std::round(bh * 0.6));
    draw::source(cr, kBarGreen);
    cairo_fill(cr);

    const double fx = px(kFrontTile.x), fy = px(kFrontTile.y), fw = px(kFrontTile.w), fh = px(kFrontTile.h);
    simpleTile(cr, style, fx, fy, fw, fh, depth);
    const double r = std::max(1.5, kDotShare * size);
    cairo_new_path(cr);
    draw::circle(cr, fx + fw / 2, fy + fh / 2, r);
    draw::source(cr, kDotRed);
    cairo_fill(cr);
    if (size >= 22) {
        cairo_new_path(cr);
        draw::circle(cr, fx + fw / 2, fy + fh / 2, r * 0.4);
        draw::source(cr, style.faceTop);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

bool AppIconPainter::writeDesktopIcons(const std::filesystem::path& dir, const std::string& name) {
    bool ok = true;
    for (int size : desktopSizes()) {
        Canvas canvas(size, size);
        paint(canvas.cr(), size);
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        ok = canvas.savePng(dir / folder / "apps" / (name + ".png")) && ok;
    }

    const std::filesystem::path svg = dir / "scalable" / "apps" / (name + ".svg");
    std::error_code ec;
    std::filesystem::create_directories(svg.parent_path(), ec);
    cairo_surface_t* surface = cairo_svg_surface_create(svg.c_str(), kDesign, kDesign);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    paintDetailed(cr, kDesign);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", svg.c_str(), cairo_status_to_string(status));
        ok = false;
    }
    return ok;
}
