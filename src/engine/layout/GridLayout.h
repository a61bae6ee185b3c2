#pragma once
// Arranges the active children in a grid of equal cells, row by row from the top-left corner.
#include "engine/layout/LayoutGroup.h"

namespace engine {

class GridLayout : public LayoutGroup {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int columns = 0;            // 0: as many as fit the width
    bool centerColumns = true;  // centre the block of columns in the width

protected:
    float Arrange(const std::vector<GameObject*>& children, Vec2 size) override;
};

}  // namespace engine
