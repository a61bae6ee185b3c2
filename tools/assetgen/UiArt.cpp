/*
 * Draws the interface pictures with cairo and saves them as PNG files in one directory, followed
 * by ninepatch.json. UiArt::writeAll passes a single Writer through the five group functions,
 * which hand it a name, a size and a paint callback for a picture, plus a Border where the picture
 * can stretch. Writer renders at once and collects the borders and a success flag, so finish has
 * to come after the last picture. The shape helpers take colours or a state as arguments, which
 * lets pictures of one family share their geometry. Coordinates are picture pixels, two to a unit.
 */
#include "UiArt.h"

#include "AppIconPainter.h"
#include "Canvas.h"
#include "Draw.h"
#include "IconPainter.h"
#include "ThemeCatalog.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <string>

namespace {

using draw::hex;
using draw::Rgb;

constexpr double kPi = std::numbers::pi;
constexpr int kIconSize = 96;        // 48 units
constexpr int kButtonW = 400;        // 200 x 64 units
constexpr int kButtonH = 128;
constexpr int kRoundButton = 128;    // 64 units
constexpr double kLip = 10;          // the darker lower edge that makes buttons look pressable
constexpr int kStarSize = 96;
constexpr int kRateStarSize = 128;

// Insets from the picture's edges, in the order in which finish writes them out. What lies inside
// the insets is the part that stretches, so rounded ends belong within them.
struct Border {
    int left, top, right, bottom;
};

// Collects the results of a whole run: a failed picture is remembered in ok_ and the remaining
// ones are still drawn.
class Writer {
public:
    explicit Writer(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // The name carries no extension and is also the key in ninepatch.json. The callback runs
    // before this returns and the border is copied, so both may refer to the caller's locals.
    // Without a border the picture gets no entry in the JSON file.
    void picture(const std::string& name, int w, int h, const std::function<void(cairo_t*)>& paint,
                 const Border* border = nullptr) {
        Canvas canvas(w, h);
        paint(canvas.cr());
        // savePng stands on the left of && so that it still runs once ok_ is false; the other way
        // round, one failure would skip saving all later pictures.
        ok_ = canvas.savePng(dir_ / (name + ".png")) && ok_;
        if (border != nullptr) {
            borders_[name] = *border;
        }
    }

    // Writes one JSON line per bordered picture, sorted by name because the map is ordered, so the
    // same set of pictures gives the same file. Names go out unescaped and so must hold no quotes
    // or backslashes. Without borders the result is an empty object.
    bool finish() {
        std::ofstream out(dir_ / "ninepatch.json");
        out << "{\n";
        std::size_t i = 0;
        for (const auto& [name, b] : borders_) {
            out << "  \"" << name << "\": [" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << "]"
                << (++i < borders_.size() ? "," : "") << "\n";
        }
        out << "}\n";
        // A file that could not be opened is caught here as well, since the stream is then already
        // in a failed state.
        if (!out.good()) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", (dir_ / "ninepatch.json").c_str());
            ok_ = false;
        }
        return ok_;
    }

private:
    std::filesystem::path dir_;
    std::map<std::string, Border> borders_;
    bool ok_ = true;
};

// A glossy, pressable shape: a darker lip below, a gradient body and a soft highlight on top.
void glossyRect(cairo_t* cr, double x, double y, double w, double h, double r, Rgb base) {
    draw::softShadow(cr, x + 2, y + 6, w - 4, h - 6, r, 5, 0.22);
    cairo_new_path(cr);
    // The base starts 4 px below the body's top and reaches the full height, while the body stops
    // kLip short. For a button with y = 6 and h = 112 the base covers 10 to 118 and the body 6 to
    // 108, so 10 px of the dark base stay visible as the lip.
    draw::roundedRect(cr, x, y + kLip * 0.4, w, h - kLip * 0.4, r);
    draw::source(cr, draw::darken(base, 0.35));
    cairo_fill(cr);
    cairo_new_path(cr);
    draw::roundedRect(cr, x, y, w, h - kLip, r);
    draw::verticalGradient(cr, y, y + h - kLip, draw::lighten(base, 0.22), draw::darken(base, 0.06));
    cairo_fill(cr);
    cairo_new_path(cr);
    // The highlight covers the upper 42 % of the body, 8 px in from either side; for a body 102 px
    // high that is about 43 px.
    draw::roundedRect(cr, x + 8, y + 5, w - 16, (h - kLip) * 0.42, r * 0.7);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y + 5, 0, y + 5 + (h - kLip) * 0.42);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.04);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so dropping this one before the fill is
    // fine.
    cairo_pattern_destroy(p);
    cairo_fill(cr);
    cairo_new_path(cr);
    // A 2 px line is centred on its path, so moving the path in by 1 px puts the line's outer edge
    // on the body's edge. The radius shrinks by the same 1 px to keep the curves parallel.
    draw::roundedRect(cr, x + 1, y + 1, w - 2, h - kLip - 2, r - 1);
    draw::source(cr, draw::darken(base, 0.3), 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The round counterpart of glossyRect, for a square picture of the given size. At 128 the centre
// is 64 and the radius 56, which leaves 8 px around the shape for the shadow and the lip.
void glossyCircle(cairo_t* cr, double size, Rgb base) {
    const double c = size / 2;
    const double r = c - 8;
    // Five faint discs, each 1 px smaller than the one before, stand in for a blur: where all
    // overlap their alpha adds up to about 0.21, and it falls off towards the rim.
    for (int i = 5; i >= 1; --i) {
        cairo_new_path(cr);
        draw::circle(cr, c, c + 4, r + i);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.045);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // This disc sits 5 px lower than the body drawn next (c + 3 against c - 2), and the crescent
    // left uncovered is the lip.
    draw::circle(cr, c, c + 3, r);
    draw::source(cr, draw::darken(base, 0.35));
    cairo_fill(cr);
    cairo_new_path(cr);
    draw::circle(cr, c, c - 2, r);
    draw::verticalGradient(cr, c - r, c + r, draw::lighten(base, 0.25), draw::darken(base, 0.08));
    // Keeps the path so that the outline below follows the same circle; a plain fill would clear
    // it and the stroke would draw nothing.
    cairo_fill_preserve(cr);
    draw::source(cr, draw::darken(base, 0.3), 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_new_path(cr);
    draw::ellipse(cr, c, c - r * 0.48, r * 0.7, r * 0.36);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_fill(cr);
}

// All measures are fractions of the size, so the 96 px and 128 px stars have the same proportions.
// Sideways the tips reach at most 0.46 plus half the line width, 0.4825 of the size, which stays
// inside the picture.
void starShape(cairo_t* cr, double size, bool on) {
    const double c = size / 2;
    cairo_new_path(cr);
    draw::star(cr, c, c + size * 0.03, size * 0.46, size * 0.22, 5);
    // Round joins keep the outline close to the sharp tips; mitred ones would run out into spikes
    // or be cut off flat.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (on) {
        draw::verticalGradient(cr, 0, size, hex(0xFFE57F), hex(0xFFA000));
        cairo_fill_preserve(cr);
        draw::source(cr, hex(0xC56000));
    } else {
        draw::verticalGradient(cr, 0, size, hex(0x9AA5B1), hex(0x6B7784));
        cairo_fill_preserve(cr);
        draw::source(cr, hex(0x47515C));
    }
    cairo_set_line_width(cr, size * 0.045);
    cairo_stroke(cr);
    // Only the lit star gets a smaller pale star on top as a shine; the grey one stays flat.
    if (on) {
        cairo_new_path(cr);
        draw::star(cr, c, c + size * 0.01, size * 0.3, size * 0.13, 5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
        cairo_fill(cr);
    }
}

// A glow that goes from white through core to rim and is fully transparent at half the size. Cairo
// continues the last colour stop beyond the outer circle, so painting the whole picture leaves the
// corners clear.
void softBlob(cairo_t* cr, double size, Rgb core, Rgb rim) {
    cairo_pattern_t* p = cairo_pattern_create_radial(size / 2, size / 2, 0, size / 2, size / 2, size / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.25, core.r, core.g, core.b, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 0.6, rim.r, rim.g, rim.b, 0.3);
    cairo_pattern_add_color_stop_rgba(p, 1, rim.r, rim.g, rim.b, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// A rounded card with a light rim, a gradient body and a soft drop shadow.
void card(cairo_t* cr, double w, double h, double r, Rgb top, Rgb bottom, Rgb rim) {
    // The shadow is drawn first, lower than the body, so that the body hides all but its lower
    // part.
    draw::softShadow(cr, 6, 10, w - 12, h - 16, r, 6, 0.28);
    cairo_new_path(cr);
    draw::roundedRect(cr, 4, 4, w - 8, h - 12, r);
    draw::verticalGradient(cr, 4, h - 8, top, bottom);
    cairo_fill_preserve(cr);
    draw::source(cr, rim);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // The light line runs 6 px inside the body's edge on all sides, and the radius is 6 smaller so
    // that both corners share a centre. The radius passed in therefore has to be larger than 6.
    draw::roundedRect(cr, 10, 10, w - 20, h - 24, r - 6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Makes two pictures per colour, a wide button that stretches and a round one of fixed size, both
// shaded from the same base colour.
void writeButtons(Writer& w) {
    const std::array<std::pair<const char*, std::uint32_t>, 5> colours{{
        {"green", 0x43A047}, {"blue", 0x1E88E5}, {"orange", 0xFB8C00}, {"grey", 0x8D99A6}, {"red", 0xE53935}}};
    // At the sides 56 px take in the 8 px margin and the 44 px corner radius (52 together), so a
    // wider button stretches just the 288 px between them.
    const Border pill{56, 44, 56, 52};
    for (const auto& [name, rgb] : colours) {
        const Rgb base = hex(rgb);
        w.picture(std::string("btn_") + name, kButtonW, kButtonH,
                  [base](cairo_t* cr) { glossyRect(cr, 8, 6, kButtonW - 16, kButtonH - 16, 44, base); }, &pill);
        w.picture(std::string("btn_round_") + name, kRoundButton, kRoundButton,
                  [base](cairo_t* cr) { glossyCircle(cr, kRoundButton, base); });
    }
}

void writeFrames(Writer& w) {
    // Dialog frame: a warm wooden rim around a cream panel.
    const Border frameBorder{80, 80, 80, 80};
    // Both rounded shapes end their corners within the 80 px border: the wooden rim at 8 + 46 = 54
    // and the cream panel at 26 + 30 = 56. A larger radius or inset has to stay below 80 or the
    // corners will distort.
    w.picture("dialog_frame", 320, 320, [](cairo_t* cr) {
        draw::softShadow(cr, 12, 18, 296, 290, 44, 10, 0.35);
        cairo_new_path(cr);
        draw::roundedRect(cr, 8, 8, 304, 300, 46);
        draw::verticalGradient(cr, 8, 308, hex(0xC98B4F), hex(0x8A552B));
        cairo_fill(cr);
        cairo_new_path(cr);
        draw::roundedRect(cr, 10, 10, 300, 296, 44);
        cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.5);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_new_path(cr);
        draw::roundedRect(cr, 26, 26, 268, 262, 30);
        draw::verticalGradient(cr, 26, 288, hex(0xFFF8EA), hex(0xF4E6CC));
        cairo_fill_preserve(cr);
        draw::source(cr, hex(0x6B3F1D), 0.6);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }, &frameBorder);

    // Shared by both panels, whose corners end at 3 + 28 = 31 and 2 + 30 = 32 px. The stretching
    // middle is 88 px each way.
    const Border panelBorder{36, 36, 36, 36};
    w.picture("panel", 160, 160, [](cairo_t* cr) {
        cairo_new_path(cr);
        draw::roundedRect(cr, 3, 3, 154, 154, 28);
        // The fill is translucent, so whatever lies behind the panel shows through a little.
        draw::source(cr, hex(0xE9D8B8), 0.75);
        cairo_fill_preserve(cr);
        draw::source(cr, hex(0xB89466), 0.8);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_new_path(cr);
        draw::roundedRect(cr, 7, 9, 146, 140, 24);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.06);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }, &panelBorder);
    w.picture("panel_dark", 160, 160, [](cairo_t* cr) {
        cairo_new_path(cr);
        draw::roundedRect(cr, 2, 2, 156, 156, 30);
        cairo_set_source_rgba(cr, 0.05, 0.08, 0.12, 0.55);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }, &panelBorder);

    // Title ribbon: a red banner with folded tails; only its middle stretches.
    const Border ribbonBorder{130, 40, 130, 56};
    w.picture("ribbon_title", 600, 150, [](cairo_t* cr) {
        const Rgb red = hex(0xD84343);
        // Draws the left tail (side -1) and then the right one as mirror images. Tails and folds
        // come before the band because the band has to cover their inner ends.
        for (int side : {-1, 1}) {
            const double x = side < 0 ? 10.0 : 590.0;
            const double in = side < 0 ? 92.0 : 508.0;
            cairo_new_path(cr);
            // The middle point is pulled 30 px inwards and cuts the notch into the tail: on the
            // left x goes from 10 to 40, on the right from 590 to 560.
            draw::polygon(cr, {{in, 44}, {x, 44}, {x + side * -30, 82}, {x, 120}, {in, 120}});
            draw::source(cr, draw::darken(red, 0.2));
            cairo_fill(cr);
            cairo_new_path(cr);
            // The dark triangle hanging below the band is the fold. Its top edge at 104 lies 2 px
            // under the band, which ends at 106, so no gap shows between them.
            draw::polygon(cr, {{in, 104}, {in + side * -2 + (side < 0 ? 44 : -44), 104}, {in + (side < 0 ? 44 : -44), 130}});
            draw::source(cr, draw::darken(red, 0.5));
            cairo_fill(cr);
        }
        draw::softShadow(cr, 64, 22, 472, 86, 10, 5, 0.2);
        cairo_new_path(cr);
        draw::roundedRect(cr, 60, 14, 480, 92, 10);
        draw::verticalGradient(cr, 14, 106, draw::lighten(red, 0.15), draw::darken(red, 0.08));
        cairo_fill(cr);
        // Both lines go into one path, since each move_to starts a new piece, and a single stroke
        // then draws them with the same dashes.
        for (double y : {24.0, 96.0}) {
            cairo_move_to(cr, 68, y);
            cairo_line_to(cr, 532, y);
        }
        cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.55);
        cairo_set_line_width(cr, 2);
        // Cairo copies the dash lengths (8 px on, 6 px off), so a temporary array is enough.
        cairo_set_dash(cr, std::array<double, 2>{8, 6}.data(), 2, 0);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }, &ribbonBorder);

    // Top and bottom bars span the canvas width (720 units).
    const Border topBorder{48, 24, 48, 48};
    // Square at the top, where the bar meets the picture's edge, and rounded at the bottom. The
    // curves take the outer 40 px at either side and start at y = 136, so they fit into the 48 px
    // side and bottom insets.
    w.picture("bar_top", 1440, 176, [](cairo_t* cr) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 1440, 0);
        cairo_line_to(cr, 1440, 136);
        cairo_curve_to(cr, 1440, 156, 1420, 160, 1400, 160);
        cairo_line_to(cr, 40, 160);
        cairo_curve_to(cr, 20, 160, 0, 156, 0, 136);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.04, 0.07, 0.1, 0.55);
        cairo_fill(cr);
        cairo_move_to(cr, 24, 158);
        cairo_line_to(cr, 1416, 158);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.2);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The shadow under the bar is six strips of 2 px whose alpha falls from 0.06 at y = 162 to
        // 0.01 at y = 172. Each is filled by itself because fill clears the path.
        for (int i = 1; i <= 6; ++i) {
            cairo_rectangle(cr, 0, 160 + i * 2, 1440, 2);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.07 - i * 0.01);
            cairo_fill(cr);
        }
    }, &topBorder);
    const Border bottomBorder{48, 48, 48, 24};
    w.picture("bar_bottom", 1440, 208, [](cairo_t* cr) {
        // The same fading strips, this time going upwards: the darkest covers 14 to 16 and touches
        // the bar's top edge, the faintest starts at y = 4.
        for (int i = 1; i <= 6; ++i) {
            cairo_rectangle(cr, 0, 16 - i * 2, 1440, 2);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.07 - i * 0.01);
            cairo_fill(cr);
        }
        // The bar itself is rounded at the top and runs square into the lower edge of the picture.
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 208);
        cairo_line_to(cr, 0, 56);
        cairo_curve_to(cr, 0, 30, 20, 16, 44, 16);
        cairo_line_to(cr, 1396, 16);
        cairo_curve_to(cr, 1420, 16, 1440, 30, 1440, 56);
        cairo_line_to(cr, 1440, 208);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.04, 0.07, 0.1, 0.55);
        cairo_fill(cr);
        cairo_move_to(cr, 30, 18);
        cairo_line_to(cr, 1410, 18);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.2);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }, &bottomBorder);

    // Fits both pictures exactly at the sides: the track's round end finishes at 2 + 18 = 20 px
    // and the fill's at 5 + 15 = 20. A fill narrower than 40 px would leave no room for its two
    // ends.
    const Border barBorder{20, 18, 20, 18};
    w.picture("progress_track", 120, 40, [](cairo_t* cr) {
        cairo_new_path(cr);
        draw::roundedRect(cr, 2, 2, 116, 36, 18);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }, &barBorder);
    // The same picture size as the track with the shape 3 px further in, so laid over the track at
    // equal size the fill leaves an even edge.
    w.picture("progress_fill", 120, 40, [](cairo_t* cr) {
        cairo_new_path(cr);
        draw::roundedRect(cr, 5, 5, 110, 30, 15);
        draw::verticalGradient(cr, 5, 35, hex(0xFFE57F), hex(0xFFA000));
        cairo_fill(cr);
        cairo_new_path(cr);
        draw::roundedRect(cr, 12, 8, 96, 9, 4.5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        cairo_fill(cr);
    }, &barBorder);
}

