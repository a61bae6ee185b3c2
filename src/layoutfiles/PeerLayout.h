#pragma once
// One layout read from another desktop mahjong game's files (a KMahjongg .layout, one map of a GNOME
// Mahjongg map file), in one unit whatever the source: the board takes it without knowing the format.
//
// Positions are in half tiles: a tile covers 2 x 2 units from its top-left corner (x across, y down), so
// tiles side by side stand 2 apart and a tile 1 off sits half a tile over. z is the layer, 0 at the bottom.
// The readers move the layout so that its leftmost and topmost tiles touch 0 and its lowest layer is 0.
#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PeerTile {
    int x = 0;
    int y = 0;
    int z = 0;
    // Layer by layer from the bottom, then row by row, then left to right: the order of PeerLayout::tiles.
    friend auto operator<=>(const PeerTile& a, const PeerTile& b) {
        if (a.z != b.z) return a.z <=> b.z;
        if (a.y != b.y) return a.y <=> b.y;
        return a.x <=> b.x;
    }
    friend bool operator==(const PeerTile&, const PeerTile&) = default;
};

class PeerLayout {
public:
    static constexpr int kTileSide = 2;   // units a tile covers each way
    // Bounds of what the readers accept; a file beyond any of them is refused whole.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 20;
    static constexpr int kMaxTiles = 1000;
    static constexpr int kMaxSide = 256;      // units across and down (128 tiles)
    static constexpr int kMaxLayers = 64;
    static constexpr std::size_t kMaxNameChars = 100;
    // The most of a file's own text a log line quotes, and only once the file has started as a layout
    // does: enough to find the fault, never a stranger's content.
    static constexpr std::size_t kMaxQuotedChars = 20;

    std::string name;                  // for the player: the .desktop Name, the map's name
    std::string id;                    // stable within its source: the layout file's stem, the map's scorename
    std::filesystem::path source;      // the layout file read
    std::vector<PeerTile> tiles;       // sorted, no two of one layer overlapping
    int width = 0;                     // bounding size in units: max x + kTileSide
    int height = 0;                    // max y + kTileSide
    int depth = 0;                     // layers: max z + 1

    int TileCount() const { return static_cast<int>(tiles.size()); }
    // What the game logs before dealing a layout of an odd tile count, whose deal leaves one tile out.
    std::string OddCountLine() const;

    // The whole text of a layout file: nullopt, with one log line, for a file that is missing, not a
    // regular file, unreadable or over kMaxFileBytes. A UTF-8 byte-order mark is dropped.
    static std::optional<std::string> ReadSource(const std::filesystem::path& file);
    // The one log line of a refused file: "Layout file FILE:LINE: WHAT; not read" (no ":LINE" when
    // `line` is 0).
    static void LogRefused(const std::filesystem::path& file, int line, std::string_view what);
    // A piece of a file's text for a log line: in double quotes, escaped, at most kMaxQuotedChars.
    static std::string Quote(std::string_view text);
    // Empty when `text` is fit to show as a name (1 to kMaxNameChars characters of valid UTF-8, no control
    // characters, no backslash), else what is wrong with it.
    static std::string CheckName(std::string_view text);
};
