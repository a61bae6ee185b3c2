/*
 * Paints interface icons by name, from code laid out on a fixed 96-unit square. A static table
 * maps each name to a painter; paint() looks the name up, scales the context to the requested size
 * and calls it. One-colour symbols go through whiteSymbol, which runs them twice inside cairo
 * groups, once for the shadow and once in white. The coloured icons paint straight onto the
 * target, back to front. Symbols that cut holes use the clear operator, so they must run inside a
 * group.
 */
#include "IconPainter.h"

#include "Draw.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace {

using draw::hex;
using draw::Rgb;

constexpr double kPi = std::numbers::pi;
constexpr double kDesign = 96;          // icons are designed on a 96-pixel square
constexpr double kShadowDrop = 3;
constexpr double kShadowAlpha = 0.32;
constexpr double kStroke = 9;           // line weight of stroked symbols
const Rgb kWhite{1, 1, 1};

using Symbol = std::function<void(cairo_t*, Rgb)>;

// Draws a one-colour symbol twice: a dark copy a little lower, then the white one.
void whiteSymbol(cairo_t* cr, const Symbol& symbol) {
    cairo_save(cr);
    cairo_translate(cr, 0, kShadowDrop);
    // The shadow is drawn opaque and faded as a whole, so overlapping strokes within a symbol do
    // not show up as darker patches.
    cairo_push_group(cr);
    symbol(cr, {0, 0, 0});
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, kShadowAlpha);
    cairo_restore(cr);
    // Symbols cut holes with the clear operator, so each copy is drawn in a group of its own.
    cairo_push_group(cr);
    symbol(cr, kWhite);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// Sets the colour as well as the pen, and the setting stays in force: later fills and strokes in
