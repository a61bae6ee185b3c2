/*
 * Writes a layout as a grid file in the 1.1 form plus the .desktop file that names it. Save checks
 * the layout, then builds both texts and puts each in place through WriteAtomically, grid first.
 * Each file is written in full under a temporary name and then renamed, so a failed write leaves
 * the file that was there before.
 */
#include "layoutfiles/KMahjonggLayoutWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/core/DataFile.h"
#include "engine/core/Utf8.h"

namespace {
// Callers may pass null when they do not want the reason.
void Set(std::string* why, const std::string& text) {
    if (why) *why = text;
}
}  // namespace

// Shifts the tiles so the smallest x, y and z become 0 and sizes the board to fit. Tiles at (4, 2,
// 0) and (6, 3, 1) give a board 4 wide, 3 high and 2 deep, and the second starts in row 1 * 3 + 1
// = 4. Tiles of one level must not overlap, or the later one overwrites the earlier one's cells.
std::string KMahjonggLayoutWriter::LayoutText(const PeerLayout& layout) {
    int minX = 0, minY = 0, minZ = 0, width = 0, height = 0, depth = 0;
    if (!layout.tiles.empty()) {
        minX = minY = minZ = PeerLayout::kMaxSide;
        for (const PeerTile& t : layout.tiles) minX = std::min(minX, t.x), minY = std::min(minY, t.y), minZ = std::min(minZ, t.z);
        for (const PeerTile& t : layout.tiles) {
            width = std::max(width, t.x - minX + PeerLayout::kTileSide);
            height = std::max(height, t.y - minY + PeerLayout::kTileSide);
            depth = std::max(depth, t.z - minZ + 1);
        }
    }
    // Keeps the board at least one tile in size, so a layout without tiles still gives lines
    // within the reader's limits.
    width = std::max(width, PeerLayout::kTileSide);
    height = std::max(height, PeerLayout::kTileSide);
    depth = std::max(depth, 1);
    std::vector<std::string> rows(static_cast<size_t>(height) * depth, std::string(width, '.'));
    for (const PeerTile& t : layout.tiles) {
        const int x = t.x - minX, y = t.y - minY, z = t.z - minZ;
        std::string* top = &rows[static_cast<size_t>(z) * height + y];
        std::string* bottom = &rows[static_cast<size_t>(z) * height + y + 1];
        (*top)[x] = '1';
        (*top)[x + 1] = '2';
        (*bottom)[x + 1] = '3';
        (*bottom)[x] = '4';
    }
    std::string text = "kmahjongg-layout-v1.1\n";
    text += "# " + std::to_string(layout.TileCount()) + " tiles\n";
    text += "w" + std::to_string(width) + "\nh" + std::to_string(height) + "\nd" + std::to_string(depth) + "\n";
    for (int z = 0; z < depth; ++z) {
        text += "# level " + std::to_string(z) + "\n";
        for (int y = 0; y < height; ++y) text += rows[static_cast<size_t>(z) * height + y] + "\n";
    }
    return text;
}

// Both strings go in as they are, without escaping, so neither may contain a line break.
std::string KMahjonggLayoutWriter::DesktopText(const std::string& name, const std::string& fileName) {
    return "[KMahjonggLayout]\nName=" + name + "\nFileName=" + fileName + "\nVersionFormat=1\n";
}

// Different names can share a stem: "Four Winds!" and "four-winds" both give "four-winds". Only
// ASCII letters are lowered.
std::string KMahjonggLayoutWriter::StemFor(const std::string& name) {
    // Letters of other scripts stay (a name in Greek or Japanese keeps a file of its own); what a file
    // name must not hold (slashes, dots, spaces, controls, broken bytes, the invisible format marks)
    // becomes one "-" between the parts kept, so no stem starts with a dot or leaves the folder.
    const auto kept = [](std::uint32_t c) {
        if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        return c >= 0xA0 && c != 0xAD && !(c >= 0x2000 && c <= 0x206F) && c != 0xFEFF && c < 0xFFF0;
    };
    std::string stem;
    bool gap = false;
    for (std::size_t at = 0; at < name.size();) {
        std::uint32_t code = 0;
        const std::size_t n = engine::Utf8::CharLength(name, at, &code);
        // A length of 0 marks a byte that starts no valid character; stepping over one byte keeps
        // the loop moving.
        if (n == 0 || !kept(code)) {
            gap = true;
            at += n ? n : 1;
            continue;
        }
        // Counts the pending "-" together with the character, so the limit holds without splitting
        // a character or leaving a "-" at the end.
        const std::size_t add = (gap && !stem.empty() ? 1 : 0) + n;
        if (stem.size() + add > kMaxStemBytes) break;
        if (gap && !stem.empty()) stem += '-';
        gap = false;
        if (code >= 'A' && code <= 'Z') stem += static_cast<char>(code - 'A' + 'a');
        else stem.append(name, at, n);
        at += n;
    }
    return stem.empty() ? "layout" : stem;
}

bool KMahjonggLayoutWriter::WriteAtomically(const std::filesystem::path& file, const std::string& text, std::string* why) {
    std::filesystem::path temporary = file;
    temporary += kTemporarySuffix;
    const int fd = engine::DataFile::OpenForWriting(temporary, O_TRUNC, why);
    if (fd < 0) return false;
    // The data is synced before the rename; otherwise a crash could leave the final name on an
    // incomplete file. errno is read at once, before close can change it.
    bool ok = engine::DataFile::WriteFully(fd, text) && ::fsync(fd) == 0;
    if (!ok) Set(why, std::strerror(errno));
    // The descriptor is closed in either case, but a close error is reported only when nothing
    // failed earlier.
    if (::close(fd) != 0 && ok) {
        ok = false;
        Set(why, std::strerror(errno));
    }
    // Runs, if set, when the temporary file is complete and the target is still untouched.
    if (ok && beforeRename) beforeRename(temporary);
    if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
        ok = false;
        Set(why, std::strerror(errno));
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // A failure here is ignored, since the new file is already in place under its name.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// All checks come before the first write, so a refused layout changes nothing on disk. The
// .desktop file records the grid's own file name, which is what KMahjonggLayoutReader compares
// before it accepts the name.
bool KMahjonggLayoutWriter::Save(const PeerLayout& layout, const std::filesystem::path& file, std::string* why) {
    if (std::string wrong = PeerLayout::CheckName(layout.name); !wrong.empty()) {
        Set(why, wrong);
        return false;
    }
    if (layout.tiles.empty()) {
        Set(why, "the layout has no tiles");
        return false;
    }
    if (layout.TileCount() > PeerLayout::kMaxTiles) {
        Set(why, "the layout has more than " + std::to_string(PeerLayout::kMaxTiles) + " tiles");
        return false;
    }
    if (file.has_parent_path() && !engine::DataFile::MakeFolder(file.parent_path(), why)) return false;
    std::filesystem::path desktop = file;
    desktop.replace_extension(".desktop");
    // The grid first: a save cut short after it leaves the new tiles under the old name, never a name
    // without its tiles.
    return WriteAtomically(file, LayoutText(layout), why) &&
           WriteAtomically(desktop, DesktopText(layout.name, file.filename().string()), why);
}
