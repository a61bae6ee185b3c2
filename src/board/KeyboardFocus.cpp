/*
 * Picks the point the focus goes to by scanning a list once and keeping the best index.
 * ScreenPlace turns grid positions into such points, and Nearest, First and Closest search them.
 * No state is kept, so an index is good only for the list passed in.
 */
#include "board/KeyboardFocus.h"

#include <cmath>
#include <limits>

#include "board/BoardFit.h"
#include "board/TileGeometry.h"

namespace {
constexpr float kAcrossWeight = 2.f;   // distance across the arrow counts this much more
constexpr float kAhead = 0.5f;         // a point must lie this far ahead (board units) to count
}  // namespace

engine::Vec2 KeyboardFocus::ScreenPlace(int layer, int row, int column) {
    return {TileGeometry::kColumnStep * column + BoardFit::kLayerShift * layer,
            -TileGeometry::kRowStep * row + BoardFit::kLayerShift * layer};
}

int KeyboardFocus::Nearest(const std::vector<engine::Vec2>& places, engine::Vec2 from, int dx, int dy) {
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < places.size(); ++i) {
        const float ox = places[i].x - from.x, oy = places[i].y - from.y;
        const float ahead = ox * dx + oy * dy;
        // The starting point itself gives 0 here and drops out, so it may stay in the list.
        if (ahead < kAhead) continue;
        const float across = std::fabs(dx != 0 ? oy : ox);
        // For example, 100 ahead and 0 across scores 100, while 60 ahead and 30 across scores 60 +
        // 2 * 30 = 120 and loses.
        const float score = ahead + kAcrossWeight * across;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int KeyboardFocus::First(const std::vector<engine::Vec2>& places) {
    int best = -1;
    for (size_t i = 0; i < places.size(); ++i) {
        if (best < 0) {
            best = static_cast<int>(i);
            continue;
        }
        const engine::Vec2 p = places[i], b = places[best];
        // Heights within 0.5 count as one row, where the smaller x wins: (5, -0.3) replaces (10,
        // 0).
        if (p.y > b.y + kAhead || (std::fabs(p.y - b.y) <= kAhead && p.x < b.x)) best = static_cast<int>(i);
    }
    return best;
}

int KeyboardFocus::Closest(const std::vector<engine::Vec2>& places, engine::Vec2 from) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < places.size(); ++i) {
        const float ox = places[i].x - from.x, oy = places[i].y - from.y;
        const float d = ox * ox + oy * oy;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}