// the same symbol use it until something changes it.
void strokeStyle(cairo_t* cr, Rgb c, double width = kStroke) {
    draw::source(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

// Fills with the source already set on the context. Angle 0 points right, and positive angles turn
// clockwise because y grows downwards.
void arrowHead(cairo_t* cr, double x, double y, double angle, double size) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    // The 2.5 rounding is added outside the triangle, so at size 12 the tip lies 10.8 + 2.5 = 13.3
    // units ahead of (x, y).
    draw::roundedPolygon(cr, {{size * 0.9, 0}, {-size * 0.5, size * 0.8}, {-size * 0.5, -size * 0.8}}, 2.5);
    cairo_fill(cr);
    cairo_restore(cr);
}

void shuffle(cairo_t* cr, Rgb c) {
    strokeStyle(cr, c);
    cairo_new_path(cr);
    cairo_move_to(cr, 16, 30);
    cairo_curve_to(cr, 42, 30, 48, 66, 70, 66);
    cairo_move_to(cr, 16, 66);
    cairo_curve_to(cr, 42, 66, 48, 30, 70, 30);
    cairo_stroke(cr);
    draw::source(cr, c);
    // Centred 4 units past the ends of the strands, so each head hides the round cap of its line.
    arrowHead(cr, 74, 30, 0, 12);
    arrowHead(cr, 74, 66, 0, 12);
}

void undo(cairo_t* cr, Rgb c) {
    strokeStyle(cr, c);
    cairo_new_path(cr);
    // Sweeps 270 degrees clockwise, from -171 to 99, which leaves the lower left quarter open.
    cairo_arc(cr, 50, 54, 26, -kPi * 0.95, kPi * 0.55);
    cairo_stroke(cr);
    draw::source(cr, c);
    arrowHead(cr, 24, 44, -kPi / 2 - 0.25, 14);
}

void home(cairo_t* cr, Rgb c) {
    draw::source(cr, c);
    cairo_new_path(cr);
    draw::roundedPolygon(cr, {{48, 14}, {84, 46}, {12, 46}}, 4);
    cairo_fill(cr);
    cairo_new_path(cr);
    // The walls start at y = 40 while the rounded roof reaches down to 50; the overlap prevents a
    // seam between the two fills.
    draw::roundedRect(cr, 22, 40, 52, 42, 5);
    cairo_fill(cr);
    cairo_new_path(cr);
    draw::roundedRect(cr, 40, 56, 16, 26, 3);
    // Clearing makes the door transparent, so the button behind shows through. Drawn outside a
    // group, this would erase the button too.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void gear(cairo_t* cr, Rgb c) {
    draw::source(cr, c);
    cairo_new_path(cr);
    constexpr int teeth = 8;
    for (int i = 0; i < teeth; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 48, 48);
        cairo_rotate(cr, i * 2 * kPi / teeth);
        // The path keeps its points when the matrix is restored, so eight teeth, 45 degrees apart,
        // gather in one path for a single fill. Each spans radius 22 to 40 and is rooted under the
        // disc of radius 28 drawn next.
        draw::roundedRect(cr, -7, -40, 14, 18, 3);
        cairo_restore(cr);
    }
    cairo_fill(cr);
    cairo_new_path(cr);
    draw::circle(cr, 48, 48, 28);
    cairo_fill(cr);
    cairo_new_path(cr);
    draw::circle(cr, 48, 48, 11);
    // The hub hole needs the group as well, for the same reason as the door in home().
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// The shared body of soundOn and soundOff; rounding takes its right edge to x = 51, and the waves
// or the cross go to the right of that.
void speaker(cairo_t* cr, Rgb c) {
    draw::source(cr, c);
    cairo_new_path(cr);
    draw::roundedPolygon(cr, {{14, 36}, {28, 36}, {48, 18}, {48, 78}, {28, 60}, {14, 60}}, 3);
    cairo_fill(cr);
}

void soundOn(cairo_t* cr, Rgb c) {
    speaker(cr, c);
    strokeStyle(cr, c, 7);
    // Two quarter-circle waves share a centre at the speaker's mouth. The outer one reaches 52 +
    // 28 + 3.5 = 83.5, still inside the square.
    for (double r : {14.0, 28.0}) {
        cairo_new_path(cr);
        cairo_arc(cr, 52, 48, r, -kPi / 4, kPi / 4);
        cairo_stroke(cr);
    }
}

void soundOff(cairo_t* cr, Rgb c) {
    speaker(cr, c);
    strokeStyle(cr, c, 7);
    cairo_new_path(cr);
    cairo_move_to(cr, 60, 36);
    cairo_line_to(cr, 82, 60);
    cairo_move_to(cr, 82, 36);
    cairo_line_to(cr, 60, 60);
    cairo_stroke(cr);
}

void notes(cairo_t* cr, Rgb c) {
    draw::source(cr, c);
    cairo_new_path(cr);
    // Each ellipse opens its own subpath, so one fill paints both note heads with no line joining
    // them.
    draw::ellipse(cr, 30, 70, 12, 9);
    draw::ellipse(cr, 66, 62, 12, 9);
    cairo_fill(cr);
    strokeStyle(cr, c, 7);
    cairo_new_path(cr);
    // The stems stand at x = 39 and 75, just inside the right edges of the heads at 42 and 78, so
    // they join without a gap.
    cairo_move_to(cr, 39, 68);
    cairo_line_to(cr, 39, 24);
    cairo_line_to(cr, 75, 16);
    cairo_line_to(cr, 75, 60);
    cairo_stroke(cr);
    // Thickens the beam with a second stroke, parallel to the first and 4 units lower, so that it
    // grows mostly downwards.
    cairo_set_line_width(cr, 10);
    cairo_move_to(cr, 39, 28);
    cairo_line_to(cr, 75, 20);
    cairo_stroke(cr);
}

void musicOn(cairo_t* cr, Rgb c) { notes(cr, c); }

void musicOff(cairo_t* cr, Rgb c) {
    notes(cr, c);
    // A slash with a gap cut around it so it reads over the notes.
    cairo_new_path(cr);
    cairo_move_to(cr, 14, 14);
    cairo_line_to(cr, 82, 82);
    // The cleared band is 16 wide and the slash drawn into it is 7, leaving 4.5 units of gap on
    // either side.
    cairo_set_line_width(cr, 16);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_stroke(cr);
    // The operator must go back before the slash is drawn, or the second stroke would erase as
    // well.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    strokeStyle(cr, c, 7);
    cairo_move_to(cr, 14, 14);
    cairo_line_to(cr, 82, 82);
    cairo_stroke(cr);
}

void share(cairo_t* cr, Rgb c) {
    strokeStyle(cr, c, 6);
    cairo_new_path(cr);
    cairo_move_to(cr, 28, 48);
    cairo_line_to(cr, 68, 24);
    cairo_move_to(cr, 28, 48);
    cairo_line_to(cr, 68, 72);
    cairo_stroke(cr);
    draw::source(cr, c);
    // The discs come after the lines and cover their ends.
    for (auto [x, y] : {std::pair{28.0, 48.0}, std::pair{68.0, 24.0}, std::pair{68.0, 72.0}}) {
        cairo_new_path(cr);
        draw::circle(cr, x, y, 12);
        cairo_fill(cr);
    }
}

void play(cairo_t* cr, Rgb c) {
    draw::source(cr, c);
    cairo_new_path(cr);
    // The rounding of 6 widens the triangle to x = 26 to 82. That box lies right of centre, but
    // the triangle's centre of mass, x = 46.7, is close to the middle.
    draw::roundedPolygon(cr, {{32, 20}, {76, 48}, {32, 76}}, 6);
    cairo_fill(cr);
}

void back(cairo_t* cr, Rgb c) {
    strokeStyle(cr, c, 11);
    cairo_new_path(cr);
    cairo_move_to(cr, 78, 48);
    // The shaft stops at 30, not at the tip's 24: its round cap adds 5.5, so it ends at 24.5 and
    // does not blunt the point.
    cairo_line_to(cr, 30, 48);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 24);
    cairo_line_to(cr, 24, 48);
    cairo_line_to(cr, 50, 72);
    cairo_stroke(cr);
}

