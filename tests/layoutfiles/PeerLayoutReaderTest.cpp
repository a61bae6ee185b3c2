// The readers of the other desktop games' layout files: KMahjongg's .layout and .desktop files and GNOME
// Mahjongg's map files. Small fixtures show each form and each way a file can be wrong; when the peers'
// own layout packages are installed, every layout they ship is read too.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "layoutfiles/GnomeMahjonggMapReader.h"
#include "layoutfiles/KMahjonggLayoutReader.h"
#include "layoutfiles/PeerLayout.h"
#include "support/TestEnvironment.h"

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(TILESTACK_SOURCE_DIR) / "tests/fixtures/peer-layouts";

std::vector<PeerTile> Tiles(std::initializer_list<PeerTile> tiles) { return tiles; }

std::string Show(const std::vector<PeerTile>& tiles) {
    std::ostringstream out;
    for (const PeerTile& t : tiles) out << "(" << t.x << "," << t.y << "," << t.z << ")";
    return out.str();
}

// What every read layout promises, checked without the reader's own code: tiles sorted, inside the
// measured size, touching 0 on each axis, and no two of one layer closer than a tile both ways.
void ExpectSound(const PeerLayout& layout) {
    SCOPED_TRACE(layout.source.string() + " " + layout.name);
    ASSERT_FALSE(layout.tiles.empty());
    EXPECT_LE(layout.TileCount(), PeerLayout::kMaxTiles);
    EXPECT_TRUE(std::is_sorted(layout.tiles.begin(), layout.tiles.end()));
    int minX = layout.tiles[0].x, minY = layout.tiles[0].y, minZ = layout.tiles[0].z;
    int maxX = 0, maxY = 0, maxZ = 0;
    for (const PeerTile& t : layout.tiles) {
        minX = std::min(minX, t.x), minY = std::min(minY, t.y), minZ = std::min(minZ, t.z);
        maxX = std::max(maxX, t.x), maxY = std::max(maxY, t.y), maxZ = std::max(maxZ, t.z);
    }
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(minY, 0);
    EXPECT_EQ(minZ, 0);
    EXPECT_EQ(layout.width, maxX + 2);
    EXPECT_EQ(layout.height, maxY + 2);
    EXPECT_EQ(layout.depth, maxZ + 1);
    for (std::size_t i = 0; i < layout.tiles.size(); ++i)
        for (std::size_t j = i + 1; j < layout.tiles.size(); ++j) {
            const PeerTile& a = layout.tiles[i];
            const PeerTile& b = layout.tiles[j];
            EXPECT_FALSE(a.z == b.z && std::abs(a.x - b.x) < 2 && std::abs(a.y - b.y) < 2)
                << "overlap " << Show({a}) << " " << Show({b});
        }
}

struct RefusalCase {
    const char* what;
    std::string text;
    std::string logged;   // the expected tail of "Layout file SOURCE"
};

// Each refused text gives no layout and exactly one log line, which names the source and the line.
template <class Read>
void ExpectRefusals(const std::vector<RefusalCase>& cases, const std::string& source, Read read) {
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        EXPECT_TRUE(read(c.text, source));
        const std::vector<std::string> lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[0] + " ...");
        EXPECT_NE(lines[0].find("Layout file " + source + c.logged), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("; not read"), std::string::npos) << lines[0];
    }
}

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

