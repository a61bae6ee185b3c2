// Fuzzes GNOME Mahjongg's map files through the expat-based reader. Besides crashes it checks that a
// refused input logs exactly one line naming the file, that every map keeps every promise of PeerLayout
// with a name fit to show and a scorename of its own, that each map written back out as <tile>
// elements reads back to the same tiles, and that the board plays it by the genre's rule with a deal
// that clears.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "PeerLayoutCheck.h"
#include "engine/core/Log.h"
#include "layoutfiles/GnomeMahjonggMapReader.h"

namespace {

// A coordinate in half tiles as the file writes it: whole tiles, ".5" for a half.
std::string Tiles(int halfTiles) { return std::to_string(halfTiles / 2) + (halfTiles % 2 ? ".5" : ""); }

std::string WriteBack(const PeerLayout& map) {
    std::string text = "<mahjongg><map name=\"n\" scorename=\"s\">\n";
    for (const PeerTile& t : map.tiles)
        text += "<tile x=\"" + Tiles(t.x) + "\" y=\"" + Tiles(t.y) + "\" z=\"" + std::to_string(t.z) + "\"/>\n";
    return text + "</map></mahjongg>\n";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::LogCapture log;
    const std::vector<PeerLayout> maps = GnomeMahjonggMapReader::Parse(text, "fuzz.map");
    CheckReport(maps.empty(), log.Lines(), "fuzz.map");
    FUZZ_CHECK(static_cast<int>(maps.size()) <= GnomeMahjonggMapReader::kMaxMaps);
    std::set<std::string> ids;
    for (const PeerLayout& map : maps) {
        CheckPeerLayout(map);
        CheckPeerBoard(map);
        FUZZ_CHECK(PeerLayout::CheckName(map.id).empty() && ids.insert(map.id).second);
        FUZZ_CHECK(map.source == "fuzz.map");
        const std::vector<PeerLayout> again = GnomeMahjonggMapReader::Parse(WriteBack(map), "again.map");
        FUZZ_CHECK(again.size() == 1 && again[0].tiles == map.tiles);
    }
    return 0;
}
