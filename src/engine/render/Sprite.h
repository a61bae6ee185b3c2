#pragma once
// A picture to draw: a rectangle of a texture, its size in design units and, for pictures that
// stretch, the nine-slice border. Pictures ship at two pixels per design unit.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// Border widths in picture pixels: the parts that keep their size when a sliced image stretches.
struct SpriteBorder {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool IsZero() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
    bool operator==(const SpriteBorder&) const = default;
};

// Pixel rectangle inside a texture, origin at the picture's top-left corner.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

class Sprite {
public:
    static constexpr float kPixelsPerUnit = 2.f;

    // The whole texture; null when the texture is null.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, std::string name = {},
                                          SpriteBorder border = {}, float pixelsPerUnit = kPixelsPerUnit);
    Sprite(std::shared_ptr<Texture> texture, PixelRect rect, std::string name, SpriteBorder border, float pixelsPerUnit);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const PixelRect& rect() const { return rect_; }
    const std::string& name() const { return name_; }
    const SpriteBorder& border() const { return border_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in design units at which the picture looks as drawn.
    Vec2 NativeSize() const { return {rect_.w / pixelsPerUnit_, rect_.h / pixelsPerUnit_}; }

private:
    std::shared_ptr<Texture> texture_;
    PixelRect rect_;
    std::string name_;
    SpriteBorder border_;
    float pixelsPerUnit_;
};

}  // namespace engine
