/*
 * Arranges the active children again in LateUpdate when dirty_ is set or when they differ, in
 * members or order, from those last arranged.
 */
#include "engine/LayoutGroup.h"

#include <algorithm>

#include "engine/Placement.h"

namespace engine {

std::vector<GameObject*> LayoutGroup::ActiveChildren() const {
    std::vector<GameObject*> out;
    for (auto& child : gameObject()->children())
        if (child->activeSelf() && !child->IsDestroyed()) out.push_back(child.get());
    return out;
}

void LayoutGroup::LateUpdate() {
    if (!dirty_) {
        auto children = ActiveChildren();
        if (children.size() == arranged_.size() && std::equal(children.begin(), children.end(), arranged_.begin()))
            return;
    }
    Rebuild();
}

void LayoutGroup::Rebuild() {
    dirty_ = false;
    auto children = ActiveChildren();
    arranged_.assign(children.begin(), children.end());
    Vec2 size = Placement::Of(gameObject()).size;
    float needed = Arrange(children, size);
    // Adds the difference, not the height itself: needing 120 in a height of 100 adds 20 to
    // sizeDelta.y.
    if (fitHeight) transform().sizeDelta.y += needed - size.y;
}

}  // namespace engine
