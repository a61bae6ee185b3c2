/*
 * Works out which tiles are free and deals pairs in an order in which they can be taken. The
 * constructor turns the tiles' places into links from each tile to those it blocks; Remove and
 * Restore adjust counters along these links, and IsFree only reads the counters. DealOnce takes
 * random free pairs pass by pass, Deal repeats it after a dead end, and DealBySearch backtracks
 * over the pairs instead. These deals put every tile back before and after, so a tile the caller
 * had removed is present again afterwards. CheckMask uses none of this state and marks a plain
 * list of tiles.
 */
#include "board/BoardRules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// Offsets of the combined coordinate (column + stride * row) that are tested around a tile at c.
struct Offsets {
    // Same layer, touching the left side: same row, the row above, the row below.
    std::array<int, 3> left;
    // Same layer, touching the right side.
    std::array<int, 3> right;
    // Any higher layer, overlapping the tile: one column right, one column left, the same column.
    std::array<int, 9> cover;

    // With a stride of 100, the tile in row 3, column 5 is at 305: left neighbours are looked for
    // at 303, 203 and 403, right ones at 307, 207 and 407. The stride must exceed the columns in
    // use with room for these offsets, or the end of one row would touch the start of another.
    explicit constexpr Offsets(int s)
        : left{-2, -2 - s, -2 + s}, right{2, 2 - s, 2 + s}, cover{1, 1 - s, 1 + s, -1, -1 - s, -1 + s, 0, -s, s} {}
};

// Grid lines that make up each layer: layer L is lines kLayerEnd[L-1] (0 for L = 0) to kLayerEnd[L] - 1.
constexpr std::array<int, BoardRules::kLayers> kLayerEnd = {16, 32, 48, 64, 80, 96, 112, 128, 144};

// Every tile by layer and coordinate, in list order: a dense table over the coordinates in use, so that a
// full board is indexed without a search tree. A sparse set of tiles over a huge area (a hostile layout
// file) is indexed by a hash table instead, to keep the memory bounded.
class TileIndex {
public:
    static constexpr size_t kMaxDenseSlots = size_t{1} << 18;

    TileIndex(std::span<const TilePos> tiles, int stride) : stride_(stride), next_(tiles.size(), -1) {
        if (tiles.empty()) return;
        min_layer_ = max_layer_ = tiles[0].layer;
        min_coord_ = max_coord_ = tiles[0].Coordinate(stride_);
        for (const TilePos& t : tiles) {
            min_layer_ = std::min(min_layer_, t.layer);
            max_layer_ = std::max(max_layer_, t.layer);
            min_coord_ = std::min(min_coord_, t.Coordinate(stride_));
            max_coord_ = std::max(max_coord_, t.Coordinate(stride_));
        }
        width_ = max_coord_ - min_coord_ + 1;
        const size_t slots = static_cast<size_t>(max_layer_ - min_layer_ + 1) * width_;
        // Up to 262,144 slots are always dense; beyond that, up to four slots per tile are, so
        // 100,000 tiles may use a table of 400,000.
        dense_ = slots <= std::max(kMaxDenseSlots, tiles.size() * 4);
        if (dense_) head_.assign(slots, -1);
        // The last tile of each chain, needed only while building. Appending there keeps tiles
        // that share a place in list order, so First gives the earliest in the list.
        std::vector<int> tail(dense_ ? slots : 0, -1);
        std::unordered_map<size_t, int> sparseTail;
        for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
            const size_t slot = Slot(tiles[i].layer, tiles[i].Coordinate(stride_));
            if (dense_) {
                if (head_[slot] < 0)
                    head_[slot] = i;
                else
                    next_[tail[slot]] = i;
                tail[slot] = i;
            } else if (auto [it, added] = sparseTail.emplace(slot, i); added) {
                // sparse_ keeps the head of the chain for lookups, while the entry in sparseTail
                // moves on with each further tile at the place.
                sparse_.emplace(slot, i);
            } else {
                next_[it->second] = i;
                it->second = i;
            }
        }
    }
    // The first tile at the place, or -1; walk on with Next.
    int First(int layer, int coordinate) const {
        // Slots of neighbouring layers lie side by side, so an unchecked coordinate would read
        // another layer: with a width of 10, min_coord_ + 10 on the lowest layer is the first slot
        // of the next one.
        if (width_ == 0 || layer < min_layer_ || layer > max_layer_ || coordinate < min_coord_ ||
            coordinate > max_coord_)
            return -1;
        if (dense_) return head_[Slot(layer, coordinate)];
        const auto it = sparse_.find(Slot(layer, coordinate));
        return it == sparse_.end() ? -1 : it->second;
    }
    int Next(int tile) const { return next_[tile]; }
    // One past the highest layer that holds a tile: higher layers need no look.
    int LayerEnd() const { return max_layer_ + 1; }

