#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>
#include <vector>

// The application icon: a small pyramid of classic tiles (two below, one on top) on a jade rounded
// square. The game shows it as Resources/UI/app_icon.png; the desktop gets it in every size of the
// hicolor icon theme and as SVG. Below kDetailedFrom pixels the tile faces would blur into noise, so
// the small sizes get a simpler drawing placed on whole pixels: two tiles, the front one with a red dot.
class AppIconPainter {
public:
    static constexpr int kDetailedFrom = 48;

    // The hicolor sizes written by writeDesktopIcons, smallest first.
    static const std::vector<int>& desktopSizes();

    // Paints the icon into the square of `size` pixels at the origin, picking the drawing for the size.
    static void paint(cairo_t* cr, int size);
    // The detailed drawing at any scale (the SVG and the sizes from kDetailedFrom up).
    static void paintDetailed(cairo_t* cr, double size);

    // Writes <dir>/<n>x<n>/apps/<name>.png for every desktop size and <dir>/scalable/apps/<name>.svg;
    // logs and returns false when a file cannot be written.
    static bool writeDesktopIcons(const std::filesystem::path& dir, const std::string& name);

private:
    static void paintSimple(cairo_t* cr, int size);
};
