/*
 * Builds placements from the root down: the canvas is the outermost parent, and Child composes one
 * transform at a time onto its parent's map. Of does this for a whole ancestor chain. The hit
 * tests go the other way, through the inverse of the finished map.
 */
#include "engine/layout/Placement.h"

#include <algorithm>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/text/Language.h"

namespace engine {

Placement Placement::CanvasRoot() { return CanvasRoot(Canvas::Width()); }

Placement Placement::CanvasRoot(float width) { return {Affine2::Identity(), {width, Canvas::kHeight}, {0, 0}}; }

Placement Placement::Child(const Placement& parent, const Transform& given) {
    // Passed on in the result, so one keepsDirection stops the mirroring for the whole subtree.
    const bool keeps = parent.keepsDirection || given.keepsDirection;
    Transform mirrored;
    const bool mirror = !keeps && Language::RightToLeft();
    if (mirror) {
        mirrored = given;
        // Reads `given`, since the ends swap: anchors 0 to 0.25 become 0.75 to 1.
        mirrored.anchorMin.x = 1 - given.anchorMax.x;
        mirrored.anchorMax.x = 1 - given.anchorMin.x;
        mirrored.pivot.x = 1 - given.pivot.x;
        mirrored.anchoredPosition.x = -given.anchoredPosition.x;
        mirrored.localEulerAngles.z = -given.localEulerAngles.z;
    }
    const Transform& t = mirror ? mirrored : given;
    Rect r = t.LocalRect(parent.size, parent.pivot);
    Vec2 pivotPos = {r.x + t.pivot.x * r.w, r.y + t.pivot.y * r.h};
    Affine2 local = Affine2::Translate(pivotPos);
    if (t.localEulerAngles.z != 0) local = local * Affine2::Rotate(t.localEulerAngles.z);
    if (t.localScale.x != 1 || t.localScale.y != 1) local = local * Affine2::Scale(t.localScale.x, t.localScale.y);
    // Scale lives only in the map; the size stays unscaled, so children lay out in unscaled units.
    return {parent.toCanvas * local, {r.w, r.h}, t.pivot, keeps};
}

Placement Placement::Of(const GameObject* object) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = object; o; o = o->parent()) chain.push_back(o);
    Placement p = CanvasRoot();
    // The chain runs from object to root, hence the reverse walk; a null object yields the canvas
    // itself.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = Child(p, (*it)->transform);
    return p;
}

Rect Placement::CanvasBounds() const {
    Rect l = LocalRect();
    // Under rotation any corner can be the extreme one, so all four are mapped.
    Vec2 corners[4] = {toCanvas.Apply({l.x, l.y}), toCanvas.Apply({l.x + l.w, l.y}),
                       toCanvas.Apply({l.x, l.y + l.h}), toCanvas.Apply({l.x + l.w, l.y + l.h})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool Placement::CanvasToLocal(Vec2 canvasPoint, Vec2& local) const {
    Affine2 inverse;
    if (!toCanvas.Inverse(inverse)) return false;
    local = inverse.Apply(canvasPoint);
    return true;
}

bool Placement::Contains(Vec2 canvasPoint) const {
    Vec2 local;
    // The && keeps `local` from being read when there is no inverse, as it is then unset.
    return CanvasToLocal(canvasPoint, local) && LocalRect().Contains(local);
}

}  // namespace engine
