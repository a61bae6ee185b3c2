#pragma once
// Draws a sprite (or, without one, a plain rectangle of its colour) over its object's rectangle.
// Sliced images keep the sprite's border at its natural size and stretch the middle.
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/render/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;   // Simple: fit the whole picture inside the rectangle, centred
    bool cover = false;            // Simple: fill the rectangle at the picture's aspect, its middle shown
    float borderScale = 1.f;       // Sliced: border size multiplier

    Image() = default;
    explicit Image(std::shared_ptr<Sprite> s, Type t = Type::Simple) : sprite(std::move(s)), type(t) {}

    // Resizes the object to the sprite's natural size (design units).
    void SetNativeSize();
    void Draw(DrawList& list, const Placement& placement, float inheritedAlpha) override;

protected:
    bool Keep() override;
    bool SameAsKept() const override;
    const std::shared_ptr<Texture>* DrawnTexture() const override;

private:
    // What the last kept drawing was made from (the sprite's contents never change).
    struct Fields {
        const Sprite* sprite = nullptr;
        Type type = Type::Simple;
        bool preserveAspect = false, cover = false;
        float borderScale = 1.f;
        bool operator==(const Fields&) const = default;
    };
    Fields Now() const { return {sprite.get(), type, preserveAspect, cover, borderScale}; }
    Fields kept_;
};

}  // namespace engine