private:
    size_t Slot(int layer, int coordinate) const {
        return static_cast<size_t>(layer - min_layer_) * width_ + (coordinate - min_coord_);
    }
    int stride_;
    int min_layer_ = 0, max_layer_ = -1, min_coord_ = 0, max_coord_ = -1, width_ = 0;
    bool dense_ = true;
    std::vector<int> head_;
    std::unordered_map<size_t, int> sparse_;
    std::vector<int> next_;
};

// Two draws from the free list, each uniform over what is left; the drawn tiles leave the list.
std::pair<int, int> DrawPair(std::vector<int>& list, const BoardRules::RandomSource& random) {
    // A list of two takes nothing from the random source. Drawing here as well would shift every
    // later number and deal a different board from the same stream.
    if (list.size() == 2) {
        std::pair<int, int> both{list[0], list[1]};
        list.clear();
        return both;
    }
    auto take = [&list, &random] {
        // A source that answers outside the range still picks a tile: 7 for a list of five gives
        // position 4.
        const int pick = std::clamp(random(static_cast<int>(list.size())), 0, static_cast<int>(list.size()) - 1);
        const int tile = list[pick];
        list.erase(list.begin() + pick);
        return tile;
    };
    const int first = take();
    const int second = take();
    return {first, second};
}

}  // namespace

// Every tile starts present. The links depend on places alone, so they are built once and hold
// through any sequence of Remove and Restore.
BoardRules::BoardRules(std::vector<TilePos> tiles, Geometry geometry)
    : tiles_(std::move(tiles)),
      geometry_(geometry),
      present_(tiles_.size(), 1),
      present_count_(static_cast<int>(tiles_.size())),
      left_(tiles_.size(), 0),
      right_(tiles_.size(), 0),
      cover_(tiles_.size(), 0),
      dependentStart_(tiles_.size() + 1, 0) {
    const TileIndex index(tiles_, geometry_.stride);
    const Offsets offsets(geometry_.stride);
    // Every (influencing tile, dependent tile, kind) link, then grouped by the influencing tile.
    struct Link3 {
        int other;
        Dependent dependent;
    };
    std::vector<Link3> links;
    links.reserve(tiles_.size() * 8);
    // A link is stored under the blocking tile, because that is the tile Remove and Restore start
    // from. Tiles sharing one place are linked one by one, so a side opens only when the last of
    // them is gone.
    auto link = [&](int tile, int layer, int coordinate, Link kind) {
        for (int other = index.First(layer, coordinate); other >= 0; other = index.Next(other))
            if (other != tile) links.push_back({other, {tile, kind}});
    };
    const int layerEnd = std::min(geometry_.layers, index.LayerEnd());
    for (int i = 0; i < Size(); ++i) {
        const int c = tiles_[i].Coordinate(geometry_.stride);
        const int layer = tiles_[i].layer;
        for (int offset : offsets.left) link(i, layer, c + offset, kLeft);
        for (int offset : offsets.right) link(i, layer, c + offset, kRight);
        for (int above = layer + 1; above < layerEnd; ++above)
            for (int offset : offsets.cover) link(i, above, c + offset, kCover);
    }
    // Counts go one slot past the tile's own, so that the running sum turns them into starts:
    // counts 2, 0, 3 become 0, 2, 2, 5. Tile 0 then owns entries 0 and 1, tile 1 none, tile 2
    // entries 2 to 4.
    for (const Link3& l : links) ++dependentStart_[l.other + 1];
    for (int i = 0; i < Size(); ++i) dependentStart_[i + 1] += dependentStart_[i];
    dependents_.resize(links.size());
    // A copy, because these positions advance as entries are placed, while Count needs the starts
    // unmoved.
    std::vector<int> fill(dependentStart_.begin(), dependentStart_.end() - 1);
    for (const Link3& l : links) dependents_[fill[l.other]++] = l.dependent;
    for (int i = 0; i < Size(); ++i) Count(i, +1);
}

