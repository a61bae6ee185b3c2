#pragma once
// Writes a layout as KMahjongg keeps one: the grid in the newest form the reader knows,
// "kmahjongg-layout-v1.1" (lines "w", "h", "d", then each level's rows of cells: "1" a tile's top-left
// cell, "2" its top-right, "3" its bottom-right, "4" its bottom-left, "." none), and beside it the
// .desktop file of the same stem that gives its name. Each file is written to a temporary file beside
// it, synced and renamed over, so that a save cut short at any point leaves the old file whole.
#include <filesystem>
#include <functional>
#include <string>

#include "layoutfiles/PeerLayout.h"

class KMahjonggLayoutWriter {
public:
    static constexpr const char* kTemporarySuffix = ".saving";

    // The .layout file's text of the layout's tiles (moved to 0 as the readers give them).
    static std::string LayoutText(const PeerLayout& layout);
    // The .desktop file's text naming `fileName` (a plain file name beside it) `name`.
    static std::string DesktopText(const std::string& name, const std::string& fileName);
    // A file stem for a name: its letters and digits (ASCII ones in lower case, other scripts' as they
    // are, whole), every other run as one "-", at most kMaxStemBytes bytes; "layout" when nothing is left.
    static constexpr std::size_t kMaxStemBytes = 60;
    static std::string StemFor(const std::string& name);

    // Writes `file` (a .layout path) and the .desktop file beside it. False, with `why`, when the name is
    // unfit (PeerLayout::CheckName), the layout has no tiles or a write fails; what was there stays.
    static bool Save(const PeerLayout& layout, const std::filesystem::path& file, std::string* why = nullptr);

    // Called with the temporary file once it is written and synced, before it is renamed over the file
    // (the test of a save cut short stops the process there).
    static inline std::function<void(const std::filesystem::path& temporary)> beforeRename;

private:
    static bool WriteAtomically(const std::filesystem::path& file, const std::string& text, std::string* why);
};
