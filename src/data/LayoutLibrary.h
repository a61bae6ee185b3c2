#pragma once
// The other desktop games' layouts the player can play: those in `<data-dir>/layouts/`, those the peers
// installed (KMahjongg's and GNOME Mahjongg's folders under each of $XDG_DATA_DIRS), and the files opened
// from the command line or a file manager. Each layout is one entry; a GNOME Mahjongg map file gives one
// entry per map. Reading is bounded: a folder is listed, never walked into, and only so far; every
// file or folder that cannot be read is one log line and is passed over.
#include <filesystem>
#include <string>
#include <vector>

#include "data/PeerLayout.h"

class LayoutLibrary {
public:
    static constexpr int kMaxFolderEntries = 1000;   // names looked at in one folder
    static constexpr int kMaxLayouts = 2000;         // entries of the whole library

    struct Entry {
        // The layout's own key among every layout of the library and of its record (DataMyLayouts): the
        // file's stem for a KMahjongg layout, "stem/scorename" for a map of a GNOME Mahjongg file.
        std::string key;
        PeerLayout layout;   // its name, id, source file and tiles
        const std::string& Name() const { return layout.name; }
        int TileCount() const { return layout.TileCount(); }
    };

    // The layouts of one path: a .layout file (or the .desktop file naming one), a map file (every map),
    // or a folder (every .layout and .map file directly in it, by name). Empty when nothing could be read.
    static std::vector<Entry> Read(const std::filesystem::path& path);

    // The peers' installed folders that are present: kmahjongg/layouts and gnome-mahjongg/maps under
    // each folder of $XDG_DATA_DIRS (default /usr/local/share:/usr/share).
    static std::vector<std::filesystem::path> InstalledPeerFolders();

    // Builds the library: `<dataDir>/layouts/` (when present), then `peerFolders`, then the `opened`
    // files, in that order. A layout whose key an earlier one has is passed over with a log line (the
    // same file reached twice is passed over silently).
    void Scan(const std::filesystem::path& dataDir, const std::vector<std::filesystem::path>& peerFolders,
              const std::vector<std::filesystem::path>& opened);
    const std::vector<Entry>& Entries() const { return entries_; }
    const Entry* Find(const std::string& key) const;

    // The files opened when the game started (`tilestack --open FILE`, or the file a file manager passed),
    // kept for the library to add.
    static void SetOpened(std::vector<std::filesystem::path> files);
    static const std::vector<std::filesystem::path>& Opened();

private:
    void Add(std::vector<Entry> found);
    std::vector<Entry> entries_;
    bool full_ = false;   // kMaxLayouts reached (and said) in this scan
};