TEST(KMahjonggLayoutReader, ReadsBothFormsInHalfTilesMovedToTheCorner) {
    engine::LogCapture log;
    // v1.1 with its own size; the upper tile sits half a tile over the two below it.
    auto pair = KMahjonggLayoutReader::Parse(ReadWhole(kFixtures / "pair.layout"), "boards/pair.layout", "Pair");
    ASSERT_TRUE(pair);
    EXPECT_EQ(Show(pair->tiles), Show(Tiles({{0, 0, 0}, {4, 0, 0}, {2, 2, 0}, {1, 1, 1}})));
    EXPECT_EQ(pair->name, "Pair");
    EXPECT_EQ(pair->id, "pair");
    EXPECT_EQ(pair->source, "boards/pair.layout");
    EXPECT_EQ(std::tie(pair->width, pair->height, pair->depth), std::make_tuple(6, 4, 2));

    // v1.0: the fixed 32 x 16 x 5 board, its tiles far from the corner and CRLF line ends.
    std::string classic = ReadWhole(kFixtures / "classic.layout");
    auto plain = KMahjonggLayoutReader::Parse(classic, "classic.layout", "Classic");
    for (std::size_t at = classic.find('\n'); at != std::string::npos; at = classic.find('\n', at + 2))
        classic.insert(at, "\r");
    auto crlf = KMahjonggLayoutReader::Parse(classic, "classic.layout", "Classic");
    ASSERT_TRUE(plain && crlf);
    EXPECT_EQ(Show(plain->tiles), Show(Tiles({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0},
                                              {0, 2, 0}, {2, 2, 0}, {4, 2, 0}, {6, 2, 0}, {3, 1, 1}})));
    EXPECT_EQ(std::tie(plain->width, plain->height, plain->depth), std::make_tuple(8, 4, 2));
    EXPECT_EQ(crlf->tiles, plain->tiles);
    ExpectSound(*pair);
    ExpectSound(*plain);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(KMahjonggLayoutReader, TheDesktopFileBesideNamesTheLayout) {
    TestEnvironment env;
    const auto dir = env.dataDir() / "layouts";
    std::filesystem::create_directories(dir);
    for (const char* name : {"pair.layout", "pair.desktop"})
        std::filesystem::copy_file(kFixtures / name, dir / name);

    // Through the layout, through its .desktop file, and (translated names passed over) the same name.
    auto byLayout = KMahjonggLayoutReader::ReadFile(dir / "pair.layout");
    auto byDesktop = KMahjonggLayoutReader::ReadFile(dir / "pair.desktop");
    ASSERT_TRUE(byLayout && byDesktop);
    EXPECT_EQ(byLayout->name, "Little Pair");
    EXPECT_EQ(byDesktop->name, "Little Pair");
    EXPECT_EQ(byDesktop->source, dir / "pair.layout");
    EXPECT_EQ(byDesktop->tiles, byLayout->tiles);

    // A .desktop file that names another layout does not name this one; a broken one is logged and the
    // layout still reads, named by its stem.
    std::ofstream(dir / "pair.desktop") << "[KMahjonggLayout]\nName=Other\nFileName=other.layout\n";
    auto unnamed = KMahjonggLayoutReader::ReadFile(dir / "pair.layout");
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->name, "pair");
    std::ofstream(dir / "pair.desktop") << "[KMahjonggLayout]\nName=Pair\n";
    engine::LogCapture log;
    auto broken = KMahjonggLayoutReader::ReadFile(dir / "pair.layout");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->name, "pair");
    EXPECT_TRUE(log.Contains("pair.desktop: its [KMahjonggLayout] group has no FileName key; not read"));

    // A .desktop file whose layout is missing reads nothing, and says which file is missing.
    std::ofstream(dir / "lost.desktop") << "[KMahjonggLayout]\nName=Lost\nFileName=lost.layout\n";
    log.Clear();
    EXPECT_FALSE(KMahjonggLayoutReader::ReadFile(dir / "lost.desktop"));
    EXPECT_TRUE(log.Contains("lost.layout: there is no such file; not read"));
}

