#pragma once
// Something that draws inside its object's rectangle: images and texts. The drawn colour is `color`
// times the widget state tint (pressed, not interactable) times the alpha of the groups above it.
// A raycast target is what pointer presses hit; hits ignore the colour, so a fully transparent image
// still catches presses.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class DrawList;
struct Placement;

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
    // The renderer calls this for every enabled graphic of an active object, in hierarchy order.
    virtual void Draw(DrawList& list, const Placement& placement, float inheritedAlpha) = 0;
};

}  // namespace engine
