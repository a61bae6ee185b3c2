// The library of the other desktop games' layouts: what it finds in the data folder, the peers' folders
// and the opened files, each layout once under its own key; how it stays bounded and quiet but for one
// line on a folder too large, a symlink loop, a file that is no layout, a scan past its bounds in all;
// and that playing reads only what it plays.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/core/Log.h"
#include "layoutfiles/LayoutLibrary.h"
#include "support/TestEnvironment.h"

namespace {
const std::filesystem::path kFixtures = std::filesystem::path(TILESTACK_SOURCE_DIR) / "tests/fixtures/peer-layouts";

std::vector<std::string> Keys(const std::vector<LayoutLibrary::Listing>& entries) {
    std::vector<std::string> keys;
    for (const auto& e : entries) keys.push_back(e.key);
    return keys;
}

// The keys a scan finds in `path` alone.
std::vector<std::string> KeysOf(const std::filesystem::path& path) {
    LayoutLibrary library;
    library.Scan(path / "no-data-folder", {}, {path});
    return Keys(library.Entries());
}

void Copy(const char* fixture, const std::filesystem::path& to) {
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(kFixtures / fixture, to, std::filesystem::copy_options::overwrite_existing);
}
}  // namespace

TEST(LayoutLibrary, FindsEachLayoutOnceFromTheDataFolderThePeersAndTheOpenedFiles) {
    TestEnvironment env;
    const auto own = env.dataDir() / "layouts";
    const auto peer = env.dataDir() / "peer";
    Copy("pair.layout", own / "pair.layout");
    Copy("pair.desktop", own / "pair.desktop");
    Copy("maps.map", own / "maps.map");
    Copy("classic.layout", peer / "classic.layout");
    Copy("pair.layout", peer / "pair.layout");   // another file of the same key
    std::ofstream(own / "notes.txt") << "not a layout, not looked at";

    engine::LogCapture log;
    LayoutLibrary library;
    library.Scan(env.dataDir(), {peer}, {own / "pair.layout", kFixtures / "classic.layout"});
    EXPECT_EQ(Keys(library.Entries()), (std::vector<std::string>{"maps/steps", "maps/twins", "pair", "classic"}));
    const LayoutLibrary::Listing* pair = library.Find("pair");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->Name(), "Little Pair");   // from the .desktop file beside it
    EXPECT_EQ(pair->TileCount(), 4);
    EXPECT_EQ(pair->source, own / "pair.layout");
    // The list keeps no tiles: they are read again to play, under the listed key.
    const std::optional<LayoutLibrary::Entry> played = LayoutLibrary::Load(*library.Find("maps/steps"));
    ASSERT_TRUE(played);
    EXPECT_EQ(played->key, "maps/steps");
    EXPECT_EQ(played->TileCount(), 10);
    EXPECT_EQ(library.Find("maps/twins")->Name(), "Twin & Twin");
    EXPECT_EQ(library.Find("maps/steps")->TileCount(), 10);
    EXPECT_EQ(library.Find("nothing"), nullptr);
    // The same key from another file is said once each; the same file opened again is no news.
    EXPECT_EQ(log.Count("is already read from"), 2u);
    EXPECT_EQ(log.Count((peer / "pair.layout").string() + ": the layout \"pair\" is already read from"), 1u);
    EXPECT_EQ(log.Count((kFixtures / "classic.layout").string()), 1u);
    EXPECT_EQ(log.Lines().size(), 2u);

    // A data folder without a layouts folder and nothing else: an empty library, nothing said.
    engine::LogCapture quiet;
    library.Scan(env.dataDir() / "peer", {}, {});
    EXPECT_TRUE(library.Entries().empty());
    EXPECT_TRUE(quiet.Lines().empty());
}

