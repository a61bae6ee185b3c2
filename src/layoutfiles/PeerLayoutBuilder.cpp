/*
 * Checks tiles one by one against the bounds and those already kept, then builds a layout from the
 * kept set. A refused tile leaves the set unchanged. Add judges positions as read, since the move
 * to 0 happens only in Finish, which leaves the builder as it was.
 */
#include "layoutfiles/PeerLayoutBuilder.h"

#include <algorithm>
#include <climits>

namespace {
std::string Position(int x, int y, int z) {
    return "(x " + std::to_string(x) + ", y " + std::to_string(y) + ", layer " + std::to_string(z) + ")";
}
}  // namespace

std::string PeerLayoutBuilder::Add(int x, int y, int z) {
    constexpr int kSide = PeerLayout::kTileSide;
    // With a side of 256 and tiles of 2, the last corner allowed is 254, covering units 254 and
    // 255.
    if (x < 0 || y < 0 || x > PeerLayout::kMaxSide - kSide || y > PeerLayout::kMaxSide - kSide)
        return "the tile at " + Position(x, y, z) + " lies outside the largest board, " +
               std::to_string(PeerLayout::kMaxSide / kSide) + " tiles a side";
    if (z < 0 || z >= PeerLayout::kMaxLayers)
        return "the tile at " + Position(x, y, z) + " lies above the highest layer, " +
               std::to_string(PeerLayout::kMaxLayers - 1);
    if (Count() >= PeerLayout::kMaxTiles)
        return "the layout has more than " + std::to_string(PeerLayout::kMaxTiles) + " tiles";
    // Two tiles of a layer overlap when their corners are less than a tile apart both ways.
    for (int dy = -(kSide - 1); dy < kSide; ++dy)
        for (int dx = -(kSide - 1); dx < kSide; ++dx)
            if (tiles_.count({z, y + dy, x + dx}))
                return "the tile at " + Position(x, y, z) + " overlaps the tile at " + Position(x + dx, y + dy, z);
    // The search covers offsets -1 to 1 each way, including 0, so a duplicate never gets here. A
    // tile at (4, 4) blocks (5, 3) but not (6, 4).
    tiles_.emplace(z, y, x);
    return "";
}

PeerLayout PeerLayoutBuilder::Finish(std::string name, std::string id, std::filesystem::path source) const {
    PeerLayout layout;
    layout.name = std::move(name);
    layout.id = std::move(id);
    layout.source = std::move(source);
    if (tiles_.empty()) return layout;
    int minX = INT_MAX, minY = INT_MAX, minZ = INT_MAX;
    for (const auto& [z, y, x] : tiles_) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        minZ = std::min(minZ, z);
    }
    // Taking the same minimum from every tile keeps the set's order, so the tiles come out sorted
    // without another sort. Corners at x 3 and 5 become 0 and 2, giving width 4.
    for (const auto& [z, y, x] : tiles_) {
        PeerTile tile{x - minX, y - minY, z - minZ};
        layout.width = std::max(layout.width, tile.x + PeerLayout::kTileSide);
        layout.height = std::max(layout.height, tile.y + PeerLayout::kTileSide);
        layout.depth = std::max(layout.depth, tile.z + 1);
        layout.tiles.push_back(tile);
    }
    return layout;
}