// Must run exactly once for each change of present_, or the counters drift. Dependents that are
// off the board are updated too, so their counters are right when they come back.
void BoardRules::Count(int index, int delta) {
    for (int k = dependentStart_[index]; k < dependentStart_[index + 1]; ++k) {
        const Dependent& d = dependents_[k];
        switch (d.link) {
            case kLeft: left_[d.tile] += delta; break;
            case kRight: right_[d.tile] += delta; break;
            case kCover: cover_[d.tile] += delta; break;
        }
    }
}

// Two tiles on the left and none on the right leave a tile free; one on each side does not. A
// single covering tile blocks it whatever the sides are.
bool BoardRules::IsFree(int index) const {
    if (cover_[index] > 0) return false;
    return left_[index] == 0 || right_[index] == 0;
}

std::vector<int> BoardRules::FreeTiles() const {
    std::vector<int> free;
    for (int i = 0; i < Size(); ++i)
        if (present_[i] && IsFree(i)) free.push_back(i);
    return free;
}

// Side neighbours count as well as covered tiles, but tiles already taken do not, so the number
// falls as a search goes on.
int BoardRules::DependentCount(int index) const {
    int count = 0;
    for (int k = dependentStart_[index]; k < dependentStart_[index + 1]; ++k)
        if (present_[dependents_[k].tile]) ++count;
    return count;
}

// A second call for the same tile does nothing; lowering the counters twice would make blocked
// tiles look free.
void BoardRules::Remove(int index) {
    if (!present_[index]) return;
    present_[index] = 0;
    --present_count_;
    Count(index, -1);
}

// Tiles may come back in any order, not just the reverse of their removal, since the counters are
// plain sums.
void BoardRules::Restore(int index) {
    if (present_[index]) return;
    present_[index] = 1;
    ++present_count_;
    Count(index, +1);
}

std::vector<TilePos> BoardRules::BuildTiles(const Grid& grid) {
    std::vector<TilePos> tiles;
    int first = 0;
    for (int layer = 0; layer < kLayers; ++layer) {
        const int end = std::min(kLayerEnd[layer], static_cast<int>(grid.size()));
        for (int line = first; line < end; ++line) {
            const auto& cells = grid[line];
            for (int column = static_cast<int>(cells.size()) - 1; column >= 0; --column)
                if (cells[column] == 1) tiles.push_back({layer, line - first, column});
        }
        first = kLayerEnd[layer];
    }
    return tiles;
}

std::vector<TileMask> BoardRules::CheckMask(std::span<const TilePos> tiles, Geometry geometry) {
    std::vector<TileMark> marks;
    CheckMask(tiles, marks, geometry);
    std::vector<TileMask> out(marks.size());
    for (size_t i = 0; i < marks.size(); ++i) {
        out[i].free = marks[i].free;
        out[i].blockers.assign(marks[i].blockers.begin(), marks[i].blockers.begin() + marks[i].count);
    }
    return out;
}