TEST(LayoutLibrary, ABadFolderIsReadBoundedWithOneLineForEachFault) {
    TestEnvironment env;
    const auto dir = env.dataDir() / "odd";
    Copy("pair.layout", dir / "good.layout");
    std::ofstream(dir / "garbage.layout") << "no layout at all\n";
    std::ofstream(dir / "garbage.map") << "<mahjongg><map name=\"x\" scorename=\"x\"><nonsense/></map></mahjongg>";
    std::filesystem::create_symlink("loop.layout", dir / "loop.layout");   // a link to itself: no file behind it
    std::filesystem::create_directory_symlink(".", dir / "self.layout");    // a folder, never walked into
    ASSERT_EQ(mkfifo((dir / "pipe.map").c_str(), 0600), 0);

    engine::LogCapture log;
    EXPECT_EQ(KeysOf(dir), (std::vector<std::string>{"good"}));
    for (const char* name : {"garbage.layout", "garbage.map", "loop.layout", "self.layout", "pipe.map"})
        EXPECT_EQ(log.Count("Layout file " + (dir / name).string()), 1u) << name;
    EXPECT_EQ(log.Lines().size(), 5u);
    // Each says what is true of it: the loop is no link to a file the game refuses to follow.
    EXPECT_EQ(log.Count((dir / "loop.layout").string() + ": it cannot be opened: Too many levels of symbolic links"), 1u);

    // A data folder whose layouts folder is a link to itself: one line, where it was passed over silently.
    const auto looped = env.dataDir() / "looped";
    std::filesystem::create_directories(looped);
    std::filesystem::create_directory_symlink("layouts", looped / "layouts");
    engine::LogCapture loop;
    LayoutLibrary library;
    library.Scan(looped, {}, {});
    EXPECT_TRUE(library.Entries().empty());
    ASSERT_EQ(loop.Lines().size(), 1u);
    EXPECT_EQ(loop.Lines()[0], "Layout folder " + (looped / "layouts").string() +
                                   ": cannot be listed (Too many levels of symbolic links)");

    // Thousands of names: the listing stops at the bound, with one line.
    const auto crowded = env.dataDir() / "crowded";
    std::filesystem::create_directories(crowded);
    for (int i = 0; i < LayoutLibrary::kMaxFolderEntries + 50; ++i) std::ofstream(crowded / (std::to_string(i) + ".txt"));
    engine::LogCapture many;
    EXPECT_TRUE(KeysOf(crowded).empty());
    EXPECT_EQ(many.Count("Layout folder " + crowded.string() + ": more than 1000 entries, the rest passed over"), 1u);
    EXPECT_EQ(many.Lines().size(), 1u);

    // A missing path is one line too.
    engine::LogCapture missing;
    EXPECT_TRUE(KeysOf(dir / "gone").empty());
    EXPECT_EQ(missing.Lines().size(), 1u);
}