TEST(KMahjonggLayoutReader, RefusesEveryMalformedOrOversizedFileWithOneLine) {
    const std::string v11 = "kmahjongg-layout-v1.1\n";
    const std::string size = "w4\nh2\nd1\n";
    const std::string dots32 = std::string(32, '.') + "\n";
    // A v1.0 file of `rows` empty rows.
    auto v10 = [&](int rows) { return "kmahjongg-layout-v1.0\n" + Repeat(dots32, rows); };
    std::string oneTileV10 = v10(80);
    oneTileV10.replace(22, 2, "12");
    const std::string full = v11 + "w256\nh256\nd1\n" + Repeat(Repeat("12", 128) + "\n" + Repeat("43", 128) + "\n", 128);
    const std::vector<RefusalCase> cases = {
        {"empty", "", ": it is empty"},
        {"unknown version", "kmahjongg-layout-v2.0\n", ":1: it does not start as a KMahjongg layout does (\"kmahjongg-layout-v1.1\" or \"kmahjongg-layout-v1.0\")"},
        {"size cut short", v11 + "w4\nh2\n", ":3: the file ends before its board size"},
        {"grid before the size", v11 + "w4\n1212\n", ":3: the board size needs w, h and d lines before the grid"},
        {"width not a number", v11 + "wide\nh2\nd1\n", ":2: \"wide\": w takes a whole number from 2 to 256"},
        {"signed width", v11 + "w-4\nh2\nd1\n", ":2: \"w-4\": w takes a whole number from 2 to 256"},
        {"width too large", v11 + "w258\nh2\nd1\n", ":2: \"w258\": w takes a whole number from 2 to 256"},
        {"too deep", v11 + "w4\nh2\nd65\n", ":4: \"d65\": d takes a whole number from 1 to 64"},
        {"size twice", v11 + "w4\nw4\n", ":3: a second w line"},
        {"row too short", v11 + size + "12.\n43..\n", ":5: row 1 of level 0 has 3 cells; the board is 4 wide"},
        {"row too long", v11 + size + "12...\n", ":5: row 1 of level 0 has 5 cells"},
        {"unknown cell", v11 + size + "12x.\n43..\n", ":5: row 1 of level 0 holds \"x\" in cell 3"},
        {"a NUL byte", v11 + size + std::string("12\0.\n", 5) + "43..\n", ":5: row 1 of level 0 holds \"\\x00\" in cell 3"},
        {"tile off the right edge", v11 + size + "...1\n....\n", ":5: the tile in cell 4 of row 1 of level 0 runs off the board"},
        {"tile off the bottom edge", v11 + size + "....\n1...\n", ":6: the tile in cell 1 of row 2 of level 0 runs off the board"},
        {"overlapping tiles", v11 + size + "11..\n....\n", ":5: the tile at (x 1, y 0, layer 0) overlaps the tile at (x 0, y 0, layer 0)"},
        {"overlap a row down", v11 + "w4\nh3\nd1\n" + "12..\n.1..\n....\n", ":6: the tile at (x 1, y 1, layer 0) overlaps"},
        {"grid cut short", v10(79), ":80: the file ends after 79 of its 80 grid rows (5 levels of 16)"},
        {"text after the grid", oneTileV10 + "# the end\n12\n", ":83: text after the last of its 5 levels; not read"},
        {"no tiles", v10(80), ": it holds no tiles"},
        {"too many tiles", full, ":19: the layout has more than 1000 tiles"},
        {"over 1 MiB", oneTileV10 + std::string(PeerLayout::kMaxFileBytes, '#'), ": it is larger than 1 MiB"},
    };
    ExpectRefusals(cases, "bad.layout", [](const std::string& text, const std::string& source) {
        return !KMahjonggLayoutReader::Parse(text, source, "Bad");
    });

    // The one tile of the fixed board reads, so the refusals above come from what each case changed.
    EXPECT_TRUE(KMahjonggLayoutReader::Parse(oneTileV10 + "# the end\n\n", "ok.layout", "Ok"));
}

