// The KMahjongg writer: what it saves reads back through KMahjongg's reader as the same tiles under the
// same name, and a save cut short between the write and the rename leaves the old file whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "layoutfiles/KMahjonggLayoutReader.h"
#include "layoutfiles/KMahjonggLayoutWriter.h"
#include "layoutfiles/LayoutFormat.h"
#include "layoutfiles/LayoutLibrary.h"
#include "support/SmallDisk.h"
#include "support/TestEnvironment.h"

namespace {

std::string Show(const std::vector<PeerTile>& tiles) {
    std::ostringstream out;
    for (const PeerTile& t : tiles) out << "(" << t.x << "," << t.y << "," << t.z << ")";
    return out.str();
}

std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

PeerLayout Layout(std::string name, std::vector<PeerTile> tiles) {
    PeerLayout layout;
    layout.name = std::move(name);
    layout.tiles = std::move(tiles);
    return layout;
}

class KMahjonggLayoutWriterTest : public ::testing::Test {
protected:
    TestEnvironment env_;
    std::filesystem::path Folder() const { return env_.dataDir() / "layouts"; }
};

TEST_F(KMahjonggLayoutWriterTest, SavedLayoutReadsBackAsTheSameTiles) {
    const std::vector<std::pair<const char*, std::vector<PeerTile>>> cases = {
        {"One pair", {{0, 0, 0}, {2, 0, 0}}},
        {"Half offsets and layers", {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {1, 0, 1}, {3, 0, 1}, {2, 0, 2}}},
        {"Not at the origin", {{7, 5, 2}, {9, 5, 2}, {30, 40, 3}}},
        {"Café — a name with UTF-8", {{0, 0, 0}, {0, 2, 0}}},
    };
    for (const auto& [name, tiles] : cases) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = Folder() / (KMahjonggLayoutWriter::StemFor(name) + ".layout");
        std::string why;
        ASSERT_TRUE(KMahjonggLayoutWriter::Save(Layout(name, tiles), file, &why)) << why;
        const std::optional<PeerLayout> back = KMahjonggLayoutReader::ReadFile(file);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->name, name);
        // The reader moves a layout to touch 0 on each axis.
        PeerLayout expected = Layout(name, tiles);
        int minX = 1 << 20, minY = 1 << 20, minZ = 1 << 20;
        for (const PeerTile& t : tiles) minX = std::min(minX, t.x), minY = std::min(minY, t.y), minZ = std::min(minZ, t.z);
        for (PeerTile& t : expected.tiles) t = {t.x - minX, t.y - minY, t.z - minZ};
        std::sort(expected.tiles.begin(), expected.tiles.end());
        EXPECT_EQ(Show(back->tiles), Show(expected.tiles));
        // The folder's listing finds it, with its name.
        const auto entries = LayoutLibrary::ReadFile(file);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].Name(), name);
    }
}

TEST_F(KMahjonggLayoutWriterTest, ASmallerSaveOverABiggerFileLeavesNoTail) {
    const std::filesystem::path file = Folder() / "shrink.layout";
    std::vector<PeerTile> many;
    for (int x = 0; x < 40; x += 2) many.push_back({x, 0, 0});
    ASSERT_TRUE(KMahjonggLayoutWriter::Save(Layout("Shrink", many), file));
    ASSERT_TRUE(KMahjonggLayoutWriter::Save(Layout("Shrink", {{0, 0, 0}, {2, 0, 0}}), file));
    const auto back = KMahjonggLayoutReader::ReadFile(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->TileCount(), 2);
    EXPECT_FALSE(std::filesystem::exists(file.string() + KMahjonggLayoutWriter::kTemporarySuffix));
}