// Treats the list as the whole board, and blockers are positions in it. A mark gets at most three:
// one left, one right and one covering tile.
void BoardRules::CheckMask(std::span<const TilePos> tiles, std::vector<TileMark>& marks, Geometry geometry) {
    marks.assign(tiles.size(), TileMark{});
    if (tiles.empty()) return;
    const int stride = geometry.stride;
    const TileIndex index(tiles, stride);
    const Offsets offsets(stride);
    const int layerEnd = std::min(geometry.layers, index.LayerEnd());
    // Every tile by coordinate alone, in list order: the covering tile recorded is the first one in list
    // order at the matching coordinate on any higher layer.
    int minCoord = tiles[0].Coordinate(stride), maxCoord = minCoord;
    for (const TilePos& t : tiles) {
        minCoord = std::min(minCoord, t.Coordinate(stride));
        maxCoord = std::max(maxCoord, t.Coordinate(stride));
    }
    // Kept between calls on a thread to save allocations. Each call overwrites all three in full,
    // so no link survives from an earlier list.
    thread_local std::vector<int> coordHead, coordTail, coordNext;
    coordHead.assign(static_cast<size_t>(maxCoord - minCoord + 1), -1);
    coordTail.assign(coordHead.size(), -1);
    coordNext.assign(tiles.size(), -1);
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
        const size_t slot = static_cast<size_t>(tiles[i].Coordinate(stride) - minCoord);
        if (coordHead[slot] < 0)
            coordHead[slot] = i;
        else
            coordNext[coordTail[slot]] = i;
        coordTail[slot] = i;
    }
    auto firstAbove = [&](int coordinate, int layer) {
        if (coordinate < minCoord || coordinate > maxCoord) return -1;
        for (int j = coordHead[static_cast<size_t>(coordinate - minCoord)]; j >= 0; j = coordNext[j])
            if (tiles[j].layer > layer) return j;
        return -1;
    };
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
        const int c = tiles[i].Coordinate(stride);
        const int layer = tiles[i].layer;
        TileMark& mark = marks[i];
        // Stopping at the first neighbour of each side lets the count answer the question below: 2
        // can only mean one on the left and one on the right.
        for (const auto* side : {&offsets.left, &offsets.right}) {
            for (int offset : *side) {
                const int neighbour = index.First(layer, c + offset);
                if (neighbour >= 0) {
                    mark.blockers[mark.count++] = neighbour;
                    break;
                }
            }
        }
        if (mark.count == 2) mark.free = false;
        // Higher layers are walked upward and not looked at after the first one that covers.
        bool covered = false;
        for (int above = layer + 1; above < layerEnd && !covered; ++above) {
            for (int offset : offsets.cover) {
                if (index.First(above, c + offset) < 0) continue;
                // The layer that proves the cover need not hold the tile recorded: if tile 7
                // covers from layer 1 and tile 4 sits at the same coordinate on layer 2, the
                // blocker is 4.
                const int j = firstAbove(c + offset, layer);
                if (j >= 0) mark.blockers[mark.count++] = j;
                mark.free = false;
                covered = true;
                break;
            }
        }
    }
}

// Half of the possible pairs, rounded up: 8 free tiles give 2 pairs, 10 give 3. Twice the result
// never exceeds freeTiles, so DrawPair finds two tiles each time.
int BoardRules::PairsPerPass(int freeTiles) {
    if (freeTiles < 2) return 0;
    if (freeTiles <= 3) return 1;
    const int half = (freeTiles - freeTiles % 2) / 2;
    return half % 2 == 0 ? half / 2 : (half + 1) / 2;
}

DealAttempt BoardRules::DealOnce(std::span<const TilePos> tiles, const RandomSource& random, Geometry geometry) {
    BoardRules rules(std::vector<TilePos>(tiles.begin(), tiles.end()), geometry);
    return rules.DealOnce(random);
}

// One set of rules serves all attempts, so the links are built once. What is left in attemptsLeft
// stays with the caller for a later deal.
DealResult BoardRules::Deal(std::span<const TilePos> tiles, int& attemptsLeft, const RandomSource& random,
                            Geometry geometry) {
    BoardRules rules(std::vector<TilePos>(tiles.begin(), tiles.end()), geometry);
    return rules.Deal(attemptsLeft, random);
}