// The menu and daily cards carry borders; the level buttons and the login days have none and keep
// their proportions only at the drawn shape.
void writeCards(Writer& w) {
    // Mode menu rows.
    const Border rowBorder{60, 56, 60, 64};
    w.picture("card_menu", 480, 180, [](cairo_t* cr) {
        card(cr, 480, 180, 36, hex(0xFFF8EC), hex(0xF1DFC0), hex(0xC08A4C));
    }, &rowBorder);
    w.picture("card_menu_locked", 480, 180, [](cairo_t* cr) {
        card(cr, 480, 180, 36, hex(0xC9CED6), hex(0xA7AEB8), hex(0x6F7782));
    }, &rowBorder);

    // Level select buttons (130 units square): open, finished, locked.
    w.picture("level_open", 260, 260, [](cairo_t* cr) { glossyRect(cr, 10, 8, 240, 244, 44, hex(0x2F8FE0)); });
    // The finished button's star (what the level earned) is a picture of its own over this one.
    w.picture("level_finished", 260, 260, [](cairo_t* cr) { glossyRect(cr, 10, 8, 240, 244, 44, hex(0x3FA34D)); });
    w.picture("level_locked", 260, 260, [](cairo_t* cr) {
        glossyRect(cr, 10, 8, 240, 244, 44, hex(0x8A95A3));
        cairo_save(cr);
        // Puts the 72 px lock into the lower right of the button, from (166, 150) to (238, 222).
        // The translation sits between save and restore so that it affects the icon alone.
        cairo_translate(cr, 166, 150);
        IconPainter::paint(cr, "icon_lock", 72);
        cairo_restore(cr);
    });

    // Daily challenges: one card per difficulty, and a cover for a locked one.
    const Border dailyBorder{176, 64, 64, 72};  // the calendar on the left keeps its shape
    // The cover has no calendar, so its left inset is as narrow as the right one; the 64 px take
    // in the corner, which ends at 4 + 40 = 44.
    const Border coverBorder{64, 64, 64, 72};
    const std::array<std::pair<const char*, std::uint32_t>, 3> daily{
        {{"easy", 0x43A047}, {"normal", 0x1E88E5}, {"hard", 0x8E44AD}}};
    for (const auto& [name, rgb] : daily) {
        const Rgb base = hex(rgb);
        w.picture(std::string("card_daily_") + name, 600, 240, [base](cairo_t* cr) {
            // Rim and gradient are all derived from the one base colour, so a further difficulty
            // needs just a name and a colour in the table.
            card(cr, 600, 240, 40, draw::lighten(base, 0.2), draw::darken(base, 0.1), draw::darken(base, 0.4));
            // A calendar page on the left.
            cairo_new_path(cr);
            draw::roundedRect(cr, 40, 50, 110, 120, 14);
            draw::fillStroke(cr, hex(0xFFFFFF), draw::darken(base, 0.4), 3);
            cairo_new_path(cr);
            // The page's red head. The plain rectangle over its lower 14 px (70 to 84) squares off
            // the bottom corners, giving a straight edge against the white page.
            draw::roundedRect(cr, 40, 50, 110, 34, 14);
            cairo_rectangle(cr, 40, 70, 110, 14);
            draw::source(cr, hex(0xE53935));
            cairo_fill(cr);
            // Two rings standing 10 px above the page. Their centres at 71 and 119 lie 24 px
            // either side of the page's middle, x = 95, where the star is too.
            for (int i = 0; i < 2; ++i) {
                cairo_new_path(cr);
                draw::roundedRect(cr, 66 + i * 48, 40, 10, 24, 5);
                draw::source(cr, hex(0x455A64));
                cairo_fill(cr);
            }
            cairo_new_path(cr);
            draw::star(cr, 95, 128, 28, 12, 5);
            draw::fillStroke(cr, hex(0xFFC107), hex(0xC56000), 3);
        }, &dailyBorder);
    }
    w.picture("card_daily_lock", 600, 240, [](cairo_t* cr) {
        cairo_new_path(cr);
        // The same rectangle and radius as the body that card draws for 600 x 240, so the dark
        // cover matches the card beneath it. Change the two together.
        draw::roundedRect(cr, 4, 4, 592, 228, 40);
        cairo_set_source_rgba(cr, 0.1, 0.12, 0.16, 0.62);
        cairo_fill(cr);
        cairo_save(cr);
        // Centres the 96 px lock: 252 + 48 = 300 and 72 + 48 = 120, half the width and height.
        cairo_translate(cr, 252, 72);
        IconPainter::paint(cr, "icon_lock", 96);
        cairo_restore(cr);
    }, &coverBorder);

    // Login reward day marks: waiting, today, collected.
    w.picture("card_login_day", 176, 216, [](cairo_t* cr) {
        card(cr, 176, 216, 26, hex(0xFFF8EC), hex(0xEEDCBC), hex(0xC08A4C));
    });
    w.picture("card_login_day_today", 176, 216, [](cairo_t* cr) {
        // A golden halo made of growing translucent shapes. Next to the card all six overlap, for
        // an alpha of about 0.35, and outwards fewer do. The card is painted afterwards and covers
        // the middle.
        for (int i = 6; i >= 1; --i) {
            cairo_new_path(cr);
            draw::roundedRect(cr, 4 - i, 4 - i, 168 + 2 * i, 204 + 2 * i, 26 + i);
            cairo_set_source_rgba(cr, 1, 0.85, 0.3, 0.07);
            cairo_fill(cr);
        }
        card(cr, 176, 216, 26, hex(0xFFF3C4), hex(0xFFD36B), hex(0xE08A00));
    });
    w.picture("card_login_day_done", 176, 216, [](cairo_t* cr) {
        card(cr, 176, 216, 26, hex(0xE4EADF), hex(0xC8D3C0), hex(0x7C9470));
        cairo_save(cr);
        // Centres the mark on the card's body, not on the picture: the body runs from 4 to 208, so
        // its middle is 106 = 58 + 48.
        cairo_translate(cr, 40, 58);
        IconPainter::paint(cr, "icon_check", 96);
        cairo_restore(cr);
    });
}