TEST_F(KMahjonggLayoutWriterTest, RefusesWhatCannotBeReadBack) {
    const std::filesystem::path file = Folder() / "bad.layout";
    std::string why;
    EXPECT_FALSE(KMahjonggLayoutWriter::Save(Layout("", {{0, 0, 0}, {2, 0, 0}}), file, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(KMahjonggLayoutWriter::Save(Layout("Line\nbreak", {{0, 0, 0}, {2, 0, 0}}), file, &why));
    EXPECT_FALSE(KMahjonggLayoutWriter::Save(Layout("Empty", {}), file, &why));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(KMahjonggLayoutWriterTest, ASaveKilledBetweenWriteAndRenameLeavesTheOldFileWhole) {
    const std::filesystem::path file = Folder() / "kept.layout";
    ASSERT_TRUE(KMahjonggLayoutWriter::Save(Layout("Kept", {{0, 0, 0}, {2, 0, 0}}), file));
    const std::string oldLayout = ReadWhole(file);
    const std::string oldDesktop = ReadWhole(Folder() / "kept.desktop");

    // The child saves a new layout over it and tells the parent once its temporary file is written; the
    // parent kills it there, before the rename.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        KMahjonggLayoutWriter::beforeRename = [&](const std::filesystem::path&) {
            const char byte = 1;
            (void)!::write(ready[1], &byte, 1);
            for (;;) ::pause();
        };
        std::vector<PeerTile> bigger;
        for (int x = 0; x < 60; x += 2) bigger.push_back({x, 0, 0});
        KMahjonggLayoutWriter::Save(Layout("Replaced", bigger), file);
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child never reached the rename";
    ::close(ready[0]);
    // The new text is on disk beside the file, all of it, when the process dies.
    const std::filesystem::path temporary = file.string() + KMahjonggLayoutWriter::kTemporarySuffix;
    ASSERT_TRUE(std::filesystem::exists(temporary));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(ReadWhole(file), oldLayout);
    EXPECT_EQ(ReadWhole(Folder() / "kept.desktop"), oldDesktop);
    const auto back = KMahjonggLayoutReader::ReadFile(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->name, "Kept");
    EXPECT_EQ(back->TileCount(), 2);
    // The folder's listing takes no leftover temporary file; the next save writes over it.
    EXPECT_FALSE(LayoutFormat::Listed(temporary));
    ASSERT_TRUE(KMahjonggLayoutWriter::Save(Layout("Kept again", {{0, 0, 0}, {0, 2, 0}}), file));
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_EQ(KMahjonggLayoutReader::ReadFile(file)->name, "Kept again");
}

TEST(KMahjonggLayoutWriter, AFullDiskFailsTheSaveAndLeavesTheOldFile) {
    SmallDisk disk(256 * 1024);
    if (!disk.ok()) GTEST_SKIP() << disk.skipReason();
    const std::filesystem::path file = disk.path() / "full.layout";
    ASSERT_TRUE(KMahjonggLayoutWriter::Save(Layout("Full", {{0, 0, 0}, {2, 0, 0}}), file));
    const std::string old = ReadWhole(file);
    disk.Fill();
    std::vector<PeerTile> many;
    for (int y = 0; y < 200; y += 2)
        for (int x = 0; x < 20; x += 2) many.push_back({x, y, 0});
    std::string why;
    EXPECT_FALSE(KMahjonggLayoutWriter::Save(Layout("Full", many), file, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(ReadWhole(file), old);
    EXPECT_FALSE(std::filesystem::exists(file.string() + KMahjonggLayoutWriter::kTemporarySuffix))
        << "nothing is left behind";
}

// A name as typed becomes a file name that stays in the layouts folder and shows no hidden file; the
// name itself goes into the .desktop file as typed.
TEST(KMahjonggLayoutWriter, StemsAreSafeFileNames) {
    const struct {
        std::string name, stem;
    } cases[] = {
        {"My Tower 2", "my-tower-2"},
        {"../../etc", "etc"},                                   // no way out of the folder
        {"a/b\\c", "a-b-c"},                                  // slashes of both kinds
        {".hidden", "hidden"},                                  // no dot at the start
        {"...", "layout"},
        {"tab\there\nnew\x7F" "del", "tab-here-new-del"},   // controls
        {"\x1B[31mred", "31mred"},
        {"Caf\xC3\xA9", "caf\xC3\xA9"},                       // letters of other scripts stay whole
        {"\xE6\x9D\xB1\xE4\xBA\xAC", "\xE6\x9D\xB1\xE4\xBA\xAC"},
        {"\xCE\x9F\xCE\xBB\xCF\x85", "\xCE\x9F\xCE\xBB\xCF\x85"},   // not lowered: the case of Greek stays as typed
        {"right\xE2\x80\xAEto left", "right-to-left"},        // an invisible direction mark
        {"zero\xE2\x80\x8Bwidth\xEF\xBB\xBF", "zero-width"},
        {"broken\xC3 byte\xE6\x9D", "broken-byte"},
        {"***", "layout"},
        {"", "layout"},
        {std::string(70, 'a'), std::string(60, 'a')},
        {std::string(58, 'a') + "\xE6\x9D\xB1", std::string(58, 'a')},   // cut before a character, never in it
    };
    for (const auto& c : cases) EXPECT_EQ(KMahjonggLayoutWriter::StemFor(c.name), c.stem) << c.name;
}

}  // namespace
