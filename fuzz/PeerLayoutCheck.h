#pragma once
// What every layout the peer-layout readers hand out promises the board, checked without the readers'
// own code, and the way a refused input must be reported: exactly one log line naming the source.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "FuzzCheck.h"
#include "board/Board.h"
#include "board/BoardRules.h"
#include "layoutfiles/PeerLayout.h"

inline void CheckPeerLayout(const PeerLayout& layout) {
    FUZZ_CHECK(!layout.tiles.empty() && layout.TileCount() <= PeerLayout::kMaxTiles);
    FUZZ_CHECK(std::is_sorted(layout.tiles.begin(), layout.tiles.end()));
    FUZZ_CHECK(PeerLayout::CheckName(layout.name).empty());
    int minX = layout.tiles[0].x, minY = layout.tiles[0].y, maxX = 0, maxY = 0, maxZ = 0;
    std::set<std::tuple<int, int, int>> seen;
    for (const PeerTile& t : layout.tiles) {
        minX = std::min(minX, t.x), minY = std::min(minY, t.y);
        maxX = std::max(maxX, t.x), maxY = std::max(maxY, t.y), maxZ = std::max(maxZ, t.z);
        FUZZ_CHECK(t.x >= 0 && t.y >= 0 && t.z >= 0);
        // No tile of the same layer less than a tile away both ways, among those before it.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) FUZZ_CHECK(!seen.count({t.z, t.y + dy, t.x + dx}));
        seen.insert({t.z, t.y, t.x});
    }
    FUZZ_CHECK(minX == 0 && minY == 0 && layout.tiles[0].z == 0);
    FUZZ_CHECK(layout.width == maxX + PeerLayout::kTileSide && layout.height == maxY + PeerLayout::kTileSide);
    FUZZ_CHECK(layout.depth == maxZ + 1);
    FUZZ_CHECK(layout.width <= PeerLayout::kMaxSide && layout.height <= PeerLayout::kMaxSide);
    FUZZ_CHECK(layout.depth <= PeerLayout::kMaxLayers);
}

// The board plays the layout by the genre's rule, as worked out here tile against tile: free when no tile of
// a higher layer is at most one unit off both ways and a side has no tile of the layer two units off
// and at most one unit up or down. Its deal (of a layout small enough to deal on every input) is
// cleared by taking its pairs in order, or the search found that nothing clears the layout (a single tile
// is no deal at all).
inline void CheckPeerBoard(const PeerLayout& layout) {
    constexpr int kDealtTiles = 200;
    std::vector<TilePos> places;
    for (const PeerTile& t : layout.tiles) places.push_back({t.z, t.y, t.x});
    const BoardRules::Geometry geometry = BoardRules::Geometry::Fitting(layout.width, layout.depth);
    const BoardRules rules(places, geometry);
    const std::vector<TileMask> marks = BoardRules::CheckMask(places, geometry);
    for (std::size_t i = 0; i < layout.tiles.size(); ++i) {
        const PeerTile& a = layout.tiles[i];
        bool covered = false, left = false, right = false;
        for (const PeerTile& b : layout.tiles) {
            const int dx = b.x - a.x, dy = b.y - a.y;
            if (dy < -1 || dy > 1) continue;
            covered = covered || (b.z > a.z && dx >= -1 && dx <= 1);
            left = left || (b.z == a.z && dx == -2);
            right = right || (b.z == a.z && dx == 2);
        }
        const bool free = !covered && !(left && right);
        FUZZ_CHECK(rules.IsFree(static_cast<int>(i)) == free && marks[i].free == free);
    }
    if (layout.TileCount() > kDealtTiles) return;
    auto stream = std::make_shared<std::uint64_t>(layout.tiles.size());
    Board board([stream](int max) { return static_cast<int>((*stream = *stream * 6364136223846793005ull + 1) >> 33) % max; }, 36);
    const Board::DealReport report = board.StartPeerLayout(layout);
    FUZZ_CHECK(!report.attempts.empty());
    if (layout.TileCount() < 2) {   // nothing to pair: the tile stays, and no move is possible
        FUZZ_CHECK(report.attempts.back().outcome == DealOutcome::Unfinished && !report.budgetSpent);
        return;
    }
    if (report.budgetSpent) {
        FUZZ_CHECK(report.searched);
        return;
    }
    for (const auto& [a, b] : report.attempts.back().pairs) FUZZ_CHECK(board.Match(a, b).has_value());
    FUZZ_CHECK(board.Won());
}

// A read gave no result: one log line, naming the source, saying it was not read. A read that gave a
// result logged nothing.
inline void CheckReport(bool refused, const std::vector<std::string>& lines, const std::string& source) {
    if (!refused) {
        FUZZ_CHECK(lines.empty());
        return;
    }
    FUZZ_CHECK(lines.size() == 1);
    FUZZ_CHECK(lines[0].rfind("Layout file " + source, 0) == 0);
    FUZZ_CHECK(lines[0].size() >= 10 && lines[0].compare(lines[0].size() - 10, 10, "; not read") == 0);
    FUZZ_CHECK(lines[0].find('\n') == std::string::npos);
}
