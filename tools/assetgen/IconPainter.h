#pragma once

#include <cairo.h>

#include <string>
#include <vector>

// The interface's symbols. Each icon is drawn into a square of `size` pixels at the origin:
// white symbols (meant to sit on coloured buttons and bars) get a soft shadow; object icons
// (bulb, lock, gift, trophy, check) have their own colours.
class IconPainter {
public:
    static const std::vector<std::string>& names();
    static void paint(cairo_t* cr, const std::string& name, double size);
};
