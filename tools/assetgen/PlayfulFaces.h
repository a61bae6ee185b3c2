#pragma once

#include "FaceSet.h"

// Theme 3: a playful set of pictures (fruit, animals, nature and treats) drawn as vector shapes.
class PlayfulFaces : public FaceSet {
public:
    int count() const override;
    std::string name(int index) const override;
    void paint(cairo_t* cr, int index, const FaceArea& area) const override;
};