TEST(KMahjonggLayoutReader, RefusesDesktopFilesWithoutANameOrWithAPath) {
    const std::string group = "[KMahjonggLayout]\n";
    const std::vector<RefusalCase> cases = {
        {"no group", "[Desktop Entry]\nName=A\nFileName=a.layout\n", ": it has no [KMahjonggLayout] group"},
        {"no name", group + "Name[de]=A\nFileName=a.layout\n", ": its [KMahjonggLayout] group has no Name key"},
        {"no file name", group + "Name=A\n", ": its [KMahjonggLayout] group has no FileName key"},
        {"name twice", group + "Name=A\nName=B\nFileName=a.layout\n", ":3: a second Name key"},
        {"group twice", group + "Name=A\n" + group, ":3: a second [KMahjonggLayout] group"},
        {"open group", "[KMahjonggLayout\n", ":1: a group line without its closing ]"},
        {"stray line", group + "Name=A\njust words\n", ":3: the line is neither a group, a comment nor a key=value line"},
        {"empty name", group + "Name=\nFileName=a.layout\n", ":2: the name is empty"},
        {"control character", group + "Name=A\x1b[31m\nFileName=a.layout\n", ":2: the name \"A\\x1b[31m\" holds a control character"},
        {"broken UTF-8", group + "Name=A\xc3\nFileName=a.layout\n", ":2: the name \"A\\xc3\" holds a control character, a backslash or broken UTF-8"},
        {"long name", group + "Name=" + std::string(101, 'a') + "\nFileName=a.layout\n", ":2: the name is longer than 100 characters"},
        {"path up", group + "Name=A\nFileName=../../etc/a.layout\n", ":3: FileName \"../../etc/a.layout\" is not a plain file name"},
        {"absolute path", group + "Name=A\nFileName=/etc/passwd\n", ":3: FileName \"/etc/passwd\" is not a plain file name"},
        {"parent folder", group + "Name=A\nFileName=..\n", ":3: FileName \"..\" is not a plain file name"},
    };
    ExpectRefusals(cases, "bad.desktop", [](const std::string& text, const std::string& source) {
        return !KMahjonggLayoutReader::ParseDesktop(text, source);
    });

    // Other groups, comments and keys around the group are passed over; spaces around "=" are not part
    // of the key or the value.
    auto entry = KMahjonggLayoutReader::ParseDesktop(
        "# made by hand\n[Other]\nName=Not this\n\n" + group + "Name = Ünïcode name\nFileName=a.layout\r\nAuthor=x\n",
        "a.desktop");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Ünïcode name");
    EXPECT_EQ(entry->fileName, "a.layout");
}

// A file named by mistake (or to see it in the log) that does not start as a layout does: its line names
// the file and what is wrong, never its text. Inside a file that is a layout, a quoted piece stays short.
TEST(PeerLayoutReaders, ALineNeverCopiesTheContentOfAFileThatIsNoLayout) {
    const std::string secret = "root:$6$SALTsalt$HASHhashHASHhash:19000:0:99999:7:::";
    const std::string past = std::string(PeerLayout::kMaxQuotedChars, '7') + "SALT";   // what a quote may not reach
    struct Case {
        const char* what;
        std::string text;
        std::function<bool(const std::string&, const std::string&)> refused;
    };
    auto layout = [](const std::string& text, const std::string& source) { return !KMahjonggLayoutReader::Parse(text, source, "X"); };
    auto desktop = [](const std::string& text, const std::string& source) { return !KMahjonggLayoutReader::ParseDesktop(text, source); };
    auto map = [](const std::string& text, const std::string& source) { return GnomeMahjonggMapReader::Parse(text, source).empty(); };
    const Case cases[] = {
        {"a layout's first line", secret + "\nbin:x:1:1::/bin:/bin/sh\n", layout},
        {"a desktop file's first line", secret + "\n", desktop},
        {"a desktop file's group line", "[" + secret + "\n", desktop},
        {"XML around no map", "<passwd>" + secret + "</passwd>", map},
        {"no XML at all", secret, map},
        // Past the start, pieces are quoted, but never more than a few characters of them.
        {"a size line", "kmahjongg-layout-v1.1\nw" + past + "\n", layout},
        {"a line before the grid", "kmahjongg-layout-v1.1\n" + secret + "\n", layout},
        {"an element's name", "<mahjongg><map name='M' scorename='m'><a" + past + "/></map></mahjongg>", map},
        {"an attribute's value", "<mahjongg><map name='M' scorename='m'><tile x='" + past + "' y='0'/></map></mahjongg>", map},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        EXPECT_TRUE(c.refused(c.text, "named.file"));
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string line = log.Lines()[0];
        EXPECT_EQ(line.rfind("Layout file named.file", 0), 0u) << line;
        EXPECT_EQ(line.find("SALT"), std::string::npos) << line;
    }
}

