#pragma once
// Stacks the active children from the top down, each as tall as `childHeight` (or its own height when
// that is 0) and, with `controlWidth`, as wide as the padded width.
#include "engine/layout/LayoutGroup.h"

namespace engine {

class VerticalLayout : public LayoutGroup {
public:
    float spacing = 0;
    float childHeight = 0;
    bool controlWidth = true;

protected:
    float Arrange(const std::vector<GameObject*>& children, Vec2 size) override;
};

}  // namespace engine
