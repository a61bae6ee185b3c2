#pragma once

#include "FaceSet.h"

// Theme 1: a traditional mahjong set (dots, bamboo, characters, winds, dragons, a flower and a season).
class ClassicFaces : public FaceSet {
public:
    int count() const override;
    std::string name(int index) const override;
    void paint(cairo_t* cr, int index, const FaceArea& area) const override;
};