TEST(PeerLayout, ReadsOnlyRegularFilesUpTo1MiB) {
    TestEnvironment env;
    const auto dir = env.dataDir();
    std::ofstream(dir / "big.layout", std::ios::binary) << std::string(PeerLayout::kMaxFileBytes + 1, '#');
    std::ofstream(dir / "bom.layout", std::ios::binary) << "\xEF\xBB\xBFkmahjongg";
    std::filesystem::create_directory(dir / "folder.layout");
    ASSERT_EQ(mkfifo((dir / "pipe.layout").c_str(), 0600), 0);   // a read from it would never return

    engine::LogCapture log;
    EXPECT_FALSE(PeerLayout::ReadSource(dir / "missing.layout"));
    EXPECT_FALSE(PeerLayout::ReadSource(dir / "big.layout"));
    EXPECT_FALSE(PeerLayout::ReadSource(dir / "folder.layout"));
    EXPECT_FALSE(PeerLayout::ReadSource(dir / "pipe.layout"));
    EXPECT_TRUE(GnomeMahjonggMapReader::ReadFile(dir / "big.layout").empty());
    EXPECT_EQ(log.Count("missing.layout: there is no such file; not read"), 1u);
    EXPECT_EQ(log.Count("big.layout: it is larger than 1048576 bytes; not read"), 2u);
    EXPECT_EQ(log.Count("folder.layout: it is not a regular file; not read"), 1u);
    EXPECT_EQ(log.Count("pipe.layout: it is not a regular file; not read"), 1u);
    EXPECT_EQ(PeerLayout::ReadSource(dir / "bom.layout"), "kmahjongg");
    // A file of exactly the limit is read.
    std::ofstream(dir / "big.layout", std::ios::binary | std::ios::trunc) << std::string(PeerLayout::kMaxFileBytes, '#');
    EXPECT_EQ(PeerLayout::ReadSource(dir / "big.layout").value_or("").size(), PeerLayout::kMaxFileBytes);
}

TEST(GnomeMahjonggMapReader, ReadsEveryMapOfAFileWithHalfTileOffsets) {
    engine::LogCapture log;
    const auto maps = GnomeMahjonggMapReader::ReadFile(kFixtures / "maps.map");
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0].name, "Steps");
    EXPECT_EQ(maps[0].id, "steps");
    EXPECT_EQ(maps[0].source, kFixtures / "maps.map");
    // The row, the column, the block half a tile right and the tile of layer 1 half a tile down.
    EXPECT_EQ(Show(maps[0].tiles), Show(Tiles({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {1, 2, 0}, {3, 2, 0},
                                               {6, 2, 0}, {1, 4, 0}, {3, 4, 0}, {2, 1, 1}})));
    EXPECT_EQ(std::tie(maps[0].width, maps[0].height, maps[0].depth), std::make_tuple(8, 6, 2));
    EXPECT_EQ(maps[1].name, "Twin & Twin");
    EXPECT_EQ(Show(maps[1].tiles), Show(Tiles({{0, 0, 0}, {2, 0, 0}})));
    for (const PeerLayout& map : maps) ExpectSound(map);
    EXPECT_TRUE(log.Lines().empty());

    // Maps inside other XML are found; a map away from the corner moves to it, its layers down to 0.
    const auto wrapped = GnomeMahjonggMapReader::Parse(
        "<games><other><tile x='0' y='0'/></other><mahjongg><map name='Far' scorename='far'>"
        "<layer z='3'><tile x='10' y='20.5'/><tile x='11' y='20.5'/></layer>"
        "<tile x='10.5' y='20' z='4'/></map></mahjongg></games>",
        "far.map");
    ASSERT_EQ(wrapped.size(), 1u);
    EXPECT_EQ(Show(wrapped[0].tiles), Show(Tiles({{0, 1, 0}, {2, 1, 0}, {1, 0, 1}})));
}

