#pragma once
// The other desktop games' layout file formats, one row each: the files' extension, where the game
// installs them, the reader, how the layouts of a file are keyed, and what the package declares for the
// desktop entry to open. The library lists, reads and keys files through these rows only, so a third
// format is one reader file and one row (LayoutFormat.cpp).
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layoutfiles/PeerLayout.h"

struct LayoutFormat {
    std::string_view game;              // whose format: "KMahjongg"
    std::string_view extension;         // lower case, with its dot: the files a folder's listing takes
    std::string_view installedFolder;   // under each folder of $XDG_DATA_DIRS
    std::string_view mimeType;          // declared by the package and opened by its desktop entry; empty: none
    std::string_view magic;             // how a file of that type starts, for the type's detection
    std::string_view companion;         // the extension of a file beside one of the same stem that its
                                        // reader reads too (KMahjongg's .desktop file); empty: none
    // Every layout of a file, in file order; empty, with one log line, when it gives none.
    std::vector<PeerLayout> (*read)(const std::filesystem::path& file);
    // The key rule. False: a file holds one layout, keyed by its file's stem. True: a file holds several,
    // each keyed "stem/id".
    bool keyedById;

    // The layout's key in the library and in its record (DataMyLayouts).
    std::string Key(const PeerLayout& layout) const;

    static std::span<const LayoutFormat> All();
    // The format of a file by its extension, in any case; a file of none of them (a .desktop file naming
    // a layout, a renamed file) is read as the first row's, whose reader says what is wrong.
    static const LayoutFormat& Of(const std::filesystem::path& file);
    // Whether a folder's listing takes the file: it has the extension of a row.
    static bool Listed(const std::filesystem::path& file);
};