void closeX(cairo_t* cr, Rgb c) {
    strokeStyle(cr, c, 12);
    cairo_new_path(cr);
    cairo_move_to(cr, 26, 26);
    cairo_line_to(cr, 70, 70);
    cairo_move_to(cr, 70, 26);
    cairo_line_to(cr, 26, 70);
    cairo_stroke(cr);
}

void video(cairo_t* cr, Rgb c) {
    draw::source(cr, c);
    cairo_new_path(cr);
    draw::roundedRect(cr, 12, 28, 52, 40, 8);
    cairo_fill(cr);
    cairo_new_path(cr);
    // The lens starts at 68 - 2 = 66, two units clear of the camera body's edge at 64.
    draw::roundedPolygon(cr, {{68, 44}, {84, 32}, {84, 64}, {68, 52}}, 2);
    cairo_fill(cr);
}

// ---- coloured object icons ----

void bulb(cairo_t* cr) {
    // Rays.
    strokeStyle(cr, hex(0xFFE082), 5);
    // Five rays fan out around straight up, 0.55 radians (about 31 degrees) apart. They are added
    // to the current path without clearing it, so that path must be empty on entry.
    for (int i = -2; i <= 2; ++i) {
        const double a = -kPi / 2 + i * 0.55;
        cairo_move_to(cr, 48 + std::cos(a) * 36, 40 + std::sin(a) * 36);
        cairo_line_to(cr, 48 + std::cos(a) * 44, 40 + std::sin(a) * 44);
    }
    cairo_stroke(cr);
    cairo_new_path(cr);
    // The glass sweeps 252 degrees and leaves the bottom open; the lines after it taper to the
    // neck, 20 units wide.
    cairo_arc(cr, 48, 40, 24, kPi * 0.8, kPi * 2.2);
    cairo_line_to(cr, 58, 66);
    cairo_line_to(cr, 38, 66);
    cairo_close_path(cr);
    draw::fillStroke(cr, hex(0xFFD54F), hex(0xC77C02), 3);
    cairo_new_path(cr);
    draw::ellipse(cr, 40, 32, 6, 9);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        // Each ring of the screw base is 2 units narrower than the one above and moves in by 1, so
        // they stay centred on x = 48.
        draw::roundedRect(cr, 36 + i, 68 + i * 7, 24 - 2 * i, 6, 3);
        draw::fillStroke(cr, hex(0xB0BEC5), hex(0x546E7A), 2);
    }
}

void lock(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_arc(cr, 48, 40, 17, kPi, 2 * kPi);
    cairo_line_to(cr, 65, 48);
    cairo_move_to(cr, 31, 48);
    cairo_line_to(cr, 31, 40);
    // The shackle is stroked 10 wide in dark and then 5 wide in light, which leaves a 2.5 unit rim
    // on each side.
    strokeStyle(cr, hex(0x546E7A), 10);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 48, 40, 17, kPi, 2 * kPi);
    strokeStyle(cr, hex(0xB0BEC5), 5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // Painted after the shackle so that the body hides the lower ends of its legs.
    draw::roundedRect(cr, 20, 44, 56, 40, 8);
    draw::verticalGradient(cr, 44, 84, hex(0xFFD54F), hex(0xF9A825));
    cairo_fill_preserve(cr);
    draw::source(cr, hex(0xB26A00));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_new_path(cr);
    draw::circle(cr, 48, 60, 6);
    draw::source(cr, hex(0x6D4C00));
    cairo_fill(cr);
    cairo_new_path(cr);
    draw::roundedRect(cr, 45, 62, 6, 12, 2);
    cairo_fill(cr);
}

void check(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 18, 50);
    cairo_line_to(cr, 40, 72);
    cairo_line_to(cr, 80, 26);
    strokeStyle(cr, {1, 1, 1}, 20);
    // The path is kept for the second stroke; 20 units of white under 12 of green leave a 4 unit
    // rim.
    cairo_stroke_preserve(cr);
    strokeStyle(cr, hex(0x2E9E44), 12);
    cairo_stroke(cr);
}

