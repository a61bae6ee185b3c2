#pragma once
// The pure tile rules of a board: how a layout grid becomes tiles, which tiles are free, and the backward
// deal that hands out faces so that the board can be cleared. No engine, no pictures, no logging: the game
// screen, the layout tools and the tests all use these same functions.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// One tile's place on the board. A tile covers two columns and two rows of its layer.
struct TilePos {
    int layer = 0;   // 0 (bottom) to 8 on the chapters' grid
    int row = 0;     // 0 to 15 within the layer
    int column = 0;  // 0 to 35 within the row

    // The position within the layer that every neighbour test compares, on the chapters' grid.
    int Coordinate() const { return column + 36 * row; }
    // The same with rows `stride` apart.
    int Coordinate(int stride) const { return column + stride * row; }
    bool operator==(const TilePos&) const = default;
};

// What the free-tile rule says about one tile of a set. Indexes point into the set that was marked.
struct TileMask {
    bool free = true;
    // At most one left neighbour, one right neighbour and one covering tile, in that order.
    std::vector<int> blockers;
};

// The same, without a heap list per tile, for marking whole boards many times over.
struct TileMark {
    bool free = true;
    int count = 0;
    std::array<int, 3> blockers{};
};

// Why a single deal attempt stopped.
enum class DealOutcome {
    Cleared,     // every tile has a face
    DeadEnd,     // one free tile over covered tiles: the attempt is thrown away
    NoFreeTile,  // tiles are left but none is free; they keep no face
    OddTile,     // a single free tile and nothing else, also when the passes ran out with it left: it
                 // gets no face and leaves the board
    Unfinished,  // fewer than two tiles: nothing to pair
};

struct DealAttempt {
    DealOutcome outcome = DealOutcome::Cleared;
    // Pairs in the order they were dealt: pair k gets face k (or the k-th face of a shuffle's list).
    // Indexes point into the list that was dealt. Removing the pairs in this order clears the board.
    std::vector<std::pair<int, int>> pairs;
    int oddTile = -1;  // the tile left over for OddTile
    // Cleared before the pass budget ran out, so one more pass began with no tile left (and, finding no
    // free tile, stopped there).
    bool emptyPass = false;
};

struct DealResult {
    DealAttempt last;       // the attempt that ended the deal
    int attempts = 0;       // attempts made, the last one included
    int deadEnds = 0;       // attempts that met a dead end
    bool budgetSpent = false;  // the last attempt was a dead end and no attempt was left: restart the level
};

// How positions are compared: a neighbour is found at a fixed offset of column + stride * row, on the
// layers below `layers`. The chapters' grid is 36 columns wide, so a tile at its right edge finds
// neighbours at the start of the next row: that is their rule and stays so. A stride wider than the
// layout never wraps, which is the plain rule of the genre (see Fitting).
struct BoardGeometry {
    int stride = 36;
    int layers = 9;
    // No wrap for tiles whose columns lie in 0 .. width - 2: a test moves at most two columns, which
    // never reaches another row when rows are more than `width` apart.
    static BoardGeometry Fitting(int width, int layers) { return {width + 2, layers}; }
    bool operator==(const BoardGeometry&) const = default;
};

// The free-tile rules over one set of tiles, with tiles taken away and put back cheaply. The set is fixed at
// construction; "removing" a tile only marks it absent, so indexes stay valid. Free flags are kept up to
// date by counting the present neighbours of every tile, which is what makes the deal and the layout
// solver fast on full boards.
class BoardRules {
public:
    // Returns a number in [0, max) for max >= 1.
    using RandomSource = std::function<int(int max)>;
    using Grid = std::vector<std::vector<int>>;

    static constexpr int kLayers = 9;
    static constexpr int kRowsPerLayer = 16;
    static constexpr int kColumns = 36;
    static constexpr int kDealAttempts = 10;
    static_assert(BoardGeometry{}.stride == kColumns && BoardGeometry{}.layers == kLayers);

    using Geometry = BoardGeometry;

    explicit BoardRules(std::vector<TilePos> tiles, Geometry geometry = {});
    const Geometry& Geom() const { return geometry_; }

