/*
 * Draws one PNG that shows the same level number for every chapter, six panels to a row. For each
 * chapter, Render reads the layout file through LayoutFile, parses the chosen line, lets
 * BoardRules turn the grid into tiles and hands these to DrawBoard, which scales them into the
 * panel. A chapter whose file, line or layout cannot be used keeps its label with 0 tiles and an
 * empty panel, so only a failed PNG write makes Render return false.
 */
#include "ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "LayoutFile.h"
#include "board/BoardRules.h"

namespace {

// Board units, as on the game screen: a column is 36 wide, a row 54 high, a layer shifts 9 right and up.
constexpr double kColumn = 36, kRow = 54, kLayerShift = 9;
// A tile spans two columns and two rows, less 4 units; with the 2 unit offset in DrawBoard this
// leaves a gap of 4 between neighbours.
constexpr double kTileWidth = 2 * kColumn - 4, kTileHeight = 2 * kRow - 4, kCorner = 10;
constexpr double kPanel = 300;  // pixels per chapter panel
constexpr double kLabel = 28;
constexpr int kColumns = 6;
constexpr double kLabelFontSize = 15;

// Only builds the path; the caller fills and strokes it. Cairo joins each arc to the end of the
// one before, which yields the straight edges, and the new sub-path keeps a line from an earlier
// current point out of the shape.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Fits the board's bounding box into a square of `size` pixels and centres it. A lone tile in a
// 276 pixel square measures 72 by 108 units, so the height decides: scale 2.56, 184 pixels wide,
// 46 free on either side.
void DrawBoard(cairo_t* cr, const std::vector<TilePos>& tiles, double x0, double y0, double size) {
    if (tiles.empty()) return;
    int minRow = 99, maxRow = -1, minColumn = 99, maxColumn = -1, layers = 0;
    for (const TilePos& t : tiles) {
        minRow = std::min(minRow, t.row), maxRow = std::max(maxRow, t.row);
        minColumn = std::min(minColumn, t.column), maxColumn = std::max(maxColumn, t.column);
        layers = std::max(layers, t.layer + 1);
    }
    // Upper layers move right and up, so the box grows by this much both ways; y starts lower by
    // the same amount, which keeps the top layer from rising above the box.
    const double depth = (layers - 1) * kLayerShift;
    const double width = (maxColumn - minColumn) * kColumn + 2 * kColumn + depth;
    const double height = (maxRow - minRow) * kRow + 2 * kRow + depth;
    const double scale = std::min(size / width, size / height);
    cairo_save(cr);
    cairo_translate(cr, x0 + (size - width * scale) / 2, y0 + (size - height * scale) / 2);
    cairo_scale(cr, scale, scale);
    // Creation order draws later tiles above earlier ones, as on the board.
    for (const TilePos& t : tiles) {
        const double x = (t.column - minColumn) * kColumn + t.layer * kLayerShift;
        const double y = (t.row - minRow) * kRow + depth - t.layer * kLayerShift;
        // Runs from 0.93 on the lowest layer to 0.43 on the highest, so higher tiles are darker.
        // The max avoids dividing by zero if there is just one layer.
        const double shade = 0.93 - 0.5 * t.layer / std::max(1, BoardRules::kLayers - 1);
        RoundedRect(cr, x + 2, y + 2, kTileWidth, kTileHeight, kCorner);
        cairo_set_source_rgb(cr, shade, shade * 0.97, 0.75 * shade + 0.2);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.25, 0.2, 0.15);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Drops the board's shift and scale, since the next label is placed in sheet pixels.
    cairo_restore(cr);
}

}  // namespace

bool ContactSheet::Render(const std::filesystem::path& dir, int level, const std::filesystem::path& out,
                          std::string* error) {
    const auto& chapters = LayoutFile::Chapters();
    // Rounds up, so a part-filled last row gets its space: 23 chapters give 4 rows.
    const int rows = static_cast<int>((chapters.size() + kColumns - 1) / kColumns);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kColumns * kPanel),
                                                          static_cast<int>(rows * (kPanel + kLabel)));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.16, 0.34, 0.27);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, kLabelFontSize);
    for (size_t i = 0; i < chapters.size(); ++i) {
        const double x = static_cast<double>(i % kColumns) * kPanel;
        const double y = static_cast<double>(i / kColumns) * (kPanel + kLabel);
        std::string label = chapters[i].name;
        std::vector<TilePos> tiles;
        // Read and parse errors are dropped on purpose of the null pointers; levels count from 1,
        // so the range is checked before indexing with level - 1.
        if (const auto lines = LayoutFile::ReadLines(LayoutFile::PathOf(dir, chapters[i]), nullptr);
            lines && level >= 1 && level <= static_cast<int>(lines->size())) {
            if (const auto grid = LayoutFile::Parse((*lines)[level - 1], nullptr)) tiles = BoardRules::BuildTiles(*grid);
        }
        label += "  #" + std::to_string(level) + "  " + std::to_string(tiles.size()) + " tiles";
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, x + 10, y + 21);
        cairo_show_text(cr, label.c_str());
        DrawBoard(cr, tiles, x + 12, y + kLabel + 6, kPanel - 24);
    }
    // The surface holds its own reference and outlives the context, so it can still be written
    // out.
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, out.string().c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error) *error = std::string("cannot write ") + out.string() + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}
