#pragma once

#include <cairo.h>

#include <string>

// The rectangle, in pixels of the tile picture, that a face painter may fill.
struct FaceArea {
    double x;
    double y;
    double w;
    double h;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
};

// One theme's faces: names in stored order and a painter for each.
class FaceSet {
public:
    virtual ~FaceSet() = default;
    virtual int count() const = 0;
    virtual std::string name(int index) const = 0;
    virtual void paint(cairo_t* cr, int index, const FaceArea& area) const = 0;
};
