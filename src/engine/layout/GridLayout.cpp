/*
 * Places each child from its index alone: column and row give a cell centre measured from the
 * parent's top-left corner. The returned height includes the padding, and LayoutGroup applies it
 * when fitHeight is set.
 */
#include "engine/layout/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

float GridLayout::Arrange(const std::vector<GameObject*>& children, Vec2 size) {
    float available = size.x - padding.left - padding.right;
    int cols = columns;
    // n cells need only n - 1 gaps, so one gap is added before dividing: 320 units with cells of
    // 100 and gaps of 10 give 330 / 110 = 3 columns.
    if (cols <= 0) cols = std::max(1, static_cast<int>(std::floor((available + spacing.x) / (cellSize.x + spacing.x))));
    int count = static_cast<int>(children.size());
    int rows = (count + cols - 1) / cols;
    float block = cols * cellSize.x + (cols - 1) * spacing.x;
    float left = padding.left + (centerColumns ? (available - block) * 0.5f : 0.f);
    for (int i = 0; i < count; ++i) {
        Transform& t = children[i]->transform;
        int col = i % cols, row = i / cols;
        t.anchorMin = t.anchorMax = {0, 1};
        t.pivot = {0.5f, 0.5f};
        t.sizeDelta = cellSize;
        t.anchoredPosition.x = left + col * (cellSize.x + spacing.x) + cellSize.x * 0.5f;
        t.anchoredPosition.y = -(padding.top + row * (cellSize.y + spacing.y) + cellSize.y * 0.5f);
    }
    float rowsHeight = rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0.f;
    return padding.top + rowsHeight + padding.bottom;
}

}  // namespace engine
