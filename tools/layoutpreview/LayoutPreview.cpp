#include "LayoutPreview.h"

#include "WebpWriter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace {
// Board units, as on the game screen: a column (half a tile, the layouts' unit) is 36 wide, a row 54
// high; a layer shifts 9 right and up.
constexpr double kColumn = 36, kRow = 54, kLayerShift = 9;
constexpr double kTileWidth = PeerLayout::kTileSide * kColumn - 4, kTileHeight = PeerLayout::kTileSide * kRow - 4;
constexpr double kCorner = 10;
constexpr double kMargin = 6;   // pixels round the board

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}
}  // namespace

bool LayoutPreview::Write(const PeerLayout& layout, const std::filesystem::path& out, std::string* error) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    const double depth = std::max(0, layout.depth - 1) * kLayerShift;
    const double width = layout.width * kColumn + depth;
    const double height = layout.height * kRow + depth;
    const double scale = std::min((kWidth - 2 * kMargin) / width, (kHeight - 2 * kMargin) / height);
    cairo_translate(cr, (kWidth - width * scale) / 2, (kHeight - height * scale) / 2);
    cairo_scale(cr, scale, scale);
    // The tiles come sorted by layer, row and column: later ones are drawn over earlier ones, as on the board.
    for (const PeerTile& t : layout.tiles) {
        const double x = t.x * kColumn + t.z * kLayerShift;
        const double y = t.y * kRow + depth - t.z * kLayerShift;
        const double shade = 0.97 - 0.45 * t.z / std::max(1, layout.depth - 1);
        RoundedRect(cr, x + 2, y + 2, kTileWidth, kTileHeight, kCorner);
        cairo_set_source_rgb(cr, shade, shade * 0.96, 0.78 * shade + 0.18);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.22, 0.18, 0.13);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, out.string().c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error) *error = "cannot write " + out.string() + ": " + cairo_status_to_string(status);
        return false;
    }
    if (!WebpWriter::ReplacePng(out)) {
        if (error) *error = "cannot store " + out.string() + " as WebP";
        return false;
    }
    return true;
}