// Both tiles of a pair are free once the earlier pairs are gone, so a board whose pairs each share
// a face can be cleared by taking them in the order of attempt.pairs.
DealAttempt BoardRules::DealOnce(const RandomSource& random) {
    for (int i = 0; i < Size(); ++i) Restore(i);
    DealAttempt attempt;
    std::vector<int> working(tiles_.size());
    for (int i = 0; i < Size(); ++i) working[i] = i;

    const int n = Size();
    bool stopped = false;
    std::vector<int> free;
    // A pass that does not stop the deal takes at least one pair, so n / 2 passes are enough.
    for (int pass = 0; n >= 2 && pass < n / 2 && !stopped; ++pass) {
        if (working.empty()) {
            attempt.emptyPass = true;
            break;
        }
        free.clear();
        int covered = 0;
        // Free tiles are gathered before any is drawn: a tile uncovered during this pass waits for
        // the next. Those gathered stay free, since removals only lower the counters.
        for (int tile : working) {
            if (IsFree(tile))
                free.push_back(tile);
            else
                ++covered;
        }
        if (free.empty()) {
            attempt.outcome = DealOutcome::NoFreeTile;
            stopped = true;
        } else if (free.size() == 1) {
            // One free tile makes no pair. With blocked tiles left, another random order may do
            // better, so Deal tries again after a DeadEnd; as the very last tile it is the odd
            // one, which no new attempt would avoid.
            if (covered > 0) {
                attempt.outcome = DealOutcome::DeadEnd;
            } else {
                attempt.outcome = DealOutcome::OddTile;
                attempt.oddTile = free.front();
            }
            stopped = true;
        } else {
            const int pairs = PairsPerPass(static_cast<int>(free.size()));
            for (int k = 0; k < pairs; ++k) {
                const auto pair = DrawPair(free, random);
                attempt.pairs.push_back(pair);
                for (int tile : {pair.first, pair.second}) {
                    Remove(tile);
                    working.erase(std::find(working.begin(), working.end(), tile));
                }
            }
        }
    }
    if (!stopped && working.size() == 1 && n >= 2 && IsFree(working.front())) {
        // The passes ran out with one tile left and nothing under it (three in a row deal the ends in
        // their one pass): the same odd tile a further pass would have found.
        attempt.outcome = DealOutcome::OddTile;
        attempt.oddTile = working.front();
    } else if (!stopped) {
        // An empty board counts as Cleared. A board of one tile has had no pass and is Unfinished,
        // not OddTile.
        attempt.outcome = working.empty() ? DealOutcome::Cleared : DealOutcome::Unfinished;
    }
    for (int i = 0; i < Size(); ++i) Restore(i);
    return attempt;
}

// Only a DeadEnd costs budget: with 3 attempts left, two dead ends and then a cleared board leave
// 1. The first attempt runs even when attemptsLeft comes in at 0.
DealResult BoardRules::Deal(int& attemptsLeft, const RandomSource& random) {
    DealResult result;
    for (;;) {
        result.last = DealOnce(random);
        ++result.attempts;
        if (result.last.outcome != DealOutcome::DeadEnd) return result;
        ++result.deadEnds;
        if (--attemptsLeft <= 0) {
            result.budgetSpent = true;
            return result;
        }
    }
}

