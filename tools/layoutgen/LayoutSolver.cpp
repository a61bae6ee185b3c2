/*
 * Searches depth first for an order of pairs that clears the board. Search keeps the live
 * BoardRules and a bit set of removed tiles in step through Take and Put, and Step calls itself
 * after each pair it takes. A position whose pairs all fail goes into a dead set, so reaching it
 * again by another order costs one lookup. Solve wraps a single Run and turns its outcome into a
 * Result.
 */
#include "LayoutSolver.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_set>

namespace {

// One bit per tile; kMaxTiles must stay a multiple of 64, or the last tiles have no word.
constexpr int kWords = LayoutSolver::kMaxTiles / 64;
using Removed = std::array<uint64_t, kWords>;

struct RemovedHash {
    size_t operator()(const Removed& r) const {
        uint64_t h = 0x9E3779B97F4A7C15ull;
        for (uint64_t w : r) h = (h ^ w) * 0xBF58476D1CE4E5B9ull + (h >> 29);
        return static_cast<size_t>(h);
    }
};

class Search {
public:
    Search(const std::vector<TilePos>& tiles, long budget) : rules_(tiles), budget_(budget) {}

    bool Run(LayoutSolver::Result& result) {
        const bool solved = Step(result);
        result.states = states_;
        return solved;
    }

    bool gaveUp = false;

private:
    bool Step(LayoutSolver::Result& result) {
        if (rules_.PresentCount() == 0) return true;
        if (++states_ > budget_) {
            gaveUp = true;
            return false;
        }
        if (dead_.count(removed_)) return false;
        std::vector<int> free = rules_.FreeTiles();
        // A single free tile has no partner, so with fewer than two the position is dead.
        if (free.size() >= 2) {
            // Highest tiles first, then those that hold down the most others: taking them opens the board.
            std::vector<std::pair<int, int>> ranked;
            for (int tile : free) ranked.push_back({rules_.Tile(tile).layer * 100 + rules_.DependentCount(tile), tile});
            std::stable_sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.first > b.first; });
            for (size_t i = 0; i < ranked.size(); ++i) {
                for (size_t j = i + 1; j < ranked.size(); ++j) {
                    const int a = ranked[i].second, b = ranked[j].second;
                    Take(a, b);
                    result.pairs.push_back({a, b});
                    // On success the pairs stay in result and the tiles stay removed, so a Search
                    // is good for one Run.
                    if (Step(result)) return true;
                    result.pairs.pop_back();
                    Put(a, b);
                    // Returns before dead_ is filled: a position cut short by the budget is not
                    // proved dead.
                    if (gaveUp) return false;
                }
            }
        }
        dead_.insert(removed_);
        return false;
    }

    void Take(int a, int b) {
        for (int t : {a, b}) {
            rules_.Remove(t);
            removed_[t / 64] |= uint64_t{1} << (t % 64);
        }
    }
    void Put(int a, int b) {
        for (int t : {a, b}) {
            rules_.Restore(t);
            removed_[t / 64] &= ~(uint64_t{1} << (t % 64));
        }
    }

    BoardRules rules_;
    long budget_;
    long states_ = 0;
    Removed removed_{};
    std::unordered_set<Removed, RemovedHash> dead_;
};

}  // namespace

LayoutSolver::Result LayoutSolver::Solve(const std::vector<TilePos>& tiles, long stateBudget) {
    Result result;
    if (static_cast<int>(tiles.size()) > kMaxTiles) {
        result.gaveUp = true;
        return result;
    }
    Search search(tiles, stateBudget);
    result.solved = search.Run(result);
    result.gaveUp = !result.solved && search.gaveUp;
    if (!result.solved) result.pairs.clear();
    return result;
}