// None of these pictures passes a border, so none of them appears in ninepatch.json.
void writeSmallPieces(Writer& w) {
    w.picture("star_on", kStarSize, kStarSize, [](cairo_t* cr) { starShape(cr, kStarSize, true); });
    w.picture("star_off", kStarSize, kStarSize, [](cairo_t* cr) { starShape(cr, kStarSize, false); });
    w.picture("rate_star_on", kRateStarSize, kRateStarSize, [](cairo_t* cr) { starShape(cr, kRateStarSize, true); });
    w.picture("rate_star_off", kRateStarSize, kRateStarSize, [](cairo_t* cr) {
        // An outline only, so the five empty stars invite a tap without looking disabled.
        const double c = kRateStarSize / 2.0;
        cairo_new_path(cr);
        draw::star(cr, c, c + 4, kRateStarSize * 0.44, kRateStarSize * 0.21, 5);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        draw::source(cr, hex(0xFFF3D6), 0.9);
        cairo_fill_preserve(cr);
        draw::source(cr, hex(0xE0A030));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    });
    w.picture("dot_on", 32, 32, [](cairo_t* cr) {
        cairo_new_path(cr);
        draw::circle(cr, 16, 16, 12);
        draw::fillStroke(cr, hex(0xFFFFFF), hex(0xB0BEC5), 2);
    });
    // Smaller than the lit dot but on the same 32 px picture, so exchanging the two moves nothing
    // around them.
    w.picture("dot_off", 32, 32, [](cairo_t* cr) {
        cairo_new_path(cr);
        draw::circle(cr, 16, 16, 9);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_fill(cr);
    });
    w.picture("badge", 48, 48, [](cairo_t* cr) {
        cairo_new_path(cr);
        // A dark disc slightly lower and 1 px larger than the red one serves as the shadow.
        draw::circle(cr, 24, 25, 20);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        cairo_fill(cr);
        cairo_new_path(cr);
        draw::circle(cr, 24, 23, 19);
        draw::verticalGradient(cr, 4, 42, hex(0xFF6B5B), hex(0xD32F2F));
        cairo_fill_preserve(cr);
        draw::source(cr, hex(0xFFFFFF));
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    });
    w.picture("particle_trail", 64, 64, [](cairo_t* cr) { softBlob(cr, 64, hex(0xFFF6D0), hex(0xFFD166)); });
    w.picture("particle_spark", 64, 64, [](cairo_t* cr) {
        softBlob(cr, 64, hex(0xFFFFFF), hex(0xFFE08A));
        cairo_new_path(cr);
        draw::star(cr, 32, 32, 30, 4, 4);
        cairo_set_source_rgba(cr, 1, 0.97, 0.85, 0.9);
        cairo_fill(cr);
        cairo_new_path(cr);
        // The second star is turned by 45 degrees and reaches 18 px instead of 30, so the spark
        // has eight rays, long and short in turn. The small inner radii keep them thin.
        draw::star(cr, 32, 32, 18, 3, 4, kPi / 4);
        cairo_set_source_rgba(cr, 1, 0.9, 0.6, 0.7);
        cairo_fill(cr);
    });
    w.picture("toggle_on", 160, 80, [](cairo_t* cr) {
        cairo_new_path(cr);
        draw::roundedRect(cr, 4, 6, 152, 68, 34);
        draw::verticalGradient(cr, 6, 74, hex(0x66BB6A), hex(0x388E3C));
        cairo_fill(cr);
        cairo_new_path(cr);
        draw::circle(cr, 120, 40, 28);
        draw::fillStroke(cr, hex(0xFFFFFF), hex(0x2E7D32), 2);
    });
    w.picture("toggle_off", 160, 80, [](cairo_t* cr) {
        cairo_new_path(cr);
        draw::roundedRect(cr, 4, 6, 152, 68, 34);
        draw::verticalGradient(cr, 6, 74, hex(0xB0BAC5), hex(0x8C96A1));
        cairo_fill(cr);
        cairo_new_path(cr);
        // The knob mirrors the one of toggle_on about the middle of the picture, 40 against 120 on
        // a width of 160; the track is identical.
        draw::circle(cr, 40, 40, 28);
        draw::fillStroke(cr, hex(0xFFFFFF), hex(0x6B7580), 2);
    });
    // IconPainter's list decides which icons are written, so a name added there gets its picture
    // without a change here. It must differ from the other picture names, as an equal one would
    // overwrite that file.
    for (const std::string& name : IconPainter::names()) {
        w.picture(name, kIconSize, kIconSize, [&name](cairo_t* cr) { IconPainter::paint(cr, name, kIconSize); });
    }
}

