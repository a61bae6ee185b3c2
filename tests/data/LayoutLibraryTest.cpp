// The library of the other desktop games' layouts: what it finds in the data folder, the peers' folders
// and the opened files, each layout once under its own key; and how it stays bounded and quiet but for
// one line on a folder too large, a symlink loop, a file that is no layout.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "data/LayoutLibrary.h"
#include "engine/core/Log.h"
#include "support/TestEnvironment.h"

namespace {
const std::filesystem::path kFixtures = std::filesystem::path(TILESTACK_SOURCE_DIR) / "tests/fixtures/peer-layouts";

std::vector<std::string> Keys(const std::vector<LayoutLibrary::Entry>& entries) {
    std::vector<std::string> keys;
    for (const auto& e : entries) keys.push_back(e.key);
    return keys;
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
    const LayoutLibrary::Entry* pair = library.Find("pair");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->Name(), "Little Pair");   // from the .desktop file beside it
    EXPECT_EQ(pair->TileCount(), 4);
    EXPECT_EQ(pair->layout.source, own / "pair.layout");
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
    std::filesystem::create_symlink("loop.layout", dir / "loop.layout");   // a link to itself
    std::filesystem::create_directory_symlink(".", dir / "self.layout");    // a folder, never walked into
    ASSERT_EQ(mkfifo((dir / "pipe.map").c_str(), 0600), 0);

    engine::LogCapture log;
    EXPECT_EQ(Keys(LayoutLibrary::Read(dir)), (std::vector<std::string>{"good"}));
    for (const char* name : {"garbage.layout", "garbage.map", "loop.layout", "self.layout", "pipe.map"})
        EXPECT_EQ(log.Count("Layout file " + (dir / name).string()), 1u) << name;
    EXPECT_EQ(log.Lines().size(), 5u);

    // Thousands of names: the listing stops at the bound, with one line.
    const auto crowded = env.dataDir() / "crowded";
    std::filesystem::create_directories(crowded);
    for (int i = 0; i < LayoutLibrary::kMaxFolderEntries + 50; ++i) std::ofstream(crowded / (std::to_string(i) + ".txt"));
    engine::LogCapture many;
    EXPECT_TRUE(LayoutLibrary::Read(crowded).empty());
    EXPECT_EQ(many.Count("Layout folder " + crowded.string() + ": more than 1000 entries, the rest passed over"), 1u);
    EXPECT_EQ(many.Lines().size(), 1u);

    // A missing path is one line too.
    engine::LogCapture missing;
    EXPECT_TRUE(LayoutLibrary::Read(dir / "gone").empty());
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
