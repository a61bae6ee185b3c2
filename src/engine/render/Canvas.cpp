/*
 * Fits the canvas into an output as a scale, a width and a centred viewport, and converts points
 * between design units and pixels. The output size and the follow rule are shared static state; a
 * change to either ends in SetOutputSize, which signals only when the canvas width differs.
 */
#include "engine/render/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Canvas::Fit(int outputWidth, int outputHeight) { return Fit(outputWidth, outputHeight, follows_); }

Letterbox Canvas::Fit(int outputWidth, int outputHeight, bool follows) {
    if (outputWidth <= 0 || outputHeight <= 0) return {};
    Letterbox box;
    if (follows && outputWidth > outputHeight) {
        // Match the height; the width follows the window up to the widest aspect.
        box.scale = outputHeight / kHeight;
        // A 1920 x 1080 window has scale 0.84375 and a canvas about 2275.6 units wide, below the
        // cap of 3072.
        box.width = std::min(outputWidth / box.scale, kHeight * kMaxAspect);
    } else {
        // The smaller ratio fits both ways: 1080 x 2400 gives min(1.5, 1.875) = 1.5, leaving bars
        // of 240 pixels above and below.
        box.scale = std::min(outputWidth / kWidth, outputHeight / kHeight);
        box.width = kWidth;
    }
    box.w = box.width * box.scale;
    box.h = kHeight * box.scale;
    // A canvas as wide as the output covers it exactly, whatever the rounding of width times scale.
    if (follows && box.width < kHeight * kMaxAspect && outputWidth > outputHeight) box.w = static_cast<float>(outputWidth);
    box.x = (outputWidth - box.w) * 0.5f;
    box.y = (outputHeight - box.h) * 0.5f;
    return box;
}

void Canvas::SetFollowsWindow(bool follows) {
    follows_ = follows;
    SetOutputSize(outputWidth_, outputHeight_);
}

void Canvas::SetOutputSize(int outputWidth, int outputHeight) {
    outputWidth_ = outputWidth;
    outputHeight_ = outputHeight;
    const float width = Fit(outputWidth, outputHeight).width;
    if (width == width_) return;
    // Stored before the signal, so listeners that call Width() get the new value.
    width_ = width;
    Changed().Invoke();
}

std::array<int, 4> Canvas::OutputRect(Rect design) {
    const Letterbox box = Viewport();
    const Vec2 topLeft = box.DesignToOutput({design.x, design.y + design.h});
    const Vec2 bottomRight = box.DesignToOutput({design.x + design.w, design.y});
    const int x = static_cast<int>(std::lround(topLeft.x)), y = static_cast<int>(std::lround(topLeft.y));
    // The size is the difference of rounded edges, so rectangles that share a design edge also
    // share the pixel edge.
    return {x, y, static_cast<int>(std::lround(bottomRight.x)) - x, static_cast<int>(std::lround(bottomRight.y)) - y};
}

Signal<>& Canvas::Changed() {
    static Signal<> changed;
    return changed;
}

Vec2 Letterbox::OutputToDesign(Vec2 pixel) const {
    if (scale <= 0) return {};
    return {(pixel.x - x) / scale, Canvas::kHeight - (pixel.y - y) / scale};
}

Vec2 Letterbox::DesignToOutput(Vec2 design) const {
    return {x + design.x * scale, y + (Canvas::kHeight - design.y) * scale};
}

}  // namespace engine
