#pragma once
// The other desktop games' layouts the player can play: those in `<data-dir>/layouts/`, those the peers
// installed (each LayoutFormat's folder under each of $XDG_DATA_DIRS), and the files opened
// from the command line or a file manager. Each layout is one entry; a GNOME Mahjongg map file gives one
// entry per map. Reading is bounded: a folder is listed, never walked into, and only so far; a scan stops
// at a number of layouts, of bytes and of tiles in all; every file or folder that cannot be read is one
// log line and is passed over. The list keeps no tiles: a layout's tiles are read when it is played.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "layoutfiles/PeerLayout.h"

class LayoutLibrary {
public:
    static constexpr int kMaxFolderEntries = 1000;   // names looked at in one folder
    static constexpr int kMaxLayouts = 2000;         // entries of the whole library
    // What one scan reads in all, so that a folder of many files each within the readers' bounds still
    // lists at once: the peers' installed layouts are some 12,000 tiles in 250 KB.
    static constexpr std::uintmax_t kMaxScanBytes = std::uintmax_t{16} << 20;
    static constexpr long kMaxScanTiles = 200000;

    // A layout to play, with its tiles.
    struct Entry {
        // The layout's own key among every layout of the library and of its record (DataMyLayouts), by its
        // format's rule (LayoutFormat::Key): the file's stem for a KMahjongg layout, "stem/scorename" for
        // a map of a GNOME Mahjongg file.
        std::string key;
        PeerLayout layout;   // its name, id, source file and tiles
        const std::string& Name() const { return layout.name; }
        int TileCount() const { return layout.TileCount(); }
    };
    // What the list shows of a layout: everything but its tiles.
    struct Listing {
        std::string key;                // as Entry::key
        std::string name;
        std::string id;                 // PeerLayout::id: the stem, or the map's scorename
        std::filesystem::path source;
        int tiles = 0;
        const std::string& Name() const { return name; }
        int TileCount() const { return tiles; }
    };

    // The layout files of a path: the path itself when it is no folder, else every file of a
    // LayoutFormat's extension directly in the folder, by name (at most kMaxFolderEntries names looked at).
    static std::vector<std::filesystem::path> Files(const std::filesystem::path& path);
    // Every layout of one file, read and keyed by its LayoutFormat: a .layout file (or the .desktop file
    // naming one), or a map file (every map). Empty when nothing could be read, which the reader has said
    // in one line.
    static std::vector<Entry> ReadFile(const std::filesystem::path& file);
    // The first layout of a path, reading no file after the one that gives it: what `--open PATH` plays.
    // nullopt when there is none, said in a line (the readers' for each file refused, or the folder's).
    static std::optional<Entry> ReadFirst(const std::filesystem::path& path);
    // A listed layout read again from its file, to be played: nullopt, with a line, when the file no
    // longer gives it.
    static std::optional<Entry> Load(const Listing& listed);

    // The peers' installed folders that are present: each LayoutFormat's installed folder
    // (kmahjongg/layouts, gnome-mahjongg/maps) under each folder of $XDG_DATA_DIRS (default
    // /usr/local/share:/usr/share). One that is there but cannot
    // be looked into (a symbolic link loop, no permission) is a log line.
    static std::vector<std::filesystem::path> InstalledPeerFolders();

    // Builds the library: `<dataDir>/layouts/` (when present), then `peerFolders`, then the `opened`
    // paths, in that order, within the bounds above. A layout whose key an earlier one has is passed
    // over with a log line (the same file reached twice is passed over silently).
    void Scan(const std::filesystem::path& dataDir, const std::vector<std::filesystem::path>& peerFolders,
              const std::vector<std::filesystem::path>& opened);
    const std::vector<Listing>& Entries() const { return entries_; }
    const Listing* Find(const std::string& key) const;

    // The files opened when the game started (`tilestack --open FILE`, or the file a file manager passed),
    // kept for the library to add.
    static void SetOpened(std::vector<std::filesystem::path> files);
    static const std::vector<std::filesystem::path>& Opened();

private:
    class Budget;   // what one scan has read, against its bounds
    void AddPath(const std::filesystem::path& path, Budget& budget);
    void Add(std::vector<Entry> found);
    std::vector<Listing> entries_;
    std::unordered_map<std::string, std::size_t> byKey_;
    bool full_ = false;   // kMaxLayouts reached (and said) in this scan
};