TEST(GnomeMahjonggMapReader, RefusesEveryMalformedOrHostileFileWithOneLine) {
    auto map = [](const std::string& body) {
        return "<mahjongg>\n<map name=\"M\" scorename=\"m\">\n" + body + "\n</map>\n</mahjongg>\n";
    };
    const std::string tile = "<tile x=\"0\" y=\"0\" z=\"0\"/>";
    std::string manyMaps = "<mahjongg>";
    for (int i = 0; i <= GnomeMahjonggMapReader::kMaxMaps; ++i)
        manyMaps += "<map name=\"M\" scorename=\"m" + std::to_string(i) + "\">" + tile + "</map>\n";
    manyMaps += "</mahjongg>";
    const std::vector<RefusalCase> cases = {
        {"empty", "", ":1: the XML is not well-formed: no element found"},
        {"not closed", map(tile).substr(0, 60), ":3: the XML is not well-formed"},
        {"mismatched tag", "<mahjongg>\n<map name='M' scorename='m'>\n" + tile + "\n</layer>\n</mahjongg>",
         ":4: the XML is not well-formed: mismatched tag"},
        {"attribute twice", map("<tile x='0' x='1' y='0'/>"), ":3: the XML is not well-formed: duplicate attribute"},
        {"nested entities",
         "<?xml version='1.0'?>\n<!DOCTYPE mahjongg [\n<!ENTITY a 'aaaaaaaaaa'>\n<!ENTITY b '&a;&a;&a;&a;&a;&a;'>\n]>\n"
         "<mahjongg><map name='&b;' scorename='m'>" + tile + "</map></mahjongg>",
         ":2: it has a document type declaration, which map files do not use"},
        {"external entity",
         "<!DOCTYPE m [<!ENTITY x SYSTEM 'file:///etc/passwd'>]>\n<mahjongg><map name='&x;' scorename='m'/></mahjongg>",
         ":1: it has a document type declaration"},
        {"external document type", "<!DOCTYPE mahjongg SYSTEM 'http://localhost/m.dtd'>\n<mahjongg/>",
         ":1: it has a document type declaration"},
        {"undeclared entity", map("<tile x='&x;' y='0'/>"), ":3: the XML is not well-formed: undefined entity"},
        {"no mahjongg", "<maps><map name='M' scorename='m'>" + tile + "</map></maps>", ": it holds no <mahjongg> element"},
        {"no map", "<mahjongg>\n</mahjongg>", ": it holds no <map>"},
        {"unknown element in mahjongg", "<mahjongg>\n<board/>\n</mahjongg>", ":2: unknown element <board> inside <mahjongg>"},
        {"unknown element in map", map("<tiles x='0' y='0'/>"), ":3: unknown element <tiles> inside <map>"},
        {"layer in a layer", map("<layer z='0'><layer z='1'/></layer>"), ":3: unexpected element <layer> inside <layer>"},
        {"element in a tile", map("<tile x='0' y='0'><tile x='2' y='0'/></tile>"),
         ":3: unexpected element <tile> inside a tile, row, column or block"},
        {"unknown attribute", map("<tile x='0' y='0' colour='red'/>"), ":3: <tile> has an unknown attribute \"colour\""},
        {"unknown map attribute", "<mahjongg><map name='M' scorename='m' size='9'/></mahjongg>",
         ":1: <map> has an unknown attribute \"size\""},
        {"map without a name", "<mahjongg><map scorename='m'/></mahjongg>", ":1: <map> has no name="},
        {"map without a scorename", "<mahjongg><map name='M'/></mahjongg>", ":1: <map> has no scorename="},
        {"name with a control character", "<mahjongg><map name='A&#9;B' scorename='m'/></mahjongg>",
         ":1: <map> name=: the name \"A\\x09B\" holds a control character"},
        {"tile without y", map("<tile x='0'/>"), ":3: <tile> has no y="},
        {"layer without z", map("<layer><tile x='0' y='0'/></layer>"), ":3: <layer> has no z="},
        {"quarter tile", map("<tile x='2.25' y='0'/>"), ":3: <tile> x=\"2.25\" is not a whole or half number of tiles from 0 to 128"},
        {"negative", map("<tile x='-1' y='0'/>"), ":3: <tile> x=\"-1\" is not a whole or half number"},
        {"exponent", map("<tile x='1e2' y='0'/>"), ":3: <tile> x=\"1e2\" is not a whole or half number"},
        {"not a number", map("<row y='0' left='nan' right='2'/>"), ":3: <row> left=\"nan\" is not a whole or half number"},
        {"space in a number", map("<tile x=' 1' y='0'/>"), ":3: <tile> x=\" 1\" is not a whole or half number"},
        {"far off", map("<tile x='128' y='0'/>"), ":3: the tile at (x 256, y 0, layer 0) lies outside the largest board, 128 tiles a side"},
        {"huge", map("<block left='0' right='1e308' top='0' bottom='1'/>"), ":3: <block> right=\"1e308\" is not a whole or half number"},
        {"half a layer", map("<tile x='0' y='0' z='0.5'/>"), ":3: <tile> z=\"0.5\" is not a whole number from 0 to 63"},
        {"layer too high", map("<layer z='64'/>"), ":3: <layer> z=\"64\" is not a whole number from 0 to 63"},
        {"row backwards", map("<row y='0' left='4' right='2'/>"), ":3: <row> ends at right=\"2\", left of its left=\"4\""},
        {"column upside down", map("<column x='0' top='3' bottom='1'/>"), ":3: <column> ends at bottom=\"1\", above its top=\"3\""},
        {"overlap at half a tile", map("<row y='0' left='0' right='3'/>\n<tile x='2.5' y='0.5'/>"),
         ":4: the tile at (x 5, y 1, layer 0) overlaps the tile at (x 4, y 0, layer 0)"},
        {"the same tile twice", map(tile + "\n" + tile), ":4: the tile at (x 0, y 0, layer 0) overlaps the tile at (x 0, y 0, layer 0)"},
        {"overlap across a layer element", map("<layer z='2'><tile x='0' y='0'/></layer>\n<tile x='0.5' y='0' z='2'/>"),
         ":4: the tile at (x 1, y 0, layer 2) overlaps"},
        {"map without tiles", "<mahjongg>\n<map name='Empty' scorename='e'>\n<layer z='0'/>\n</map>\n</mahjongg>",
         ":2: the map \"Empty\" has no tiles"},
        {"scorename twice", "<mahjongg>\n<map name='A' scorename='m'>" + tile + "</map>\n<map name='B' scorename='m'>" + tile +
         "</map>\n</mahjongg>", ":3: a second map with scorename=\"m\""},
        {"too many tiles", map("<block left='0' right='40' top='0' bottom='40'/>"), ":3: the layout has more than 1000 tiles"},
        {"too many maps", manyMaps, ":101: the file holds more than 100 maps"},
        {"nested too deep", Repeat("<a>", 40) + Repeat("</a>", 40), ":1: elements nest deeper than 32"},
        {"over 1 MiB", map(tile) + "<!--" + std::string(PeerLayout::kMaxFileBytes, '-') + "-->", ": it is larger than 1 MiB"},
    };
    ExpectRefusals(cases, "bad.map", [](const std::string& text, const std::string& source) {
        return GnomeMahjonggMapReader::Parse(text, source).empty();
    });

    // The shape every case above breaks reads.
    EXPECT_EQ(GnomeMahjonggMapReader::Parse(map(tile), "ok.map").size(), 1u);
}

