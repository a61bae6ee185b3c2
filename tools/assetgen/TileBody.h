#pragma once

#include "Draw.h"
#include "FaceSet.h"

#include <cairo.h>

// Colours of a theme's tile body; the shape is the same for all themes.
struct TileStyle {
    draw::Rgb faceTop;
    draw::Rgb faceBottom;
    draw::Rgb rim;       // the layer of the side next to the face
    draw::Rgb back;      // the deeper layer of the side
    draw::Rgb outline;
};

// The blank tile: a face at the upper right of the picture with its thickness down and to the left.
class TileBody {
public:
    static constexpr int kWidth = 186;   // 93 units at 2 pixels per unit
    static constexpr int kHeight = 250;  // 125 units
    static constexpr double kDepth = 18;  // 9 units, the shift between stacked layers

    explicit TileBody(const TileStyle& style) : style_(style) {}

    // Paints the blank tile with its top-left corner at (0, 0).
    void paint(cairo_t* cr) const;
    // The area left for the face drawing, inside the face's border.
    static FaceArea faceArea();

private:
    TileStyle style_;
};
