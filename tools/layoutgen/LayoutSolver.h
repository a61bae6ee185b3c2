#pragma once
// Proves that a layout can be cleared under the free-tile rule, faces aside: it searches for an order of
// pairs of tiles that are free together. Depth first, most promising pairs first, remembering every set of
// removed tiles that was already found to lead nowhere.
#include <optional>
#include <utility>
#include <vector>

#include "board/BoardRules.h"

class LayoutSolver {
public:
    static constexpr int kMaxTiles = 192;
    static constexpr long kDefaultStateBudget = 2'000'000;

    struct Result {
        bool solved = false;
        bool gaveUp = false;  // the state budget ran out before an answer
        long states = 0;      // positions searched
        std::vector<std::pair<int, int>> pairs;  // a clearing order, indexes into the tiles
    };

    // At most kMaxTiles tiles; more are refused (not solved, gave up).
    static Result Solve(const std::vector<TilePos>& tiles, long stateBudget = kDefaultStateBudget);
};