// Translates before scaling, so x and y are in picture pixels and only the tile itself shrinks.
void tileAt(cairo_t* cr, const Theme& theme, int face, double x, double y, double scale) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    ThemeCatalog::paintTile(cr, theme, face);
    cairo_restore(cr);
}

void writeBranding(Writer& w) {
    // The logo uses the first theme of the catalogue, which must therefore not be empty.
    const Theme& classic = ThemeCatalog::all().front();
    // Application icon, the same picture the desktop shows.
    w.picture("app_icon", 256, 256, [](cairo_t* cr) { AppIconPainter::paint(cr, 256); });
    // Game logo for the home screen: a two-tile stack beside the name.
    w.picture("logo", 800, 300, [&classic](cairo_t* cr) {
        tileAt(cr, classic, 27, 20, 52, 0.92);
        // The upper tile is shifted right and up by 18, the depth of a tile body, times the scale:
        // 16.56 px, to about (36.6, 35.4). It is drawn second so that it lies on top.
        tileAt(cr, classic, 31, 20 + 18 * 0.92, 52 - 18 * 0.92, 0.92);
        draw::Font font = draw::kSansBold;
        font.sizePx = 132;
        const double cx = 500;
        const double cy = 146;
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, 0, 8);
        // Shadow and lettering pass the same arguments to fitFont; with different ones their sizes
        // could part and the shadow would no longer follow the letters.
        draw::textPath(cr, "Tilestack", draw::fitFont(cr, "Tilestack", font, 520, 160), cx, cy);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        // The stroke reaches 8 px beyond the letters and the outline below reaches 7. With the
        // shift of 8 px down, the shadow shows 9 px under the outline and hardly at the sides.
        cairo_set_line_width(cr, 16);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
        draw::textPath(cr, "Tilestack", draw::fitFont(cr, "Tilestack", font, 520, 160), cx, cy);
        draw::source(cr, hex(0x7A3E12));
        cairo_set_line_width(cr, 14);
        // Stroked before the fill, unlike the other shapes here: the fill then covers the inner
        // half of the line, so the letters keep their full weight and 7 px of outline remain
        // outside.
        cairo_stroke_preserve(cr);
        draw::verticalGradient(cr, cy - 60, cy + 50, hex(0xFFF1B8), hex(0xFFB300));
        cairo_fill(cr);
    });
}

}  // namespace

bool UiArt::writeAll(const std::filesystem::path& uiDir) {
    std::error_code ec;
    // An existing directory is no error. A failure is not reported at this point; it makes finish
    // return false, because ninepatch.json cannot be opened in a missing directory.
    std::filesystem::create_directories(uiDir, ec);
    Writer w(uiDir);
    writeButtons(w);
    writeFrames(w);
    writeCards(w);
    writeSmallPieces(w);
    writeBranding(w);
    return w.finish();
}
