#pragma once
// Reads KMahjongg's layout files: the text grid of a .layout file, in the older form "kmahjongg-layout-v1.0"
// (five levels of 16 rows of 32 cells) or in "kmahjongg-layout-v1.1" (lines "w<cells>", "h<rows>",
// "d<levels>" before the grid), and the .desktop file beside one that gives it a name.
//
// A cell is half a tile each way: "1" marks a tile's top-left cell, "2", "3" and "4" its other cells (they
// are not checked against it, as KMahjongg does not either), "." none; lines starting with "#" are comments.
// Anything else, a grid of the wrong shape, a tile off the board or over another of its level, and every
// bound of PeerLayout refuse the whole file with one log line naming the file and line.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "layoutfiles/PeerLayout.h"

class KMahjonggLayoutReader {
public:
    // What a layout's .desktop file says: its name for the player and the layout file it describes.
    struct DesktopEntry {
        std::string name;
        std::string fileName;   // a plain file name in the .desktop file's folder
    };

    // Reads a .layout file, or the layout file a .desktop file names. A .layout file is named by the
    // .desktop file of the same stem beside it when that names it back, else by its stem; a broken
    // .desktop file there is logged and passed over.
    static std::optional<PeerLayout> ReadFile(const std::filesystem::path& file);
    // The layout in `text`, a .layout file's content; `source` stands for the file in log lines and the
    // result, whose id is its stem.
    static std::optional<PeerLayout> Parse(std::string_view text, const std::filesystem::path& source,
                                           std::string name);
    // The "Name" and "FileName" keys of the "[KMahjonggLayout]" group of a .desktop file's content; the
    // translated names ("Name[de]") and every other key are passed over.
    static std::optional<DesktopEntry> ParseDesktop(std::string_view text, const std::filesystem::path& source);
};