    int Size() const { return static_cast<int>(tiles_.size()); }
    const TilePos& Tile(int index) const { return tiles_[index]; }
    const std::vector<TilePos>& Tiles() const { return tiles_; }
    int PresentCount() const { return present_count_; }
    bool IsPresent(int index) const { return present_[index] != 0; }
    // Free among the present tiles. Also answers for an absent tile, as if it were put back alone.
    bool IsFree(int index) const;
    // The present free tiles, in list order.
    std::vector<int> FreeTiles() const;
    // Present tiles whose freedom depends on this one (it is their side neighbour or covers them).
    int DependentCount(int index) const;

    // Both ignore a tile already in the wanted state.
    void Remove(int index);
    void Restore(int index);

    // The board's tiles in creation order: layer by layer from the bottom, grid line by grid line, and
    // within a grid line from the last column down to column 0. Only the value 1 places a tile; grid
    // lines past the ninth layer are ignored.
    static std::vector<TilePos> BuildTiles(const Grid& grid);

    // Marks every tile of the set with only the set's tiles present: free or not, and its blockers (the
    // first left neighbour, the first right neighbour, then the first covering tile found).
    static std::vector<TileMask> CheckMask(std::span<const TilePos> tiles, Geometry geometry = {});
    // The same marks into `marks` (resized to the set), reusing its storage.
    static void CheckMask(std::span<const TilePos> tiles, std::vector<TileMark>& marks, Geometry geometry = {});

    // Pairs dealt in a pass with this many free tiles: about half the free tiles.
    static int PairsPerPass(int freeTiles);

    // One backward deal over the tiles, in their order, drawing with the random source: per pass, pairs
    // are drawn from that pass's free list, the first tile uniformly, the second uniformly from the rest
    // (neighbours of the first are not avoided). Faces are the caller's: pair k gets face k, or the k-th
    // entry of a shuffle's face list.
    static DealAttempt DealOnce(std::span<const TilePos> tiles, const RandomSource& random, Geometry geometry = {});

    // Deals again after every dead end while attempts are left. `attemptsLeft` is the shared budget
    // (a level start sets it to kDealAttempts, shuffles use what is left) and is decreased by each dead end.
    static DealResult Deal(std::span<const TilePos> tiles, int& attemptsLeft, const RandomSource& random,
                           Geometry geometry = {});

    // The same two over this object's whole set, which saves working out the neighbours again when one
    // set is dealt many times. Every tile is put back first and is present again afterwards.
    DealAttempt DealOnce(const RandomSource& random);
    DealResult Deal(int& attemptsLeft, const RandomSource& random);

    // A deal found by search instead of drawn: pairs of tiles free together, taken depth first from
    // the highest and most-blocking tiles, ties in the random source's order, remembering every set of
    // taken tiles found to lead nowhere. Cleared (or OddTile: one free tile left, which leaves the board)
    // when the set can be cleared at all within `stateBudget` positions; else NoFreeTile with no pairs.
    // The backward deal's fallback: slower, but it cannot meet a dead end.
    DealAttempt DealBySearch(const RandomSource& random, long stateBudget = kSearchBudget);
    static constexpr long kSearchBudget = 200'000;
    // How a search ended, for a caller that must tell "no way" from "none found in time" (the layout
    // editor's check).
    struct SearchReport {
        long positions = 0;     // positions looked at
        bool complete = false;  // neither the budget nor the stop ended it: NoFreeTile proves the set cannot be cleared
        bool stopped = false;   // `stop` was raised, so the search gave up early
    };
    // The same, stopping at once when `stop` (read between positions, from any thread) is raised.
    DealAttempt DealBySearch(const RandomSource& random, long stateBudget, SearchReport& report,
                             const std::atomic<bool>* stop = nullptr);

private:
    enum Link : uint8_t { kLeft, kRight, kCover };
    struct Dependent {
        int tile;
        Link link;
    };

    void Count(int index, int delta);

    std::vector<TilePos> tiles_;
    Geometry geometry_;
    std::vector<uint8_t> present_;
    int present_count_ = 0;
    // Present neighbours of each tile, by kind.
    std::vector<int> left_;
    std::vector<int> right_;
    std::vector<int> cover_;
    // For each tile, the tiles whose counts it takes part in: tile i's are dependents_[dependentStart_[i]]
    // up to dependentStart_[i + 1], in one array so that a board's tables are a few allocations.
    std::vector<Dependent> dependents_;
    std::vector<int> dependentStart_;
};
