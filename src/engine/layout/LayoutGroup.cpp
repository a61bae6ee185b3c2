/*
 * Keeps a weak snapshot of the children last arranged. LateUpdate compares it with the active ones
 * and calls Rebuild when they differ or the dirty flag is set; Rebuild renews the snapshot and
 * leaves positions to the subclass's Arrange.
 */
#include "engine/layout/LayoutGroup.h"

#include <algorithm>

#include "engine/layout/Placement.h"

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
        // The comparison is by position, so reordered children also count as a change.
        if (children.size() == arranged_.size() &&
            std::equal(children.begin(), children.end(), arranged_.begin(),
                       [](GameObject* child, const std::weak_ptr<GameObject>& was) { return was.lock().get() == child; }))
            return;
    }
    Rebuild();
}

void LayoutGroup::Rebuild() {
    dirty_ = false;
    auto children = ActiveChildren();
    arranged_.clear();
    for (GameObject* child : children) arranged_.push_back(child->SharedFromThis());
    Vec2 size = Placement::Of(gameObject()).size;
    float needed = Arrange(children, size);
    if (fitHeight) transform().sizeDelta.y += needed - size.y;
}

}  // namespace engine
