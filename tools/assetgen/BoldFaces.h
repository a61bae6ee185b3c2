#pragma once

#include "FaceSet.h"

// Theme 2: high contrast for colour-blind players. Four suits told apart by shape as well as colour
// (circle, square, triangle, star), each 1 to 9 shown as a large numeral and as that many pips.
class BoldFaces : public FaceSet {
public:
    int count() const override;
    std::string name(int index) const override;
    void paint(cairo_t* cr, int index, const FaceArea& area) const override;
};