// Every layout of the peers' installed packages (Debian's kmahjongg and gnome-mahjongg): all read, and
// their figures are printed. Skipped where the packages are not installed.
TEST(PeerLayoutReaders, ReadEveryInstalledPeerLayout) {
    const std::filesystem::path kmahjongg = "/usr/share/kmahjongg/layouts";
    const std::filesystem::path gnome = "/usr/share/gnome-mahjongg/maps";
    std::error_code ec;
    const bool haveK = std::filesystem::is_directory(kmahjongg, ec);
    const bool haveG = std::filesystem::is_directory(gnome, ec);
    if (!haveK && !haveG)
        GTEST_SKIP() << "neither " << kmahjongg << " nor " << gnome
                     << " is here: install the kmahjongg and gnome-mahjongg packages to read them";

    engine::LogCapture log;
    std::map<std::string, int> oddCounts;   // file and map name: tiles
    auto report = [&](const char* kind, const std::vector<PeerLayout>& layouts) {
        int most = 0, fewest = PeerLayout::kMaxTiles, upTo144 = 0, width = 0, height = 0, depth = 0;
        std::string largest;
        for (const PeerLayout& layout : layouts) {
            ExpectSound(layout);
            if (layout.TileCount() > most) most = layout.TileCount(), largest = layout.name;
            fewest = std::min(fewest, layout.TileCount());
            upTo144 += layout.TileCount() <= 144;
            width = std::max(width, layout.width), height = std::max(height, layout.height);
            depth = std::max(depth, layout.depth);
            if (layout.TileCount() % 2) oddCounts[layout.source.filename().string() + " " + layout.name] = layout.TileCount();
        }
        std::cout << "[ figures  ] " << layouts.size() << " " << kind << ": " << fewest << " to " << most << " tiles (most: "
                  << largest << "), " << upTo144 << " with at most 144; up to " << width << " x " << height
                  << " half tiles and " << depth << " layers\n";
    };

    if (haveK) {
        std::vector<PeerLayout> layouts;
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(kmahjongg)) {
            if (entry.path().extension() != ".layout") continue;
            ++files;
            auto layout = KMahjonggLayoutReader::ReadFile(entry.path());
            ASSERT_TRUE(layout) << entry.path();
            // Every one of them has its .desktop file, which names it.
            std::filesystem::path desktop = entry.path();
            auto named = KMahjonggLayoutReader::ReadFile(desktop.replace_extension(".desktop"));
            ASSERT_TRUE(named) << desktop;
            EXPECT_EQ(layout->name, named->name);
            EXPECT_EQ(layout->tiles, named->tiles);
            layouts.push_back(std::move(*layout));
        }
        EXPECT_GT(files, 0);
        report("KMahjongg layouts", layouts);
    } else {
        std::cout << "[ skipped  ] no " << kmahjongg << ": install the kmahjongg package to read its layouts\n";
    }
    if (haveG) {
        std::vector<PeerLayout> maps;
        for (const auto& entry : std::filesystem::directory_iterator(gnome)) {
            if (entry.path().extension() != ".map") continue;
            auto read = GnomeMahjonggMapReader::ReadFile(entry.path());
            EXPECT_FALSE(read.empty()) << entry.path();
            for (PeerLayout& map : read) maps.push_back(std::move(map));
        }
        EXPECT_GT(maps.size(), 0u);
        report("GNOME Mahjongg maps", maps);
    } else {
        std::cout << "[ skipped  ] no " << gnome << ": install the gnome-mahjongg package to read its maps\n";
    }
    for (const auto& [which, count] : oddCounts) std::cout << "[ odd      ] " << which << ": " << count << " tiles\n";
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
}
