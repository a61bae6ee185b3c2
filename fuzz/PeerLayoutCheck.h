#pragma once
// What every layout the peer-layout readers hand out promises the board, checked without the readers'
// own code, and the way a refused input must be reported: exactly one log line naming the source.
#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "FuzzCheck.h"
#include "data/PeerLayout.h"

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
