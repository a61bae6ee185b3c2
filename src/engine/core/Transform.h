#pragma once
// Placement of a scene object inside its parent, in canvas design units (x right, y up).
// It is a rectangle transform: anchors pick a reference point or area in the parent's rectangle,
// `anchoredPosition` places the pivot relative to it and `sizeDelta` grows the rectangle beyond the
// anchor area (with both anchors equal, `sizeDelta` is the size itself).
#include "engine/core/Math.h"

namespace engine {

struct Transform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec3 anchoredPosition{};   // z is kept for tweens; drawing ignores it
    Vec2 sizeDelta{100, 100};
    Vec3 localScale{1, 1, 1};
    Vec3 localEulerAngles{};   // degrees; drawing uses z (counter-clockwise)
    // This object and everything under it keep their left-to-right places in a right-to-left language,
    // where the rest of the screen is mirrored (a board of tiles, a scrolled content).
    bool keepsDirection = false;

    // The usual anchor presets.
    void AnchorCenter() { anchorMin = anchorMax = {0.5f, 0.5f}; }
    void AnchorTop() { anchorMin = anchorMax = {0.5f, 1.f}; }
    void AnchorBottom() { anchorMin = anchorMax = {0.5f, 0.f}; }
    void AnchorTopLeft() { anchorMin = anchorMax = {0.f, 1.f}; }
    void Stretch() { anchorMin = {0, 0}; anchorMax = {1, 1}; sizeDelta = {0, 0}; anchoredPosition = {}; }
    void StretchHorizontal(float y, float height) {
        anchorMin.x = 0; anchorMax.x = 1; sizeDelta.x = 0; anchoredPosition.y = y; sizeDelta.y = height;
    }

    // Rectangle in the parent's local space, given the parent's own rectangle size. The parent's
    // rectangle is centred on its pivot... its lower-left corner is at -pivot * size.
    Rect LocalRect(Vec2 parentSize, Vec2 parentPivot) const {
        Vec2 parentMin = {-parentPivot.x * parentSize.x, -parentPivot.y * parentSize.y};
        Vec2 aMin = {parentMin.x + anchorMin.x * parentSize.x, parentMin.y + anchorMin.y * parentSize.y};
        Vec2 aMax = {parentMin.x + anchorMax.x * parentSize.x, parentMin.y + anchorMax.y * parentSize.y};
        Vec2 size = {aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
        // The reference point of the pivot is the point of the anchor area at the pivot's fraction.
        Vec2 ref = {aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
        Vec2 pivotPos = {ref.x + anchoredPosition.x, ref.y + anchoredPosition.y};
        return {pivotPos.x - pivot.x * size.x, pivotPos.y - pivot.y * size.y, size.x, size.y};
    }
};

}  // namespace engine
