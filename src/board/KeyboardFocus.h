#pragma once
// Where the arrow keys take the board's focus: among the free tiles, the nearest one in the arrow's
// direction, measured on screen (a tile's place with its layer's shift). Distance across the arrow
// counts double, so a tile straight ahead beats a closer one off to the side.
#include <vector>

#include "engine/core/Math.h"

class KeyboardFocus {
public:
    // A tile's centre on screen, in board units (y up), from its layer, row and column.
    static engine::Vec2 ScreenPlace(int layer, int row, int column);
    // The index in `places` of the nearest point from `from` in the direction (dx, dy) (one of them
    // 0, the other 1 or -1); -1 when none lies that way. Ties go to the lower index.
    static int Nearest(const std::vector<engine::Vec2>& places, engine::Vec2 from, int dx, int dy);
    // The index of the top-left-most point (the first focus), -1 for none.
    static int First(const std::vector<engine::Vec2>& places);
    // The index of the point closest to `from`, -1 for none.
    static int Closest(const std::vector<engine::Vec2>& places, engine::Vec2 from);
};