void giftBox(cairo_t* cr) {
    cairo_new_path(cr);
    draw::roundedRect(cr, 18, 44, 60, 40, 5);
    draw::fillStroke(cr, hex(0xE53935), hex(0x8E1B1B), 3);
    cairo_new_path(cr);
    draw::roundedRect(cr, 12, 32, 72, 16, 4);
    draw::fillStroke(cr, hex(0xEF5350), hex(0x8E1B1B), 3);
    cairo_new_path(cr);
    // The ribbon comes after box and lid so that it runs unbroken over both.
    cairo_rectangle(cr, 42, 32, 12, 52);
    draw::source(cr, hex(0xFFCA28));
    cairo_fill(cr);
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 48, 32);
        // side mirrors the loop about x = 48, so one set of control points draws both halves of
        // the bow.
        cairo_curve_to(cr, 48 + side * 6, 10, 48 + side * 30, 12, 48 + side * 22, 28);
        cairo_curve_to(cr, 48 + side * 18, 32, 48 + side * 8, 32, 48, 32);
        draw::fillStroke(cr, hex(0xFFCA28), hex(0xB26A00), 2.5);
    }
}

void trophy(cairo_t* cr) {
    strokeStyle(cr, hex(0xF9A825), 6);
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        // Draws the outward half of each handle: 90 to 270 degrees on the left, -90 to 90 on the
        // right. The cup follows and covers the inner ends.
        cairo_arc(cr, 48 + side * 26, 34, 11, side < 0 ? kPi * 0.5 : -kPi * 0.5, side < 0 ? kPi * 1.5 : kPi * 0.5);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 24, 18);
    cairo_line_to(cr, 72, 18);
    cairo_curve_to(cr, 72, 50, 60, 60, 48, 60);
    cairo_curve_to(cr, 36, 60, 24, 50, 24, 18);
    draw::verticalGradient(cr, 18, 60, hex(0xFFE082), hex(0xF9A825));
    cairo_fill_preserve(cr);
    draw::source(cr, hex(0xB26A00));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_new_path(cr);
    draw::roundedRect(cr, 43, 58, 10, 14, 2);
    draw::fillStroke(cr, hex(0xF9A825), hex(0xB26A00), 2.5);
    cairo_new_path(cr);
    draw::roundedRect(cr, 30, 70, 36, 12, 3);
    draw::fillStroke(cr, hex(0x8D6E63), hex(0x4E342E), 2.5);
    cairo_new_path(cr);
    draw::star(cr, 48, 36, 10, 4.5, 5);
    draw::source(cr, hex(0xFFFFFF), 0.85);
    cairo_fill(cr);
}

const std::map<std::string, std::function<void(cairo_t*)>>& table() {
    // Adapts a one-colour symbol to the table's signature. The inner lambda copies the function
    // pointer, so it stays valid after this helper is gone.
    auto white = [](void (*symbol)(cairo_t*, Rgb)) {
        return [symbol](cairo_t* cr) { whiteSymbol(cr, symbol); };
    };
    // Built on the first call and then reused. A new icon needs just an entry here, since names()
    // and paint() both read this map.
    static const std::map<std::string, std::function<void(cairo_t*)>> icons{
        {"icon_shuffle", white(shuffle)},     {"icon_undo", white(undo)},
        {"icon_home", white(home)},           {"icon_settings", white(gear)},
        {"icon_sound_on", white(soundOn)},    {"icon_sound_off", white(soundOff)},
        {"icon_music_on", white(musicOn)},    {"icon_music_off", white(musicOff)},
        {"icon_share", white(share)},         {"icon_play", white(play)},
        {"icon_back", white(back)},           {"icon_close", white(closeX)},
        {"icon_video", white(video)},         {"icon_hint", bulb},
        {"icon_lock", lock},                  {"icon_check", check},
        {"icon_gift", giftBox},               {"icon_trophy", trophy},
    };
    return icons;
}

}  // namespace

const std::vector<std::string>& IconPainter::names() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> v;
        // The map is ordered by key, so the list comes out alphabetically, from icon_back to
        // icon_video.
        for (const auto& [name, paint] : table()) {
            v.push_back(name);
        }
        return v;
    }();
    return list;
}

void IconPainter::paint(cairo_t* cr, const std::string& name, double size) {
    const auto it = table().find(name);
    if (it == table().end()) {
        // An unknown name draws nothing and reports nothing.
        return;
    }
    cairo_save(cr);
    // Line weights scale with the shape: at size 48 the factor is 0.5 and a 9 unit stroke becomes
    // 4.5 pixels. size must not be zero, because cairo rejects a matrix that cannot be inverted.
    cairo_scale(cr, size / kDesign, size / kDesign);
    it->second(cr);
    cairo_restore(cr);
}
