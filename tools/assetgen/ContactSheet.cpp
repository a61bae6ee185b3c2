/*
 * Lays out the faces of each theme as numbered, named tiles on a single canvas and saves it as a
 * PNG. The canvas needs its size up front, so a first pass over the catalogue adds up the height
 * and a second pass paints. Both passes must advance by the same header and row heights; if one
 * changes alone, the last rows run off the picture or leave a blank strip.
 */
#include "ContactSheet.h"

#include "Canvas.h"
#include "Draw.h"
#include "ThemeCatalog.h"

#include <algorithm>
#include <string>

namespace {
constexpr int kColumns = 12;
constexpr double kTileScale = 0.6;
constexpr int kCellW = 124;
constexpr int kCellH = 196;
constexpr int kMargin = 24;
constexpr int kHeaderH = 58;
constexpr double kLabelSize = 15;
constexpr double kTitleSize = 26;
}  // namespace

bool ContactSheet::render(const std::filesystem::path& file) {
    const auto& themes = ThemeCatalog::all();
    int height = kMargin;
    for (const Theme& t : themes) {
        // Rounds up to whole rows: 13 faces give (13 + 11) / 12 = 2, and a theme with no faces
        // takes up just its heading.
        const int rows = (t.faces->count() + kColumns - 1) / kColumns;
        height += kHeaderH + rows * kCellH;
    }
    height += kMargin;
    const int width = 2 * kMargin + kColumns * kCellW;
    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    draw::source(cr, 0xEEEAE2);
    cairo_paint(cr);

    double y = kMargin;
    for (const Theme& t : themes) {
        draw::Font title = draw::kSansBold;
        title.sizePx = kTitleSize;
        const std::string heading = "Theme " + std::to_string(t.number) + ": " + t.title + "  (" + t.resource + ")";
        const draw::Point size = draw::textSize(cr, heading, title);
        // draw::text centres on a point, so half the measured width is added to put the left ink
        // edge on the margin.
        draw::text(cr, heading, title, kMargin + size.x / 2, y + kHeaderH / 2.0, draw::hex(0x2F2A24));
        y += kHeaderH;
        for (int i = 0; i < t.faces->count(); ++i) {
            const double cx = kMargin + (i % kColumns) * kCellW;
            const double cy = y + (i / kColumns) * kCellH;
            cairo_save(cr);
            cairo_translate(cr, cx + (kCellW - TileBody::kWidth * kTileScale) / 2, cy);
            cairo_scale(cr, kTileScale, kTileScale);
            ThemeCatalog::paintTile(cr, t, i);
            cairo_restore(cr);
            draw::Font index = draw::kSansBold;
            index.sizePx = kLabelSize;
            const double labelY = cy + TileBody::kHeight * kTileScale + 12;
            draw::text(cr, std::to_string(i), index, cx + kCellW / 2.0, labelY, draw::hex(0x2F2A24));
            draw::Font label = draw::kSans;
            label.sizePx = kLabelSize * 0.8;
            const std::string name = t.faces->name(i);
            // Names too wide for the cell, less 5 pixels a side, shrink until they fit.
            label = draw::fitFont(cr, name, label, kCellW - 10, kLabelSize);
            draw::text(cr, name, label, cx + kCellW / 2.0, labelY + kLabelSize + 2, draw::hex(0x5A5248));
        }
        y += ((t.faces->count() + kColumns - 1) / kColumns) * kCellH;
    }
    return canvas.savePng(file);
}
