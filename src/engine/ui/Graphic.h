#pragma once
// Something that draws inside its object's rectangle: images and texts. The drawn colour is `color`
// times the widget state tint (pressed, not interactable) times the alpha of the groups above it.
// A raycast target is what pointer presses hit; hits ignore the colour, so a fully transparent image
// still catches presses.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/layout/Placement.h"
#include "engine/render/DrawList.h"

namespace engine {

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Set by buttons and toggles to show their state; game code leaves it alone.
    Color stateTint = Color::White();

    void SetAlpha(float alpha) { color.a = alpha; }
    Color DrawnColor(float inheritedAlpha) const {
        return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b,
                color.a * stateTint.a * inheritedAlpha};
    }
    // Adds what the graphic shows to the list.
    virtual void Draw(DrawList& list, const Placement& placement, float inheritedAlpha) = 0;
    // What the frame's walk calls for every enabled graphic of an active object, in hierarchy order:
    // the commands of the last Draw again when nothing they came from has changed (most of a still
    // screen, frame after frame), else Draw.
    void DrawOrReuse(DrawList& list, const Placement& placement, float inheritedAlpha);
    // Whether the last DrawOrReuse reused the commands before (tests).
    bool reusedLastDraw() const { return reused_; }

protected:
    // A graphic whose drawing reads nothing but its placement, the alpha, the colours and fields of its
    // own may have its last commands reused: Keep keeps those fields and says true, SameAsKept compares
    // them with the kept ones. The default keeps nothing and draws every frame (a text keeps a picture
    // cache of its own). Textured commands are kept without their texture, which must be the one
    // DrawnTexture gives.
    virtual bool Keep() { return false; }
    virtual bool SameAsKept() const { return false; }
    virtual const std::shared_ptr<Texture>* DrawnTexture() const { return nullptr; }
    void OnDisable() override { kept_.reset(); }

private:
    // The inputs of the kept commands besides the graphic's own fields, compared byte for byte.
    struct Inputs {
        Affine2 toCanvas;   // the placement's
        Vec2 size, pivot;
        Letterbox box;
        ClipRect clip;
        Color color, stateTint;
        float alpha = 0;
    };
    struct Kept {
        Inputs inputs;
        bool keepsDirection = false;   // the placement's
        std::vector<DrawCommand> commands;
    };
    std::unique_ptr<Kept> kept_;
    bool reused_ = false;
};

}  // namespace engine