TEST(LayoutLibrary, ThePeersFoldersAreLookedForUnderEachDataFolder) {
    TestEnvironment env;
    const auto a = env.dataDir() / "a", b = env.dataDir() / "b";
    std::filesystem::create_directories(a / "kmahjongg/layouts");
    std::filesystem::create_directories(b / "gnome-mahjongg/maps");
    std::filesystem::create_directories(b / "kmahjongg");   // no layouts folder in it
    const char* before = std::getenv("XDG_DATA_DIRS");
    const std::string saved = before ? before : "";
    setenv("XDG_DATA_DIRS", ("relative/share:" + a.string() + ":" + b.string() + ":" + a.string()).c_str(), 1);
    const auto folders = LayoutLibrary::InstalledPeerFolders();
    if (before)
        setenv("XDG_DATA_DIRS", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_DIRS");
    EXPECT_EQ(folders, (std::vector<std::filesystem::path>{a / "kmahjongg/layouts", b / "gnome-mahjongg/maps"}));
}

// A folder of many files, each inside the readers' bounds: the scan stops at its bounds in all, with one
// line, and keeps what it read before them.
TEST(LayoutLibrary, AScanStopsAtItsTilesAndBytesInAll) {
    struct Case {
        const char* what;
        int files;
        const char* extension;
        std::function<void(std::ostream&)> write;   // one file
        const char* companion;                       // written beside each, up to a file's limit; null: none
        const char* said;
    };
    // 100 maps of a 30 x 30 block: 90,000 tiles in 8.6 KB.
    auto crowdedMaps = [](std::ostream& out) {
        out << "<mahjongg>\n";
        for (int m = 0; m < 100; ++m)
            out << "<map name=\"Block\" scorename=\"b" << m << "\"><block left=\"0\" right=\"29\" top=\"0\" bottom=\"29\"/></map>\n";
        out << "</mahjongg>\n";
    };
    // One tile and comments up to the readers' limit of a file.
    auto paddedLayout = [](std::ostream& out) {
        const std::string grid = "kmahjongg-layout-v1.1\nw2\nh2\nd1\n12\n43\n";
        out << grid << "#" << std::string(PeerLayout::kMaxFileBytes - grid.size() - 2, '-') << "\n";
    };
    const long tilesPerFile = 90000;
    const int bigFiles = static_cast<int>(LayoutLibrary::kMaxScanBytes / PeerLayout::kMaxFileBytes) + 4;
    auto tinyLayout = [](std::ostream& out) { out << "kmahjongg-layout-v1.1\nw2\nh2\nd1\n12\n43\n"; };
    const Case cases[] = {{"tiles", 5, ".map", crowdedMaps, nullptr, " tiles read in all, the rest passed over"},
                          {"bytes", bigFiles, ".layout", paddedLayout, nullptr, " MiB read in all, the rest passed over"},
                          // The .desktop file beside each layout is read too, and counts.
                          {"companions", bigFiles, ".layout", tinyLayout, ".desktop", " MiB read in all, the rest passed over"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEnvironment env;
        const auto own = env.dataDir() / "layouts";
        std::filesystem::create_directories(own);
        for (int i = 0; i < c.files; ++i) {
            const std::string stem = "f" + std::to_string(100 + i);
            std::ofstream out(own / (stem + c.extension), std::ios::binary);
            c.write(out);
            if (c.companion)
                std::ofstream(own / (stem + c.companion), std::ios::binary)
                    << "[KMahjonggLayout]\nName=N\nFileName=" << stem << c.extension << "\n#"
                    << std::string(PeerLayout::kMaxFileBytes - 60, '-') << "\n";
        }
        engine::LogCapture log;
        LayoutLibrary library;
        library.Scan(env.dataDir(), {}, {});
        long tiles = 0;
        for (const auto& e : library.Entries()) tiles += e.TileCount();
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(c.said), std::string::npos) << log.Lines()[0];
        EXPECT_FALSE(library.Entries().empty());
        EXPECT_LT(tiles, LayoutLibrary::kMaxScanTiles + tilesPerFile);   // at most one file past the bound
        if (std::string(c.what) != "tiles") {
            EXPECT_LE(library.Entries().size(), LayoutLibrary::kMaxScanBytes / PeerLayout::kMaxFileBytes);
        }
    }
}

// Playing a path reads it only as far as its first layout: the files after it are never opened.
TEST(LayoutLibrary, ReadFirstReadsNoFileAfterTheFirstLayout) {
    TestEnvironment env;
    const auto dir = env.dataDir() / "open";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "a.layout", std::ios::binary) << "";   // refused: said
    Copy("pair.layout", dir / "b.layout");
    std::ofstream(dir / "c.layout") << "no layout at all\n";   // after the first layout: never read
    engine::LogCapture log;
    const std::optional<LayoutLibrary::Entry> first = LayoutLibrary::ReadFirst(dir);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->key, "b");
    EXPECT_EQ(first->TileCount(), 4);
    EXPECT_EQ(log.Count("a.layout"), 1u);
    EXPECT_EQ(log.Count("c.layout"), 0u);
    EXPECT_EQ(log.Lines().size(), 1u);

    // A folder without a layout file says so once; a file is read as itself.
    const auto empty = env.dataDir() / "empty";
    std::filesystem::create_directories(empty);
    log.Clear();
    EXPECT_FALSE(LayoutLibrary::ReadFirst(empty));
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Layout folder " + empty.string() + ": it holds no layout file"});
    EXPECT_EQ(LayoutLibrary::ReadFirst(kFixtures / "maps.map")->key, "maps/steps");
}
