#pragma once
#include <memory>
// Base of the helpers that arrange an object's active children. They arrange again late in any frame
// in which the set of active children changed, and at once on Rebuild(); after changing a setting,
// call Rebuild() or SetDirty(). With `fitHeight` the object's own height follows its children, which is
// what a scroll view's content needs.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    bool fitHeight = false;

    void Rebuild();
    void SetDirty() { dirty_ = true; }
    void OnEnable() override { dirty_ = true; }
    void LateUpdate() override;

protected:
    // Places `children` inside a rectangle of `size`; returns the height they need.
    virtual float Arrange(const std::vector<GameObject*>& children, Vec2 size) = 0;

private:
    std::vector<GameObject*> ActiveChildren() const;
    // Weak, so a new child that reuses a destroyed one's address is still seen as new.
    std::vector<std::weak_ptr<GameObject>> arranged_;
    bool dirty_ = true;
};

}  // namespace engine
