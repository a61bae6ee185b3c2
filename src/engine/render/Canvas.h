#pragma once
// The design canvas: 720 x 1280 units, portrait, origin at the lower-left corner, y up. A window of
// any size shows it as the largest centred 9:16 viewport that fits, with bars on the spare sides.
#include "engine/core/Math.h"

namespace engine {

// The canvas as it lands in an output of some pixel size. Output pixels have their origin at the
// top-left corner and y down, as windows and pictures do.
struct Letterbox {
    float x = 0, y = 0, w = 0, h = 0;   // the viewport in output pixels
    float scale = 0;                    // output pixels per design unit

    bool operator==(const Letterbox&) const = default;
    // Output pixel -> design point (points outside the viewport map outside the canvas).
    Vec2 OutputToDesign(Vec2 pixel) const;
    Vec2 DesignToOutput(Vec2 design) const;
};

class Canvas {
public:
    static constexpr float kWidth = 720.f;
    static constexpr float kHeight = 1280.f;

    static constexpr Rect DesignRect() { return {0, 0, kWidth, kHeight}; }
    static constexpr Vec2 Center() { return {kWidth * 0.5f, kHeight * 0.5f}; }
    // The largest centred 9:16 viewport inside an output of this size; all zero for an empty output.
    static Letterbox Fit(int outputWidth, int outputHeight);
};

}  // namespace engine
