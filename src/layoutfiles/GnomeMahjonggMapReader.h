#pragma once
// Reads GNOME Mahjongg's map files: XML with any number of <map name= scorename=> elements inside a
// <mahjongg> element, each a layout of <tile x= y=>, <row y= left= right=>, <column x= top= bottom=> and
// <block left= right= top= bottom=> pieces, each with its layer in z= or from the <layer z=> around it.
// Coordinates count whole tiles from the top-left, with half tiles allowed ("2.5"); a row, column or block
// puts a tile at every whole-tile step from its first coordinate up to its last.
//
// expat reads the XML, with no document type declaration allowed: no entity of any kind is declared or
// fetched. Content outside <mahjongg> is passed over; inside it an unknown element or attribute, a number
// that is not a whole or half tile within bounds, two tiles of one layer overlapping, a map without tiles,
// two maps of one scorename and every bound of PeerLayout refuse the whole file with one log line naming
// the file and line.
#include <filesystem>
#include <string_view>
#include <vector>

#include "layoutfiles/PeerLayout.h"

class GnomeMahjonggMapReader {
public:
    static constexpr int kMaxMaps = 100;
    static constexpr int kMaxDepth = 32;   // nested elements

    // Every map of the file, in file order; empty, with one log line, when anything in it is wrong.
    static std::vector<PeerLayout> ReadFile(const std::filesystem::path& file);
    // The maps in `text`, a map file's content; `source` stands for the file in log lines and the results.
    static std::vector<PeerLayout> Parse(std::string_view text, const std::filesystem::path& source);
};
