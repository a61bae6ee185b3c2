#include "engine/render/Canvas.h"

#include <algorithm>

namespace engine {

Letterbox Canvas::Fit(int outputWidth, int outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0) return {};
    float scale = std::min(outputWidth / kWidth, outputHeight / kHeight);
    Letterbox box;
    box.scale = scale;
    box.w = kWidth * scale;
    box.h = kHeight * scale;
    box.x = (outputWidth - box.w) * 0.5f;
    box.y = (outputHeight - box.h) * 0.5f;
    return box;
}

Vec2 Letterbox::OutputToDesign(Vec2 pixel) const {
    if (scale <= 0) return {};
    return {(pixel.x - x) / scale, Canvas::kHeight - (pixel.y - y) / scale};
}

Vec2 Letterbox::DesignToOutput(Vec2 design) const {
    return {x + design.x * scale, y + (Canvas::kHeight - design.y) * scale};
}

}  // namespace engine
