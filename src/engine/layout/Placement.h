#pragma once
// Where a scene object's rectangle lands on the canvas: the map from its own space (origin at its
// pivot, design units, y up) to canvas space (origin at the canvas's lower-left corner), and its size.
// Roots are placed inside the whole canvas.
#include "engine/core/Affine2.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject;

struct Placement {
    Affine2 toCanvas;
    Vec2 size;
    Vec2 pivot;
    bool keepsDirection = false;   // set from the object up (Transform::keepsDirection)

    // The canvas itself, as wide as it is now (or `width` units): the parent of every root.
    static Placement CanvasRoot();
    static Placement CanvasRoot(float width);
    // A child's placement from its parent's placement and its own transform. In a right-to-left language
    // the child stands mirrored in its parent, as desktop toolkits lay such screens out: its anchors,
    // pivot and horizontal offset taken from the other side.
    static Placement Child(const Placement& parent, const Transform& transform);
    // Walks up from the object to its root.
    static Placement Of(const GameObject* object);

    // The rectangle in the object's own space.
    Rect LocalRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
    // Axis-aligned bounds of the rectangle on the canvas.
    Rect CanvasBounds() const;
    // Whether a canvas point falls inside the (possibly rotated) rectangle; false for a zero scale.
    bool Contains(Vec2 canvasPoint) const;
    // A canvas point in the object's own space; false for a zero scale.
    bool CanvasToLocal(Vec2 canvasPoint, Vec2& local) const;
};

}  // namespace engine
