#include "Backgrounds.h"

#include "Canvas.h"
#include "Draw.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

using draw::hex;
using draw::Rgb;

constexpr double kPi = std::numbers::pi;
constexpr double kW = Backgrounds::kWidth;
constexpr double kH = Backgrounds::kHeight;
constexpr double kPatternAlpha = 0.035;
constexpr double kVignetteAlpha = 0.45;
constexpr double kPreviewTileScale = 0.34;

void vignette(cairo_t* cr) {
    cairo_pattern_t* p = cairo_pattern_create_radial(kW / 2, kH * 0.45, kW * 0.35, kW / 2, kH * 0.45, kH * 0.75);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, kVignetteAlpha);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

void glow(cairo_t* cr, Rgb centre, Rgb edge) {
    draw::radialGradient(cr, kW / 2, kH * 0.42, kH * 0.7, centre, edge);
    cairo_paint(cr);
}

// Classic: jade felt with a faint lattice of interlocking rings, as on old lacquer boxes.
void classic(cairo_t* cr) {
    glow(cr, hex(0x2C7A58), hex(0x0F3A2A));
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, kPatternAlpha);
    constexpr double step = 60;
    for (double y = 0; y <= kH + step; y += step) {
        for (double x = 0; x <= kW + step; x += step) {
            const double ox = (static_cast<int>(y / step) % 2) * step / 2;
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + ox, y, step * 0.58, 0, 2 * kPi);
        }
    }
    cairo_stroke(cr);
    // Gold hairlines near the top and bottom edges frame the play area.
    for (double y : {26.0, kH - 26}) {
        cairo_move_to(cr, 24, y);
        cairo_line_to(cr, kW - 24, y);
    }
    cairo_set_source_rgba(cr, 0.95, 0.8, 0.45, 0.18);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    vignette(cr);
}

// Bold: deep slate with wide, barely visible diagonal bands.
void bold(cairo_t* cr) {
    glow(cr, hex(0x2C3E57), hex(0x111A26));
    cairo_save(cr);
    cairo_rotate(cr, -kPi / 6);
    for (int i = -30; i < 40; ++i) {
        if (i % 2 == 0) {
            cairo_rectangle(cr, i * 48.0, -400, 24, 2400);
        }
    }
    cairo_set_source_rgba(cr, 1, 1, 1, kPatternAlpha * 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
    vignette(cr);
}

// Playful: a dusky violet-to-teal sky with soft bubbles and a few faint stars.
void playful(cairo_t* cr) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, kW * 0.3, kH);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.33, 0.27, 0.52);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.14, 0.42, 0.48);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    struct Bubble {
        double x, y, r;
    };
    const Bubble bubbles[] = {{90, 160, 120},  {620, 300, 170}, {150, 760, 150}, {600, 980, 130},
                              {380, 520, 90},  {60, 1150, 110}, {690, 660, 80},  {330, 1220, 140}};
    for (const Bubble& b : bubbles) {
        draw::radialGradient(cr, b.x, b.y, b.r, {1, 1, 1}, {1, 1, 1}, 0.09, 0.0);
        cairo_new_path(cr);
        draw::circle(cr, b.x, b.y, b.r);
        cairo_fill(cr);
    }
    const draw::Point stars[] = {{120, 90}, {540, 140}, {660, 520}, {80, 430}, {300, 940}, {640, 1180}, {220, 1080}};
    for (const draw::Point& s : stars) {
        cairo_new_path(cr);
        draw::star(cr, s.x, s.y, 10, 4, 4);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
        cairo_fill(cr);
    }
    vignette(cr);
}

}  // namespace

void Backgrounds::paint(cairo_t* cr, const Theme& theme) {
    cairo_save(cr);
    switch (theme.number) {
        case 1:
            classic(cr);
            break;
        case 2:
            bold(cr);
            break;
        default:
            playful(cr);
            break;
    }
    cairo_restore(cr);
}

void Backgrounds::paintPreview(cairo_t* cr, const Theme& theme) {
    cairo_save(cr);
    // The middle of the background, rounded, with a small two-layer stack of tiles on it.
    draw::roundedRect(cr, 0, 0, kPreviewWidth, kPreviewHeight, 18);
    cairo_clip(cr);
    cairo_save(cr);
    cairo_scale(cr, kPreviewWidth / kW * 1.6, kPreviewWidth / kW * 1.6);
    cairo_translate(cr, -kW * 0.19, -kH * 0.18);
    paint(cr, theme);
    cairo_restore(cr);

    // Tile positions in design units (column step 36, row step 54, layer shift 9), as on a board.
    struct Place {
        int layer, col, row, face;
    };
    // Listed in drawing order: layer by layer, rows from the top, right to left within a row.
    const Place places[] = {{0, 4, 0, 9},  {0, 2, 0, 27}, {0, 0, 0, 0},  {0, 4, 2, 22}, {0, 2, 2, 13},
                            {0, 0, 2, 31}, {0, 4, 4, 5},  {0, 2, 4, 18}, {0, 0, 4, 33}, {1, 2, 2, 32}};
    const double unit = 2 * kPreviewTileScale;  // picture pixels are half a unit; scaled for the preview
    const double boardW = (4 * 36 + 93 + 9) * unit;
    const double boardH = (4 * 54 + 125 + 9) * unit;
    const double x0 = (kPreviewWidth - boardW) / 2;
    const double y0 = (kPreviewHeight - boardH) / 2 + 9 * unit;
    for (const Place& p : places) {
        cairo_save(cr);
        cairo_translate(cr, x0 + (p.col * 36 + p.layer * 9) * unit, y0 + (p.row * 54 - p.layer * 9) * unit);
        cairo_scale(cr, kPreviewTileScale, kPreviewTileScale);
        ThemeCatalog::paintTile(cr, theme, p.face % theme.faces->count());
        cairo_restore(cr);
    }
    cairo_restore(cr);
    // A thin light rim so the preview reads as a card.
    cairo_new_path(cr);
    draw::roundedRect(cr, 1.5, 1.5, kPreviewWidth - 3, kPreviewHeight - 3, 17);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

bool Backgrounds::writeAll(const std::filesystem::path& resources) {
    bool ok = true;
    for (const Theme& theme : ThemeCatalog::all()) {
        const std::string n = std::to_string(theme.number);
        Canvas bg(kWidth, kHeight);
        paint(bg.cr(), theme);
        ok = bg.savePng(resources / "Background" / ("bg_" + n + ".png")) && ok;
        Canvas preview(kPreviewWidth, kPreviewHeight);
        paintPreview(preview.cr(), theme);
        ok = preview.savePng(resources / "UI" / ("theme_preview_" + n + ".png")) && ok;
    }
    return ok;
}
