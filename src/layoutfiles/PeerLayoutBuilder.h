#pragma once
// Collects the tiles of one layout as a reader finds them, refusing each that breaks a bound or overlaps a
// tile of its own layer, and hands out the finished PeerLayout: moved to 0, sorted, its size measured.
#include <set>
#include <string>
#include <tuple>

#include "layoutfiles/PeerLayout.h"

class PeerLayoutBuilder {
public:
    // Adds a tile at (x, y) of layer z, in half tiles as read. Empty when it is taken, else what is wrong
    // (outside 0..kMaxSide - kTileSide or 0..kMaxLayers - 1, one tile too many, or overlapping an earlier
    // tile of its layer, whose position it names).
    std::string Add(int x, int y, int z);
    int Count() const { return static_cast<int>(tiles_.size()); }
    // The layout; its tiles are empty when none were added.
    PeerLayout Finish(std::string name, std::string id, std::filesystem::path source) const;

private:
    std::set<std::tuple<int, int, int>> tiles_;   // (z, y, x) of every tile: the order of PeerLayout::tiles
};
