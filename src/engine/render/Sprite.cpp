/*
 * Builds sprites over a given rectangle or over a whole texture, and settles the fallbacks for
 * scale and name.
 */
#include "engine/render/Sprite.h"

namespace engine {

// A zero, negative or NaN scale becomes kPixelsPerUnit, so NativeSize() never divides by zero.
Sprite::Sprite(std::shared_ptr<Texture> texture, PixelRect rect, std::string name, SpriteBorder border,
               float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(rect), name_(std::move(name)), border_(border),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : kPixelsPerUnit) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, std::string name, SpriteBorder border,
                                       float pixelsPerUnit) {
    if (!texture) return nullptr;
    PixelRect rect{0, 0, texture->width(), texture->height()};
    if (name.empty()) name = texture->name();
    return std::make_shared<Sprite>(std::move(texture), rect, std::move(name), border, pixelsPerUnit);
}

}  // namespace engine
