/*
 * Moves a cursor down from the top padding, giving each child a centre pivot and a place below the
 * one before, and returns the height used.
 */
#include "engine/layout/VerticalLayout.h"

#include "engine/core/GameObject.h"
#include "engine/layout/Placement.h"

namespace engine {

float VerticalLayout::Arrange(const std::vector<GameObject*>& children, Vec2) {
    float y = padding.top;
    for (GameObject* child : children) {
        Transform& t = child->transform;
        float h = childHeight;
        // Read before the anchors are overwritten below. With stretched anchors sizeDelta is not
        // the height itself, so the resolved size is measured instead.
        if (h <= 0) h = t.anchorMin.y == t.anchorMax.y ? t.sizeDelta.y : Placement::Of(child).size.y;
        t.pivot = {0.5f, 0.5f};
        if (controlWidth) {
            t.anchorMin = {0, 1};
            t.anchorMax = {1, 1};
            t.sizeDelta = {-(padding.left + padding.right), h};
        } else {
            float w = t.anchorMin.x == t.anchorMax.x ? t.sizeDelta.x : Placement::Of(child).size.x;
            t.anchorMin = t.anchorMax = {0.5f, 1};
            t.sizeDelta = {w, h};
        }
        t.anchoredPosition.x = (padding.left - padding.right) * 0.5f;
        t.anchoredPosition.y = -(y + h * 0.5f);
        y += h + spacing;
    }
    // The loop adds a gap after the last child too; it is taken back here.
    if (!children.empty()) y -= spacing;
    return y + padding.bottom;
}

}  // namespace engine
