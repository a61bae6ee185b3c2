// Fuzzes KMahjongg's two files: the input is read as a .layout file and as a .desktop file. Besides
// crashes it checks that a refused input logs exactly one line naming the file, that a read layout keeps
// every promise of PeerLayout, that its tiles are exactly the "1" cells of the grid, that the layout
// written back out as a v1.1 file reads back to the same tiles, and that the board plays it by the genre's
// rule with a deal that clears.
#include <cstddef>
#include <cstdint>
#include <string>

#include "PeerLayoutCheck.h"
#include "engine/core/Log.h"
#include "layoutfiles/KMahjonggLayoutReader.h"

namespace {

// The "1" cells of everything after the version line except comments and the size lines: what the reader
// must have turned into tiles.
int CountTileMarks(const std::string& text) {
    int count = 0;
    std::size_t start = text.find('\n');
    while (start != std::string::npos && start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start + 1), text.size());
        const std::string line = text.substr(start + 1, end - start - 1);
        if (!line.empty() && line[0] != '#' && line[0] != 'w' && line[0] != 'h' && line[0] != 'd')
            for (char c : line) count += c == '1';
        start = end;
    }
    return count;
}

// The layout as a v1.1 file, every tile drawn with its four quarter marks.
std::string WriteBack(const PeerLayout& layout) {
    std::vector<std::string> rows(static_cast<std::size_t>(layout.height * layout.depth), std::string(layout.width, '.'));
    for (const PeerTile& t : layout.tiles) {
        const std::size_t top = static_cast<std::size_t>(t.z * layout.height + t.y);
        rows[top][t.x] = '1', rows[top][t.x + 1] = '2';
        rows[top + 1][t.x] = '4', rows[top + 1][t.x + 1] = '3';
    }
    std::string text = "kmahjongg-layout-v1.1\nw" + std::to_string(layout.width) + "\nh" + std::to_string(layout.height) +
                       "\nd" + std::to_string(layout.depth) + "\n";
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        engine::LogCapture log;
        const auto layout = KMahjonggLayoutReader::Parse(text, "fuzz.layout", "Fuzz");
        CheckReport(!layout, log.Lines(), "fuzz.layout");
        if (layout) {
            CheckPeerLayout(*layout);
            CheckPeerBoard(*layout);
            FUZZ_CHECK(layout->name == "Fuzz" && layout->id == "fuzz" && layout->source == "fuzz.layout");
            FUZZ_CHECK(layout->TileCount() == CountTileMarks(text));
            const auto again = KMahjonggLayoutReader::Parse(WriteBack(*layout), "again.layout", "Fuzz");
            FUZZ_CHECK(again && again->tiles == layout->tiles);
        }
    }
    {
        engine::LogCapture log;
        const auto entry = KMahjonggLayoutReader::ParseDesktop(text, "fuzz.desktop");
        CheckReport(!entry, log.Lines(), "fuzz.desktop");
        if (entry) {
            FUZZ_CHECK(PeerLayout::CheckName(entry->name).empty());
            FUZZ_CHECK(!entry->fileName.empty() && entry->fileName.find('/') == std::string::npos);
            FUZZ_CHECK(entry->fileName != "." && entry->fileName != "..");
        }
    }
    return 0;
}