namespace {
// The search of DealBySearch over one BoardRules, which it leaves as it found it.
class DealSearch {
public:
    DealSearch(BoardRules& rules, const BoardRules::RandomSource& random, long budget, const std::atomic<bool>* stop)
        : rules_(rules), budget_(budget), stop_(stop), keys_(rules.Size()), tieRank_(rules.Size()) {
        // Sets of taken tiles are told apart by a 64-bit key.
        std::mt19937_64 stream(0x6465'616c);
        for (auto& key : keys_) key = stream();
        // One draw per tile, so the random source decides between tiles of equal rank. The keys
        // above come from a fixed seed and take nothing from that source.
        for (int& rank : tieRank_) rank = random(1 << 20);
    }

    bool Run(DealAttempt& attempt) { return Step(attempt); }
    long States() const { return states_; }
    bool OverBudget() const { return states_ > budget_; }
    bool Stopped() const { return stopped_; }

private:
    // On success the pairs stay in the attempt and their tiles stay off; on failure both are as
    // they were on entry, which lets the caller go on with its next pair.
    bool Step(DealAttempt& attempt) {
        const int left = rules_.PresentCount();
        if (left <= 1) {
            if (left == 0) return true;
            for (int t = 0; t < rules_.Size(); ++t)
                if (rules_.IsPresent(t)) {
                    if (!rules_.IsFree(t)) return false;
                    attempt.oddTile = t;
                    return true;
                }
        }
        // The flag is read once in 64 positions, the first included, so a flag already set ends
        // the search before it begins. stopped_ then stays set while the recursion unwinds.
        if (stop_ && !stopped_ && (states_ & 63) == 0 && stop_->load(std::memory_order_relaxed)) stopped_ = true;
        // The position is counted before the look into dead_, so one met again by another route
        // costs budget too.
        if (stopped_ || ++states_ > budget_ || dead_.count(key_)) return false;
        // Highest tiles first, then those that hold down the most others: taking them opens the board.
        std::vector<std::pair<long, int>> ranked;
        // Layer, dependents and tie rank are packed into one number: layer 2 with 3 dependents
        // gives 131, ahead of layer 1 with 20, which gives 84. The rank fills the low 20 bits and
        // decides only between equals, so it must stay below 1 << 20.
        for (int tile : rules_.FreeTiles())
            ranked.push_back({(static_cast<long>(rules_.Tile(tile).layer) * 64 + rules_.DependentCount(tile)) << 20 |
                                  tieRank_[tile],
                              tile});
        std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < ranked.size(); ++i)
            for (size_t j = i + 1; j < ranked.size(); ++j) {
                const int a = ranked[i].second, b = ranked[j].second;
                Take(a, b, true);
                attempt.pairs.push_back({a, b});
                if (Step(attempt)) return true;
                attempt.pairs.pop_back();
                Take(a, b, false);
                // Leaving here keeps the position out of dead_, which may hold only positions
                // whose every pair was tried and failed.
                if (states_ > budget_ || stopped_) return false;
            }
        dead_.insert(key_);
        return false;
    }

    void Take(int a, int b, bool off) {
        // XOR makes the key depend on which tiles are gone, not on their order: taking 1, 2 then
        // 3, 4 meets 1, 3 then 2, 4. Applied twice it cancels out, so the same line serves taking
        // and putting back.
        key_ ^= keys_[a] ^ keys_[b];
        for (int t : {a, b}) off ? rules_.Remove(t) : rules_.Restore(t);
    }

    BoardRules& rules_;
    long budget_;
    const std::atomic<bool>* stop_;
    bool stopped_ = false;
    long states_ = 0;
    std::vector<std::uint64_t> keys_;
    std::vector<int> tieRank_;
    std::uint64_t key_ = 0;
    std::unordered_set<std::uint64_t> dead_;
};
}  // namespace

DealAttempt BoardRules::DealBySearch(const RandomSource& random, long stateBudget) {
    SearchReport report;
    return DealBySearch(random, stateBudget, report);
}

DealAttempt BoardRules::DealBySearch(const RandomSource& random, long stateBudget, SearchReport& report,
                                     const std::atomic<bool>* stop) {
    for (int i = 0; i < Size(); ++i) Restore(i);
    DealAttempt attempt;
    report = {};
    if (Size() < 2) {
        attempt.outcome = DealOutcome::Unfinished;
        report.complete = true;
        return attempt;
    }
    DealSearch search(*this, random, stateBudget, stop);
    const bool found = search.Run(attempt);
    report.positions = search.States();
    report.stopped = search.Stopped();
    // False means the search was cut short, so finding nothing does not prove that the layout
    // cannot be cleared.
    report.complete = found || (!search.Stopped() && !search.OverBudget());
    if (found) {
        attempt.outcome = attempt.oddTile >= 0 ? DealOutcome::OddTile : DealOutcome::Cleared;
    } else {
        // Stands for a search cut short as well as one that tried everything; report.complete
        // tells them apart.
        attempt.outcome = DealOutcome::NoFreeTile;
        attempt.pairs.clear();
        attempt.oddTile = -1;
    }
    // A deal that was found ends with its pairs still removed, so they are put back here.
    for (int i = 0; i < Size(); ++i) Restore(i);
    return attempt;
}
